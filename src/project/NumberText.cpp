#include "NumberText.h"

#include "platform/SqlConnection.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

int RealTextChars(double value, char *text)
{
    const double magnitude = std::fabs(value);
    // Plain decimals up to fifteen integer digits: a counter-like 1000000 stays readable;
    // beyond that, or for tiny fractions, the fixed form would be long strings of zeros.
    const bool fixed = magnitude == 0.0 || (magnitude >= 1e-6 && magnitude < 1e15);
    if (std::isnan(value) || std::isinf(value) || !fixed) {
        const QByteArray qt = std::isnan(value) || std::isinf(value)
                                  ? QString::number(value).toLatin1()
                                  : QLocale::c().toString(value, 'g',
                                                          QLocale::FloatingPointShortest)
                                        .toLatin1();
        const int length = int(std::min<qsizetype>(qt.size(), RealTextLimit));
        std::copy_n(qt.constData(), length, text);
        return length;
    }
    if (value == 0.0) {
        text[0] = '0'; // -0 as well
        return 1;
    }
    // The same shortest fixed form that Qt writes, at a quarter of the cost: a result grid
    // shows a REAL in every row.
    const std::to_chars_result end =
        std::to_chars(text, text + RealTextLimit, value, std::chars_format::fixed);
    return int(end.ptr - text);
}

QString RealText(double value)
{
    char text[RealTextLimit];
    return QString::fromLatin1(text, RealTextChars(value, text));
}

QString ShownText(const SqlResult &row, int column)
{
    return row.isReal(column) ? RealText(row.asReal(column)) : row.asText(column);
}
