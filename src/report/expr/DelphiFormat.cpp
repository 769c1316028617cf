#include "report/expr/DelphiFormat.h"

#include "platform/EngineError.h"
#include "project/NumberText.h"

#include <cmath>
#include <limits>

namespace report {

namespace {

bool hasNonZeroDigit(const QString &digits)
{
    for (const QChar c : digits)
        if (c >= u'1' && c <= u'9')
            return true;
    return false;
}

// A non-negative number as decimal digits: `digits` (no leading zeros; empty for zero)
// with the point after `pointAt` of them (may be negative or past the end).
struct Decimal
{
    QString digits;
    int pointAt = 0;
};

// The value's first 15 significant digits, as Delphi's routines work from.
Decimal significant(double value)
{
    const RealDigits r = RealDigits::of(value);
    Decimal d;
    d.digits = QString::fromLatin1(r.digits, r.count);
    d.pointAt = r.count > 0 ? r.pointAt : 0;
    return d;
}

// Rounds to `keep` significant digits, half away from zero.
Decimal roundDigits(Decimal d, int keep)
{
    if (keep >= d.digits.size())
        return d;
    if (keep < 0) {
        d.digits.clear();
        return d;
    }
    const bool up = d.digits[keep] >= u'5';
    d.digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == u'9') {
            d.digits[i] = u'0';
            --i;
        }
        if (i < 0) {
            d.digits.prepend(u'1');
            ++d.pointAt;
        } else {
            d.digits[i] = QChar(d.digits[i].unicode() + 1);
        }
    }
    while (d.digits.endsWith(u'0'))
        d.digits.chop(1);
    if (d.digits.isEmpty())
        d.pointAt = 0;
    return d;
}

// Rounded to `decimals` places: the integer digits and exactly `decimals` fraction digits.
void fixed(double value, int decimals, QString *integer, QString *fraction)
{
    Decimal d = significant(value);
    d = roundDigits(d, d.pointAt + decimals);
    integer->clear();
    fraction->clear();
    for (int i = 0; i < d.pointAt; ++i)
        *integer += i < d.digits.size() ? d.digits[i] : u'0';
    for (int i = 0; i < decimals; ++i) {
        const int at = d.pointAt + i;
        *fraction += (at >= 0 && at < d.digits.size()) ? d.digits[at] : u'0';
    }
}

QString groupThousands(const QString &integer, QChar separator)
{
    QString out;
    const qsizetype n = integer.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0 && !separator.isNull())
            out += separator;
        out += integer[i];
    }
    return out;
}

QString fixedText(double value, int decimals, QChar point, QChar thousands)
{
    QString integer, fraction;
    fixed(value, decimals, &integer, &fraction);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    QString out = thousands.isNull() ? integer : groupThousands(integer, thousands);
    if (decimals > 0)
        out += point + fraction;
    const bool zero = !hasNonZeroDigit(integer) && !hasNonZeroDigit(fraction);
    return (value < 0 && !zero) ? u'-' + out : out;
}

// General format: the shortest text of `precision` significant digits; scientific when
// the integer part has more digits than that or the value is below 0.00001.
QString generalText(double value, int precision, QChar point)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    precision = std::clamp(precision, 1, 15);
    Decimal d = roundDigits(significant(value), precision);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    QString out;
    if (d.pointAt > precision || std::fabs(value) < 0.00001) {
        out = d.digits.left(1);
        if (d.digits.size() > 1)
            out += point + d.digits.mid(1);
        out += u'E' + QString::number(d.pointAt - 1);
    } else if (d.pointAt <= 0) {
        out = u'0' + QString(point) + QString(-d.pointAt, u'0') + d.digits;
    } else {
        out = d.digits.left(d.pointAt);
        while (out.size() < d.pointAt)
            out += u'0';
        if (d.digits.size() > d.pointAt)
            out += point + d.digits.mid(d.pointAt);
    }
    return value < 0 ? u'-' + out : out;
}

QString scientificText(double value, int precision, QChar point)
{
    precision = std::clamp(precision, 1, 15);
    Decimal d = roundDigits(significant(value), precision);
    QString digits = d.digits;
    while (digits.size() < precision)
        digits += u'0';
    const int exponent = d.digits.isEmpty() ? 0 : d.pointAt - 1;
    QString out = digits.left(1);
    if (precision > 1)
        out += point + digits.mid(1);
    out += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
    out += QStringLiteral("%1").arg(std::abs(exponent), 3, 10, QChar(u'0'));
    return (value < 0 && !d.digits.isEmpty()) ? u'-' + out : out;
}

QString currencyText(double value, int decimals, const FormatSettings &s)
{
    const QString n =
        fixedText(std::fabs(value), decimals, s.decimalSeparator, s.thousandSeparator);
    const QString c = s.currencyString;
    const bool negative = value < 0 && hasNonZeroDigit(n);
    if (!negative) {
        switch (s.currencyFormat) {
        case 1:
            return n + c;
        case 2:
            return c + u' ' + n;
        case 3:
            return n + u' ' + c;
        default:
            return c + n;
        }
    }
    switch (s.negCurrFormat) {
    case 1:
        return u'-' + c + n;
    case 2:
        return c + u'-' + n;
    case 3:
        return c + n + u'-';
    case 4:
        return u'(' + n + c + u')';
    case 5:
        return u'-' + n + c;
    case 6:
        return n + u'-' + c;
    case 7:
        return n + c + u'-';
    case 8:
        return u'-' + n + u' ' + c;
    case 9:
        return u'-' + c + u' ' + n;
    case 10:
        return n + u' ' + c + u'-';
    case 11:
        return c + u' ' + n + u'-';
    case 12:
        return c + u' ' + u'-' + n;
    case 13:
        return n + u'-' + u' ' + c;
    case 14:
        return u'(' + c + u' ' + n + u')';
    case 15:
        return u'(' + n + u' ' + c + u')';
    default:
        return u'(' + c + n + u')';
    }
}

[[noreturn]] void badFormat(const QString &picture, const QString &why)
{
    throw EngineError(
        QStringLiteral("Format '%1' invalid or incompatible with argument: %2").arg(picture, why));
}

} // namespace

double delphiRound(double value)
{
    // The FPU's rounding: to nearest, exact halves to even.
    return std::nearbyint(value);
}

QString floatToStr(double value, const FormatSettings &settings)
{
    return generalText(value, 15, settings.decimalSeparator);
}

QString delphiFormat(const QString &picture, const std::vector<ReportValue> &args,
                     const FormatSettings &s)
{
    QString out;
    size_t next = 0;
    qsizetype i = 0;
    const qsizetype n = picture.size();
    while (i < n) {
        const QChar c = picture[i];
        if (c != u'%') {
            out += c;
            ++i;
            continue;
        }
        ++i;
        if (i < n && picture[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // [index:][-][width][.precision]type
        qsizetype start = i;
        while (i < n && picture[i].isDigit())
            ++i;
        if (i < n && picture[i] == u':') {
            next = size_t(picture.mid(start, i - start).toInt());
            ++i;
        } else {
            i = start;
        }
        bool left = false;
        if (i < n && picture[i] == u'-') {
            left = true;
            ++i;
        }
        start = i;
        while (i < n && picture[i].isDigit())
            ++i;
        const int width = std::min(picture.mid(start, i - start).toInt(), 1000);
        int precision = -1;
        if (i < n && picture[i] == u'.') {
            ++i;
            start = i;
            while (i < n && picture[i].isDigit())
                ++i;
            precision = std::min(picture.mid(start, i - start).toInt(), 100);
        }
        if (i >= n)
            badFormat(picture, QStringLiteral("the format ends inside a specifier"));
        const QChar type = picture[i++].toLower();
        if (next >= args.size())
            badFormat(picture, QStringLiteral("too few arguments"));
        const ReportValue &v = args[next++];
        QString piece;
        double d = 0;
        const bool isNumber = v.toNumber(&d) && v.type() != ReportValue::Type::Text;
        switch (type.unicode()) {
        case u'd':
        case u'u':
        case u'x': {
            if (!isNumber)
                badFormat(picture, QStringLiteral("%d needs a number"));
            // A real under %d prints its nearest whole number, of any size.
            bool negative = false;
            QString digits;
            if (v.type() == ReportValue::Type::Integer || v.type() == ReportValue::Type::Boolean) {
                const qint64 whole = v.integer();
                negative = whole < 0;
                digits = type == u'x' ? QString::number(quint64(whole), 16).toUpper()
                                      : QString::number(whole).remove(u'-');
            } else if (type == u'x') {
                if (!(std::fabs(d) < 9.0e18))
                    badFormat(picture, QStringLiteral("the number is too large for %x"));
                digits = QString::number(quint64(qint64(std::llround(d))), 16).toUpper();
            } else {
                if (!std::isfinite(d))
                    badFormat(picture, QStringLiteral("%d needs a finite number"));
                QString fraction;
                fixed(d, 0, &digits, &fraction);
                if (digits.isEmpty())
                    digits = QStringLiteral("0");
                negative = d < 0 && digits != u"0";
            }
            if (precision > digits.size())
                digits = QString(precision - digits.size(), u'0') + digits;
            piece = (negative && type != u'x') ? u'-' + digits : digits;
            break;
        }
        case u'f':
        case u'n':
            if (!isNumber)
                badFormat(picture, QStringLiteral("%f needs a number"));
            piece = fixedText(d, precision < 0 ? 2 : precision, s.decimalSeparator,
                              type == u'n' ? s.thousandSeparator : QChar());
            break;
        case u'm':
            if (!isNumber)
                badFormat(picture, QStringLiteral("%m needs a number"));
            piece = currencyText(d, precision < 0 ? s.currencyDecimals : precision, s);
            break;
        case u'g':
            if (!isNumber)
                badFormat(picture, QStringLiteral("%g needs a number"));
            piece = generalText(d, precision < 0 ? 15 : precision, s.decimalSeparator);
            break;
        case u'e':
            if (!isNumber)
                badFormat(picture, QStringLiteral("%e needs a number"));
            piece = scientificText(d, precision < 0 ? 15 : precision, s.decimalSeparator);
            break;
        case u's':
            piece = v.type() == ReportValue::Type::Text ? v.text()
                    : v.isNumber()                      ? generalText(d, 15, s.decimalSeparator)
                                                        : QString();
            if (v.type() == ReportValue::Type::Boolean)
                piece = v.boolean() ? QStringLiteral("True") : QStringLiteral("False");
            if (precision >= 0)
                piece.truncate(precision);
            break;
        default:
            badFormat(picture, QStringLiteral("unknown specifier %%1").arg(type));
        }
        if (piece.size() < width)
            piece = left ? piece.leftJustified(width) : piece.rightJustified(width);
        out += piece;
    }
    return out;
}

namespace {

struct FloatSection
{
    QString text;
};

QStringList sections(const QString &picture)
{
    QStringList out;
    QString current;
    QChar quote;
    for (const QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            current += c;
        } else if (c == u';') {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    out << current;
    return out;
}

struct PictureShape
{
    int integerPlaces = 0;  // '0' and '#' before the point
    int integerZeros = 0;   // places from the first '0' to the point
    int fractionPlaces = 0; // '0' and '#' after the point
    int fractionZeros = 0;  // places up to the last '0' after the point
    bool thousands = false;
    bool hasPoint = false;
    bool scientific = false;
    bool exponentSign = false; // E+: always signed
    int exponentDigits = 0;
};

PictureShape shapeOf(const QString &p)
{
    PictureShape s;
    QChar quote;
    bool afterPoint = false;
    bool seenZero = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (s.scientific) {
            if (c == u'0')
                ++s.exponentDigits;
        } else if ((c == u'E' || c == u'e') && i + 1 < p.size() &&
                   (p[i + 1] == u'+' || p[i + 1] == u'-')) {
            s.scientific = true;
            s.exponentSign = p[i + 1] == u'+';
            ++i;
        } else if (c == u'.') {
            if (!afterPoint)
                s.hasPoint = afterPoint = true;
        } else if (c == u',') {
            if (!afterPoint)
                s.thousands = true;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++s.fractionPlaces;
                if (c == u'0')
                    s.fractionZeros = s.fractionPlaces;
            } else {
                ++s.integerPlaces;
                if (c == u'0')
                    seenZero = true;
                if (seenZero)
                    ++s.integerZeros;
            }
        }
    }
    return s;
}

QString fillPicture(const QString &p, const PictureShape &shape, double value,
                    const FormatSettings &fs, bool withSign)
{
    QString integer, fraction;
    int exponent = 0;
    double v = std::fabs(value);
    if (shape.scientific && v != 0) {
        const Decimal d = significant(v);
        exponent = d.pointAt - std::max(shape.integerPlaces, 1);
        v = v / std::pow(10.0, exponent);
    }
    fixed(v, shape.fractionPlaces, &integer, &fraction);
    if (shape.scientific && integer.size() > std::max(shape.integerPlaces, 1)) {
        // Rounding carried into another digit: 9.99E+0 became 10.0
        ++exponent;
        fixed(std::fabs(value) / std::pow(10.0, exponent), shape.fractionPlaces, &integer,
              &fraction);
    }
    while (integer.startsWith(u'0'))
        integer.remove(0, 1);
    while (integer.size() < shape.integerZeros)
        integer.prepend(u'0');
    // Trailing fraction digits go down to the last '0' place.
    while (fraction.size() > shape.fractionZeros && fraction.endsWith(u'0'))
        fraction.chop(1);

    QString out;
    if (withSign)
        out += u'-';
    const int extra = int(integer.size()) - shape.integerPlaces;
    int integerPlace = 0, fractionPlace = 0;
    bool afterPoint = false, inExponent = false;
    QChar quote;
    auto emitInteger = [&](int index) {
        // index into `integer`; with thousands, a separator before each group of three
        out += integer[index];
        const int fromRight = int(integer.size()) - 1 - index;
        if (shape.thousands && fromRight > 0 && fromRight % 3 == 0)
            out += fs.thousandSeparator;
    };
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        if (inExponent) {
            if (c == u'0')
                continue; // the exponent's digits are written at its E
            out += c;
            continue;
        }
        if ((c == u'E' || c == u'e') && i + 1 < p.size() &&
            (p[i + 1] == u'+' || p[i + 1] == u'-')) {
            inExponent = true;
            out += c;
            if (exponent < 0)
                out += u'-';
            else if (p[i + 1] == u'+')
                out += u'+';
            out +=
                QStringLiteral("%1").arg(std::abs(exponent), shape.exponentDigits, 10, QChar(u'0'));
            ++i;
            continue;
        }
        if (c == u'0' || c == u'#') {
            if (!afterPoint) {
                if (integerPlace == 0)
                    for (int k = 0; k < extra; ++k)
                        emitInteger(k);
                const int index = extra + integerPlace;
                if (index >= 0 && index < integer.size())
                    emitInteger(index);
                ++integerPlace;
            } else {
                if (fractionPlace < fraction.size())
                    out += fraction[fractionPlace];
                ++fractionPlace;
            }
            continue;
        }
        if (c == u'.') {
            if (!afterPoint) {
                afterPoint = true;
                if (integerPlace == 0)
                    for (int k = 0; k < integer.size(); ++k)
                        emitInteger(k);
                if (!fraction.isEmpty())
                    out += fs.decimalSeparator;
            }
            continue;
        }
        if (c == u',')
            continue;
        out += c;
    }
    return out;
}

} // namespace

QString formatFloat(const QString &picture, double value, const FormatSettings &fs)
{
    if (!std::isfinite(value) || picture.isEmpty())
        return floatToStr(value, fs);
    const QStringList parts = sections(picture);
    const PictureShape first = shapeOf(parts[0]);
    // Zero is the value as the first section would print it.
    QString ti, tf;
    fixed(value, first.scientific ? 15 : first.fractionPlaces, &ti, &tf);
    const bool zero = !hasNonZeroDigit(ti + tf);
    if (zero && parts.size() > 2 && !parts[2].isEmpty())
        return fillPicture(parts[2], shapeOf(parts[2]), 0, fs, false);
    if (value < 0 && !zero && parts.size() > 1 && !parts[1].isEmpty())
        return fillPicture(parts[1], shapeOf(parts[1]), value, fs, false);
    return fillPicture(parts[0], first, zero ? 0 : value, fs, value < 0 && !zero);
}

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

void appendDateTime(QString &out, const QString &p, const QDateTime &dt, double days,
                    const FormatSettings &fs, int depth)
{
    if (depth > 3)
        return;
    const QDate date = dt.date();
    const QTime time = dt.time();
    const bool twelveHour = p.contains(QStringLiteral("am/pm"), Qt::CaseInsensitive) ||
                            p.contains(QStringLiteral("a/p"), Qt::CaseInsensitive) ||
                            p.contains(QStringLiteral("ampm"), Qt::CaseInsensitive);
    bool afterHour = false;
    qsizetype i = 0;
    const qsizetype n = p.size();
    auto run = [&](QChar letter) {
        qsizetype k = i;
        while (k < n && p[k].toLower() == letter)
            ++k;
        return int(k - i);
    };
    while (i < n) {
        const QChar c = p[i];
        const QChar l = c.toLower();
        if (c == u'"' || c == u'\'') {
            const qsizetype close = p.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? n : close;
            out += p.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (p.mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
            const QString s = p.mid(i, 5);
            const bool pm = time.hour() >= 12;
            out += s[0].isUpper() ? (pm ? QStringLiteral("PM") : QStringLiteral("AM"))
                                  : (pm ? QStringLiteral("pm") : QStringLiteral("am"));
            i += 5;
            continue;
        }
        if (p.mid(i, 3).compare(u"a/p", Qt::CaseInsensitive) == 0) {
            const bool pm = time.hour() >= 12;
            out += p[i].isUpper() ? (pm ? u'P' : u'A') : (pm ? u'p' : u'a');
            i += 3;
            continue;
        }
        if (p.mid(i, 4).compare(u"ampm", Qt::CaseInsensitive) == 0) {
            out += time.hour() >= 12 ? fs.timePmString : fs.timeAmString;
            i += 4;
            continue;
        }
        if (l == u'd') {
            const int count = run(u'd');
            i += count;
            afterHour = false;
            switch (count) {
            case 1:
                out += QString::number(date.day());
                break;
            case 2:
                out += twoDigits(date.day());
                break;
            case 3:
                out += fs.shortDayNames.value(date.dayOfWeek() % 7);
                break;
            case 4:
                out += fs.longDayNames.value(date.dayOfWeek() % 7);
                break;
            case 5:
                appendDateTime(out, fs.shortDateFormat, dt, days, fs, depth + 1);
                break;
            default:
                appendDateTime(out, fs.longDateFormat, dt, days, fs, depth + 1);
                break;
            }
            continue;
        }
        if (l == u'm') {
            const int count = run(u'm');
            i += count;
            if (afterHour && count <= 2) {
                out += count == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            } else {
                switch (count) {
                case 1:
                    out += QString::number(date.month());
                    break;
                case 2:
                    out += twoDigits(date.month());
                    break;
                case 3:
                    out += fs.shortMonthNames.value(date.month() - 1);
                    break;
                default:
                    out += fs.longMonthNames.value(date.month() - 1);
                    break;
                }
            }
            afterHour = false;
            continue;
        }
        if (l == u'y') {
            const int count = run(u'y');
            i += count;
            afterHour = false;
            out += count <= 2 ? twoDigits(date.year() % 100)
                              : QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'));
            continue;
        }
        if (l == u'h') {
            const int count = run(u'h');
            i += count;
            int hour = time.hour();
            if (twelveHour) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += count == 1 ? QString::number(hour) : twoDigits(hour);
            afterHour = true;
            continue;
        }
        if (l == u'n' || l == u's') {
            const int count = run(l);
            i += count;
            const int v = l == u'n' ? time.minute() : time.second();
            out += count == 1 ? QString::number(v) : twoDigits(v);
            afterHour = false;
            continue;
        }
        if (l == u'z') {
            const int count = run(u'z');
            i += count;
            out += count >= 3 ? QStringLiteral("%1").arg(time.msec(), 3, 10, QChar(u'0'))
                              : QString::number(time.msec());
            afterHour = false;
            continue;
        }
        if (l == u't') {
            const int count = run(u't');
            i += count;
            appendDateTime(out, count == 1 ? fs.shortTimeFormat : fs.longTimeFormat, dt, days, fs,
                           depth + 1);
            afterHour = false;
            continue;
        }
        if (l == u'c') {
            ++i;
            out += dateTimeToStr(days, fs);
            afterHour = false;
            continue;
        }
        if (c == u'/') {
            out += fs.dateSeparator;
            ++i;
            continue;
        }
        if (c == u':') {
            out += fs.timeSeparator;
            ++i;
            continue;
        }
        out += c; // separators and blanks keep an hour's "m" a minute
        ++i;
    }
}

} // namespace

QString formatDateTime(const QString &picture, double days, const FormatSettings &fs)
{
    const QDateTime dt = fromDelphiDays(days);
    if (!dt.isValid())
        return {};
    if (picture.isEmpty())
        return dateTimeToStr(days, fs);
    QString out;
    appendDateTime(out, picture, dt, days, fs, 0);
    return out;
}

QString dateToStr(double days, const FormatSettings &fs)
{
    return formatDateTime(fs.shortDateFormat, days, fs);
}

QString timeToStr(double days, const FormatSettings &fs)
{
    return formatDateTime(fs.longTimeFormat, days, fs);
}

QString dateTimeToStr(double days, const FormatSettings &fs)
{
    const QDateTime dt = fromDelphiDays(days);
    if (!dt.isValid())
        return {};
    QString out = formatDateTime(fs.shortDateFormat, days, fs);
    if (dt.time() != QTime(0, 0))
        out += u' ' + formatDateTime(fs.longTimeFormat, days, fs);
    return out;
}

} // namespace report
