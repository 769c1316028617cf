#pragma once

#include "report/data/ReportDataSet.h"
#include "report/engine/ReportLayout.h"
#include "report/pages/PreparedPages.h"
#include "report/template/TemplateReader.h"

#include <QString>

// The invoice every office-format writer is checked with (fixtures/report/export_invoice.fr3):
// a Cyrillic title, a "=1+1" text, a picture, a QR code, a red rule, a framed grey header,
// framed rows of name, quantity, price (two decimals) and date, a filled total, a green
// ellipse and "Страница n из m" at each page's foot.
namespace ReportSamples {

inline QString invoiceTemplatePath()
{
    return QStringLiteral(VANTREL_FIXTURES_DIR "/report/export_invoice.fr3");
}

// Row i (from 1): "Товар i", quantity i, price i * 1.25, day 15.03.2023 + i - 1.
inline report::ReportDataSet invoiceRows(int count)
{
    using report::ReportValue;
    std::vector<std::vector<ReportValue>> rows;
    rows.reserve(size_t(count));
    for (int i = 1; i <= count; ++i)
        rows.push_back({ReportValue::fromText(QStringLiteral("Товар %1").arg(i)),
                        ReportValue::fromInteger(i), ReportValue::fromReal(i * 1.25),
                        ReportValue::fromDateTime(45000.0 + i - 1)});
    return report::ReportDataSet({QStringLiteral("name"), QStringLiteral("qty"),
                                  QStringLiteral("price"), QStringLiteral("day")},
                                 std::move(rows));
}

// The invoice laid out with `count` rows (English settings: a decimal point).
inline report::PreparedReport invoice(int count)
{
    const report::ReportTemplate t = report::readTemplateFile(invoiceTemplatePath());
    const report::ReportDataSet rows = invoiceRows(count);
    report::ReportLayout layout(t, rows, report::FormatSettings::english());
    report::PreparedReport out;
    layout.run(out);
    return out;
}

} // namespace ReportSamples
