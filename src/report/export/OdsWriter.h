#pragma once

#include "report/pages/PreparedPages.h"

#include <QString>

namespace report {

// The prepared report as an OpenDocument spreadsheet (.ods), cell for cell as the xlsx
// writer lays it out: the pages one under the other on one sheet with a page break between
// them, numbers and dates as such, pictures and drawings as PNG pictures. Throws
// EngineError "Unable to write to <path>" when the file cannot be written; no half file
// is left.
void writeOds(const PreparedReport &report, const QString &path);

} // namespace report
