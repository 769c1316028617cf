#pragma once

#include "report/data/ReportValue.h"
#include "report/expr/FormatSettings.h"
#include "report/template/ReportModel.h"

#include <QString>

namespace report {

// The text a value prints as with no display format (Delphi's VarToStr): integers in
// decimal, reals through FloatToStr, booleans "True"/"False", date-times through
// DateTimeToStr, NULL and BLOBs as empty text.
QString valueText(const ReportValue &value, const FormatSettings &settings);

// The text of a value under a memo's display format. fkNumeric with "%" in FormatStr is
// Delphi's Format, otherwise a FormatFloat picture; fkDateTime a FormatDateTime picture
// (a stored date-time text reads as a date-time); fkBoolean "False text,True text".
// DecimalSeparator and ThousandSeparator override the language's. A value the format does
// not apply to (a text under a numeric format, an empty FormatStr) prints as valueText.
// Never throws: a picture that cannot be filled prints the value as valueText.
QString formatValue(const ReportValue &value, const ReportDisplayFormat &format,
                    const FormatSettings &settings);

} // namespace report
