#include "NumberText.h"

#include "platform/SqlConnection.h"

#include <QLocale>

#include <charconv>
#include <cmath>

QString RealText(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return QString::number(value);
    const double magnitude = std::fabs(value);
    // Plain decimals up to fifteen integer digits: a counter-like 1000000 stays readable;
    // beyond that, or for tiny fractions, the fixed form would be long strings of zeros.
    const bool fixed = magnitude == 0.0 || (magnitude >= 1e-6 && magnitude < 1e15);
    if (!fixed)
        return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
    if (value == 0.0)
        return QStringLiteral("0"); // -0 as well
    // The same shortest fixed form that Qt writes, at a quarter of the cost: a result grid
    // shows a REAL in every row.
    char text[64];
    const std::to_chars_result end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return QString::fromLatin1(text, end.ptr - text);
}

QString ShownText(const SqlResult &row, int column)
{
    return row.isReal(column) ? RealText(row.asReal(column)) : row.asText(column);
}
