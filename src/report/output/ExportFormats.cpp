#include "ExportFormats.h"

#include "report/export/HtmlWriter.h"
#include "report/export/OdsWriter.h"
#include "report/export/OdtWriter.h"
#include "report/export/RtfWriter.h"
#include "report/export/XlsxWriter.h"
#include "report/render/ReportWriters.h"

#include <QFileInfo>

namespace report {

const std::vector<ExportFormat> &exportFormats()
{
    static const std::vector<ExportFormat> formats{
        {ReportDestination::Pdf, "pdf", &FormatTexts::pdfFilter, &writePdf},
        {ReportDestination::Xlsx, "xlsx", &FormatTexts::xlsxFilter, &writeXlsx},
        {ReportDestination::Ods, "ods", &FormatTexts::odsFilter, &writeOds},
        {ReportDestination::Rtf, "rtf", &FormatTexts::rtfFilter, &writeRtf},
        {ReportDestination::Odt, "odt", &FormatTexts::odtFilter, &writeOdt},
        {ReportDestination::Html, "html", &FormatTexts::htmlFilter,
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
