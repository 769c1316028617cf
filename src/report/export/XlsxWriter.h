#pragma once

#include "report/pages/PreparedPages.h"

#include <QString>

namespace report {

// The prepared report as an Office Open XML workbook (.xlsx): one sheet, the pages one
// under the other with a page break between them, each text object one cell (numbers and
// dates as such), pictures and drawings as PNG pictures where they stand. Throws
// EngineError "Unable to write to <path>" when the file cannot be written; no half file
// is left.
void writeXlsx(const PreparedReport &report, const QString &path);

} // namespace report
