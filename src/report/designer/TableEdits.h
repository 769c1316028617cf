#pragma once

#include "report/template/ReportModel.h"

#include <QRectF>

namespace report {

// A new table: three columns and three rows sharing its box, every cell framed. Its parts
// are the table's child elements, named after it.
void addNewTableParts(ReportObject &table, const QRectF &units);

// The table made `width` x `height` units: its columns and rows keep their shares of it.
void resizeTableParts(ReportObject &table, double width, double height);

} // namespace report
