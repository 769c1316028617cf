#pragma once

#include "report/output/FormatTexts.h"
#include "report/output/ReportDestination.h"
#include "report/pages/PreparedPages.h"

#include <QString>

#include <vector>

namespace report {

// The files a prepared report goes to besides the preview, the printer and the pictures:
// each destination's suffix, the save dialog's filter (its words in FormatTexts) and the
// writer. The report run, the preview's Save as and the benchmark all go through this one
// table.
struct ExportFormat
{
    ReportDestination destination;
    const char *suffix; // without the dot
    QString FormatTexts::*filter;
    void (*write)(const PreparedReport &report, const QString &path);
};

// PDF, the spreadsheets, the documents and the web page, in the save dialog's order.
const std::vector<ExportFormat> &exportFormats();
// The format of a destination, or nullptr (preview, print, pictures).
const ExportFormat *exportFormat(ReportDestination destination);
// The format a file name's suffix asks for (ignoring case; "htm" is HTML), or nullptr.
const ExportFormat *exportFormatForFile(const QString &path);

} // namespace report
