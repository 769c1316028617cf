#include "SheetCellReader.h"

#include "office/XlsxWorkbook.h"
#include "project/NumberText.h"
#include "project/SqlText.h"

#include <QDate>

namespace {

using Part = DisplayFormat::Part;

// The pieces of a display format as a spreadsheet's format code; empty when the format is
// not taken apart, or shows a two-digit year (whose century the text does not tell).
QString codeOf(const DisplayFormat &format)
{
    if (!format.isTakenApart())
        return {};
    QString code;
    for (const DisplayFormat::Piece &piece : format.pieces()) {
        switch (piece.part) {
        case Part::Text:
            code += XlsxFormatLiteral(piece.text, true);
            break;
        case Part::Year2:
            return {};
        case Part::Year4:
            code += QLatin1String("yyyy");
            break;
        case Part::Month:
            code += u'm';
            break;
        case Part::Month2:
            code += QLatin1String("mm");
            break;
        case Part::Day:
            code += u'd';
            break;
        case Part::Day2:
            code += QLatin1String("dd");
            break;
        // Beside an AM/PM the spreadsheet counts hours to twelve; without, to 23.
        case Part::Hour:
        case Part::Hour12:
            code += u'h';
            break;
        case Part::Hour2:
        case Part::Hour12Padded:
            code += QLatin1String("hh");
            break;
        // An "m" beside an hour is the minutes.
        case Part::Minute:
            code += u'm';
            break;
        case Part::Minute2:
            code += QLatin1String("mm");
            break;
        case Part::Second:
            code += u's';
            break;
        case Part::Second2:
            code += QLatin1String("ss");
            break;
        case Part::AmPmUpper:
            code += QLatin1String("AM/PM");
            break;
        case Part::AmPmLower:
            code += QLatin1String("am/pm");
            break;
        }
    }
    return code;
}

// Days as the spreadsheet counts them. Its day 60 is 29 February 1900, a day that never
// was: from 1 March 1900 on its days are those from 30 December 1899.
constexpr qint64 FirstDay = 61;

bool sheetDays(const DisplayFormat::Parts &p, bool withDate, double &days)
{
    qint64 whole = 0;
    if (withDate) {
        whole = QDate(1899, 12, 30).daysTo(QDate(p.year, p.month, p.day));
        if (whole < FirstDay)
            return false;
    }
    days = double(whole) + (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
    return true;
}

} // namespace

SheetCellReader::SheetCellReader(const QLocale &locale)
    : FShortDate(ShortDateFormat(locale), DisplayFormat::Kind::Date, locale),
      FShortTime(ShortTimeFormat(locale), DisplayFormat::Kind::Time, locale),
      FLongTime(LongTimeFormat(locale), DisplayFormat::Kind::Time, locale)
{
    FDateCodes[ShortDate] = codeOf(FShortDate);
    const QString longTime = codeOf(FLongTime);
    if (!FDateCodes[ShortDate].isEmpty() && !longTime.isEmpty())
        FDateCodes[DateAndTime] = FDateCodes[ShortDate] + u' ' + longTime;
    FDateCodes[ShortTime] = codeOf(FShortTime);
    FDateCodes[LongTime] = longTime;
}

QString SheetCellReader::formatCode(int format) const
{
    if (format <= MostDecimals)
        return format == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(format, u'0');
    return FDateCodes[size_t(format - MostDecimals - 1)];
}

SheetCellReader::Value SheetCellReader::read(QStringView text) const
{
    Value value;
    // Nearly every text is a word: neither a number nor a date begins otherwise.
    if (text.isEmpty() || !(text.front().isDigit() || text.front() == u'-'))
        return value;
    if (!readNumber(text, value) && !readDate(text, value))
        value = Value();
    return value;
}

bool SheetCellReader::readNumber(QStringView text, Value &value) const
{
    if (!IsPlainNumber(text))
        return false;
    const QStringView digits = text.startsWith(u'-') ? text.sliced(1) : text;
    const qsizetype point = digits.indexOf(u'.');
    const qsizetype whole = point < 0 ? digits.size() : point;
    if (whole > 1 && digits.front() == u'0')
        return false;
    // Digits from the first that is not 0: more than fifteen would not stay.
    qsizetype significant = 0;
    bool leading = true, zero = true;
    for (const QChar c : digits) {
        if (c == u'.')
            continue;
        leading = leading && c == u'0';
        zero = zero && c == u'0';
        significant += leading ? 0 : 1;
    }
    const int decimals = point < 0 ? 0 : int(digits.size() - point - 1);
    if (significant > RealDigits::Most || decimals > MostDecimals || (zero && text != digits))
        return false;
    value.kind = Value::Kind::Number;
    value.number = text.toDouble();
    value.format = decimals;
    return true;
}

bool SheetCellReader::readDate(QStringView text, Value &value) const
{
    const auto found = [&](DateForm form, const DisplayFormat::Parts &parts, bool withDate) {
        if (FDateCodes[form].isEmpty() || !sheetDays(parts, withDate, value.number))
            return false;
        value.kind = Value::Kind::Number;
        value.format = MostDecimals + 1 + form;
        return true;
    };
    DisplayFormat::Parts parts;
    const qsizetype date = FShortDate.read(text, parts);
    if (date == text.size())
        return found(ShortDate, parts, true);
    // The grid's date and time: the date, a blank and the long time.
    if (date > 0 && date + 1 < text.size() && text[date] == u' ') {
        DisplayFormat::Parts time;
        if (FLongTime.read(text.sliced(date + 1), time) == text.size() - date - 1) {
            parts.hour = time.hour;
            parts.minute = time.minute;
            parts.second = time.second;
            return found(DateAndTime, parts, true);
        }
        return false;
    }
    for (const auto &[form, format] :
         {std::pair{ShortTime, &FShortTime}, std::pair{LongTime, &FLongTime}})
        if (format->read(text, parts) == text.size())
            return found(form, parts, false);
    return false;
}
