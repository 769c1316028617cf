#pragma once

#include "report/data/ReportDataSet.h"
#include "report/expr/FormatSettings.h"
#include "report/template/ReportModel.h"

#include <QString>

namespace report {

// How wide `memo` must be, in template units, to print the longest value of `column` of
// `data` on one line: the widest line of the values' texts in the memo's font, measured as
// the engine lays it out, and the memo's gaps on both sides. 0 when the data has no such
// column or no rows. The measuring stops once `limitUnits` is reached, so a long column
// costs no more than the room it may take.
double fieldWidthUnits(const ReportDataSet &data, const QString &column, const ReportObject &memo,
                       const FormatSettings &settings, double limitUnits);

} // namespace report
