#pragma once

#include "report/template/ReportModel.h"
#include "report/template/XmlNode.h"

#include <functional>

namespace report {

// Reads a table object's columns, rows and cells from its child elements. `readCell`
// reads one cell element as an object in the table's font.
void readTableParts(const XmlNode &table, ReportObject &o,
                    const std::function<ReportObject(const XmlNode &)> &readCell);

} // namespace report
