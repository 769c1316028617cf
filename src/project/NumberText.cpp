#include "NumberText.h"

#include "platform/SqlConnection.h"

#include <algorithm>
#include <charconv>
#include <cmath>

RealDigits RealDigits::of(double value)
{
    RealDigits d;
    d.negative = std::signbit(value) && value != 0.0;
    if (value == 0.0 || !std::isfinite(value))
        return d;
    // An amount of up to four decimals, as nearly every stored REAL is, becomes a whole
    // number below 1e15 once scaled by its power of ten, and scaled back gives the value
    // again: that number's digits are then the value's shortest, since the doubles about it
    // lie far closer together than its last decimal. Far quicker than the general way.
    const double magnitude = std::fabs(value);
    double scale = 1;
    for (int decimals = 0; decimals <= 4; ++decimals, scale *= 10) {
        const double scaled = magnitude * scale;
        if (scaled >= 1e15)
            break;
        if (scaled != std::trunc(scaled) || scaled / scale != magnitude)
            continue;
        char text[20];
        char *end = std::to_chars(text, text + sizeof text, qint64(scaled)).ptr;
        d.count = int(end - text);
        std::copy(text, end, std::begin(d.digits));
        d.pointAt = d.count - decimals;
        while (d.count > 1 && d.digits[d.count - 1] == '0')
            --d.count;
        return d;
    }
    // d.ddde[+-]x...: std::to_chars never looks at the C library's locale. The shortest text
    // that reads back as the value is the quick one to make; when it has no more than fifteen
    // digits they are the rounded ones too, a double being finer than fifteen digits (but for
    // the tiny subnormal ones).
    char text[40];
    std::to_chars_result end =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific);
    const auto digitCount = [&] {
        const char *e = std::find(text, end.ptr, 'e');
        return e - text - (e - text > 1 ? 1 : 0);
    };
    if (digitCount() > Most || !std::isnormal(value))
        end = std::to_chars(text, text + sizeof text, std::fabs(value),
                            std::chars_format::scientific, Most - 1);
    const char *e = std::find(text, end.ptr, 'e');
    d.digits[d.count++] = text[0];
    for (const char *c = text + 2; c < e; ++c)
        d.digits[d.count++] = *c;
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), end.ptr, exponent);
    d.pointAt = exponent + 1;
    return d;
}

int RealTextChars(double value, char *text)
{
    if (std::isnan(value) || std::isinf(value)) {
        const QByteArray name = QString::number(value).toLatin1();
        std::copy_n(name.constData(), name.size(), text);
        return int(name.size());
    }
    const RealDigits d = RealDigits::of(value);
    if (d.count == 0) {
        text[0] = '0'; // -0 as well
        return 1;
    }
    char *out = text;
    if (d.negative)
        *out++ = '-';
    // Plain decimals from a millionth up to fifteen integer digits, so that a counter-like
    // 1000000 stays readable; beyond them the fixed form would be strings of zeros.
    if (d.pointAt < -5 || d.pointAt > RealDigits::Most) {
        *out++ = d.digits[0];
        if (d.count > 1) {
            *out++ = '.';
            out = std::copy_n(d.digits + 1, d.count - 1, out);
        }
        // As C's %g writes it: a sign and at least two digits.
        const int exponent = d.pointAt - 1;
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        if (std::abs(exponent) < 10)
            *out++ = '0';
        out = std::to_chars(out, text + RealTextLimit, std::abs(exponent)).ptr;
        return int(out - text);
    }
    if (d.pointAt <= 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -d.pointAt, '0');
        out = std::copy_n(d.digits, d.count, out);
        return int(out - text);
    }
    const int whole = std::min(d.count, d.pointAt);
    out = std::copy_n(d.digits, whole, out);
    out = std::fill_n(out, d.pointAt - whole, '0');
    if (d.count > d.pointAt) {
        *out++ = '.';
        out = std::copy_n(d.digits + d.pointAt, d.count - d.pointAt, out);
    }
    return int(out - text);
}

QString RealText(double value)
{
    char text[RealTextLimit];
    return QString::fromLatin1(text, RealTextChars(value, text));
}

bool IsPlainNumber(QStringView text)
{
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i > start;
    };
    if (!digits())
        return false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        if (!digits())
            return false;
    }
    return i == text.size();
}

QString ShownText(const SqlResult &row, int column)
{
    return row.isReal(column) ? RealText(row.asReal(column)) : row.asText(column);
}
