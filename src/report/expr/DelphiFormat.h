#pragma once

#include "report/data/ReportValue.h"
#include "report/expr/FormatSettings.h"

#include <QString>

#include <vector>

// Delphi's formatting routines as templates rely on them. Decimal digits are the double's
// first 15 significant digits (what Delphi's routines work from), rounded half away from
// zero ("0.0" of 0.25 is "0.3", of 0.15 is "0.2"), unlike printf's ties to even.
namespace report {

// Format(picture, [args]): %d %u %e %f %g %n %m %p %s %x with index, "-", width and
// precision ("%2.2f", "%-8s", "%.3d", "%0:s"), "%%". Throws EngineError for a picture it
// cannot fill (a letter it does not know, too few arguments, a text under %d).
QString delphiFormat(const QString &picture, const std::vector<ReportValue> &args,
                     const FormatSettings &settings);
// FormatFloat: "0", "#", ".", ",", "E+"/"E-", quoted text, and up to three sections
// (positive;negative;zero).
QString formatFloat(const QString &picture, double value, const FormatSettings &settings);
// FormatDateTime: d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz
// t tt c am/pm a/p ampm / : and quoted text; "m" right after an hour means minutes.
QString formatDateTime(const QString &picture, double delphiDays, const FormatSettings &settings);
// FloatToStr: the shortest text of up to 15 significant digits, exponent form ("1E20",
// "1.5E-7") beyond them, with the language's decimal separator.
QString floatToStr(double value, const FormatSettings &settings);
// Round: to the nearest whole number, exact halves to the even one (Round(2.5) is 2).
double delphiRound(double value);
// DateToStr / TimeToStr / DateTimeToStr ("c": the time left off at midnight).
QString dateToStr(double delphiDays, const FormatSettings &settings);
QString timeToStr(double delphiDays, const FormatSettings &settings);
QString dateTimeToStr(double delphiDays, const FormatSettings &settings);

} // namespace report
