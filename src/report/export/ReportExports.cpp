#include "ReportExports.h"

#include "HtmlWriter.h"
#include "OdsWriter.h"
#include "OdtWriter.h"
#include "RtfWriter.h"
#include "XlsxWriter.h"
#include "report/render/ReportWriters.h"

#include <QFileInfo>

namespace report {

const std::vector<ExportFormat> &exportFormats()
{
    static const std::vector<ExportFormat> formats{
        {ReportDestination::Pdf, "pdf", &PreviewTexts::pdfFilter, &writePdf},
        {ReportDestination::Excel, "xlsx", &PreviewTexts::xlsxFilter, &writeXlsx},
        {ReportDestination::Ods, "ods", &PreviewTexts::odsFilter, &writeOds},
        {ReportDestination::Word, "rtf", &PreviewTexts::rtfFilter, &writeRtf},
        {ReportDestination::Odt, "odt", &PreviewTexts::odtFilter, &writeOdt},
        {ReportDestination::Html, "html", &PreviewTexts::htmlFilter,
         [](const PreparedReport &report, const QString &path) { writeHtml(report, path); }},
    };
    return formats;
}

const ExportFormat *exportFormat(ReportDestination destination)
{
    for (const ExportFormat &f : exportFormats())
        if (f.destination == destination)
            return &f;
    return nullptr;
}

const ExportFormat *exportFormatForFile(const QString &path)
{
    QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("htm"))
        suffix = QStringLiteral("html");
    for (const ExportFormat &f : exportFormats())
        if (suffix == QLatin1String(f.suffix))
            return &f;
    return nullptr;
}

} // namespace report
