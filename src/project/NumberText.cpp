#include "NumberText.h"

#include <QLocale>

#include <cmath>

QString RealText(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return QString::number(value);
    const double magnitude = std::fabs(value);
    // Plain decimals up to fifteen integer digits: a counter-like 1000000 stays readable;
    // beyond that, or for tiny fractions, the fixed form would be long strings of zeros.
    const bool fixed = magnitude == 0.0 || (magnitude >= 1e-6 && magnitude < 1e15);
    QString text = QLocale::c().toString(value, fixed ? 'f' : 'g',
                                         QLocale::FloatingPointShortest);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}
