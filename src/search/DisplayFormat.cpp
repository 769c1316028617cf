#include "DisplayFormat.h"

#include <QDate>
#include <QTime>

#include <algorithm>

namespace {

qsizetype repeatCount(const QString &format, qsizetype at)
{
    qsizetype end = at + 1;
    while (end < format.size() && format.at(end) == format.at(at))
        ++end;
    return end - at;
}

void appendNumber(QString &out, int value, int width)
{
    char16_t digits[8];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 8);
    for (int i = count; i < width; ++i)
        out += u'0';
    while (count > 0)
        out += QChar(digits[--count]);
}

// Between minDigits and maxDigits decimal digits at `at`, which moves past them.
bool readNumber(QStringView text, qsizetype &at, int minDigits, int maxDigits, int &value)
{
    const qsizetype start = at;
    int v = 0;
    while (at < text.size() && at - start < maxDigits && text[at] >= u'0' && text[at] <= u'9')
        v = v * 10 + (text[at++].unicode() - u'0');
    value = v;
    return at - start >= minDigits;
}

} // namespace

DisplayFormat::DisplayFormat(const QString &format, Kind kind, const QLocale &locale)
    : FFormat(format), FLocale(locale), FAmUpper(locale.amText().toUpper()),
      FAmLower(locale.amText().toLower()), FPmUpper(locale.pmText().toUpper()),
      FPmLower(locale.pmText().toLower())
{
    FTakenApart = takeApart(kind);
    if (!FTakenApart)
        FPieces.clear();
}

// The letters as QLocale reads them: in a date format only y, M and d mean something,
// in a time format only h, H, m, s, a, A, z and t; every other character stands for
// itself, as often as it is repeated.
bool DisplayFormat::takeApart(Kind kind)
{
    if (FLocale.zeroDigit() != QStringLiteral("0") || FFormat.contains(u'\''))
        return false;
    const bool twelveHours = FFormat.contains(u'a') || FFormat.contains(u'A');
    auto add = [this](Part part, const QString &text = QString()) {
        if (part == Part::Text && !FPieces.empty() && FPieces.back().part == Part::Text)
            FPieces.back().text += text;
        else
            FPieces.push_back({part, text});
    };
    qsizetype i = 0;
    while (i < FFormat.size()) {
        const QChar c = FFormat.at(i);
        qsizetype repeat = repeatCount(FFormat, i);
        bool used = true;
        if (kind == Kind::Date) {
            switch (c.unicode()) {
            case u'y':
                repeat = repeat >= 4 ? 4 : repeat >= 2 ? 2 : 1;
                if (repeat == 1)
                    used = false;
                else
                    add(repeat == 4 ? Part::Year4 : Part::Year2);
                break;
            case u'M':
            case u'd':
                repeat = std::min<qsizetype>(repeat, 4);
                if (repeat > 2)
                    return false; // names
                if (c == u'M')
                    add(repeat == 1 ? Part::Month : Part::Month2);
                else
                    add(repeat == 1 ? Part::Day : Part::Day2);
                break;
            default:
                used = false;
            }
        } else {
            switch (c.unicode()) {
            case u'h':
                repeat = std::min<qsizetype>(repeat, 2);
                if (twelveHours)
                    add(repeat == 1 ? Part::Hour12 : Part::Hour12Padded);
                else
                    add(repeat == 1 ? Part::Hour : Part::Hour2);
                break;
            case u'H':
                repeat = std::min<qsizetype>(repeat, 2);
                add(repeat == 1 ? Part::Hour : Part::Hour2);
                break;
            case u'm':
                repeat = std::min<qsizetype>(repeat, 2);
                add(repeat == 1 ? Part::Minute : Part::Minute2);
                break;
            case u's':
                repeat = std::min<qsizetype>(repeat, 2);
                add(repeat == 1 ? Part::Second : Part::Second2);
                break;
            case u'a':
            case u'A': {
                const QChar p = c == u'a' ? u'p' : u'P';
                repeat = i + 1 < FFormat.size() && FFormat.at(i + 1) == p ? 2 : 1;
                add(c == u'a' ? Part::AmPmLower : Part::AmPmUpper);
                break;
            }
            case u'z':
            case u't':
                return false;
            default:
                used = false;
            }
        }
        if (!used)
            add(Part::Text, QString(repeat, c));
        i += repeat;
    }
    return true;
}

QString DisplayFormat::build(int year, int month, int day, int hour, int minute, int second) const
{
    QString out;
    out.reserve(FFormat.size() + 8);
    for (const Piece &piece : FPieces) {
        switch (piece.part) {
        case Part::Text:
            out += piece.text;
            break;
        case Part::Year2:
            appendNumber(out, year % 100, 2);
            break;
        case Part::Year4:
            appendNumber(out, year, 4);
            break;
        case Part::Month:
            appendNumber(out, month, 1);
            break;
        case Part::Month2:
            appendNumber(out, month, 2);
            break;
        case Part::Day:
            appendNumber(out, day, 1);
            break;
        case Part::Day2:
            appendNumber(out, day, 2);
            break;
        case Part::Hour:
        case Part::Hour2:
            appendNumber(out, hour, piece.part == Part::Hour ? 1 : 2);
            break;
        case Part::Hour12:
        case Part::Hour12Padded: {
            const int shown = hour > 12 ? hour - 12 : hour == 0 ? 12 : hour;
            appendNumber(out, shown, piece.part == Part::Hour12 ? 1 : 2);
            break;
        }
        case Part::Minute:
            appendNumber(out, minute, 1);
            break;
        case Part::Minute2:
            appendNumber(out, minute, 2);
            break;
        case Part::Second:
            appendNumber(out, second, 1);
            break;
        case Part::Second2:
            appendNumber(out, second, 2);
            break;
        case Part::AmPmUpper:
            out += hour < 12 ? FAmUpper : FPmUpper;
            break;
        case Part::AmPmLower:
            out += hour < 12 ? FAmLower : FPmLower;
            break;
        }
    }
    return out;
}

QString DisplayFormat::date(int year, int month, int day) const
{
    if (!FTakenApart)
        return FLocale.toString(QDate(year, month, day), FFormat);
    return build(year, month, day, 0, 0, 0);
}

QString DisplayFormat::time(int hour, int minute, int second) const
{
    if (!FTakenApart)
        return FLocale.toString(QTime(hour, minute, second), FFormat);
    return build(0, 0, 0, hour, minute, second);
}

qsizetype DisplayFormat::read(QStringView text, Parts &parts) const
{
    if (!FTakenApart)
        return -1;
    parts = Parts();
    qsizetype at = 0;
    bool hasDate = false, twelveHours = false, pm = false;
    for (const Piece &piece : FPieces) {
        bool ok = true;
        switch (piece.part) {
        case Part::Text:
            ok = text.sliced(at).startsWith(piece.text);
            at += piece.text.size();
            break;
        case Part::Year2:
            return -1;
        case Part::Year4:
            ok = readNumber(text, at, 4, 4, parts.year);
            hasDate = true;
            break;
        case Part::Month:
        case Part::Month2:
            ok = readNumber(text, at, piece.part == Part::Month ? 1 : 2, 2, parts.month);
            hasDate = true;
            break;
        case Part::Day:
        case Part::Day2:
            ok = readNumber(text, at, piece.part == Part::Day ? 1 : 2, 2, parts.day);
            hasDate = true;
            break;
        case Part::Hour:
        case Part::Hour2:
            ok = readNumber(text, at, piece.part == Part::Hour ? 1 : 2, 2, parts.hour);
            break;
        case Part::Hour12:
        case Part::Hour12Padded:
            ok = readNumber(text, at, piece.part == Part::Hour12 ? 1 : 2, 2, parts.hour);
            ok = ok && parts.hour >= 1 && parts.hour <= 12;
            twelveHours = true;
            break;
        case Part::Minute:
        case Part::Minute2:
            ok = readNumber(text, at, piece.part == Part::Minute ? 1 : 2, 2, parts.minute);
            break;
        case Part::Second:
        case Part::Second2:
            ok = readNumber(text, at, piece.part == Part::Second ? 1 : 2, 2, parts.second);
            break;
        case Part::AmPmUpper:
        case Part::AmPmLower: {
            const bool upper = piece.part == Part::AmPmUpper;
            const QString &am = upper ? FAmUpper : FAmLower, &pmText = upper ? FPmUpper : FPmLower;
            const QStringView rest = text.sliced(at);
            // The longer first, should one begin the other.
            const bool pmFirst = pmText.size() >= am.size();
            const QString &first = pmFirst ? pmText : am, &second = pmFirst ? am : pmText;
            if (!first.isEmpty() && rest.startsWith(first)) {
                pm = pmFirst;
                at += first.size();
            } else if (!second.isEmpty() && rest.startsWith(second)) {
                pm = !pmFirst;
                at += second.size();
            } else {
                ok = false;
            }
            break;
        }
        }
        if (!ok || at > text.size())
            return -1;
    }
    if (twelveHours)
        parts.hour = parts.hour % 12 + (pm ? 12 : 0);
    if (hasDate && !QDate::isValid(parts.year, parts.month, parts.day))
        return -1;
    if (parts.hour > 23 || parts.minute > 59 || parts.second > 59)
        return -1;
    return at;
}
