#include "report/export/CellNumberFormat.h"

#include "office/XlsxWorkbook.h"
#include "platform/EngineError.h"
#include "report/expr/DelphiFormat.h"
#include "report/expr/FormatSettings.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <optional>

namespace report {

namespace {

using Part = DatePart::Kind;

// The regional settings a report may have printed with, and the language their names are.
struct Candidate
{
    FormatSettings settings;
    QString language;
};

std::vector<Candidate> candidates(const ReportDisplayFormat *display)
{
    std::vector<Candidate> out{{FormatSettings::english(), QStringLiteral("en")},
                               {FormatSettings::russian(), QStringLiteral("ru")}};
    if (display)
        for (Candidate &c : out) {
            if (!display->decimalSeparator.isEmpty())
                c.settings.decimalSeparator = display->decimalSeparator[0];
            if (!display->thousandSeparator.isEmpty())
                c.settings.thousandSeparator = display->thousandSeparator[0];
        }
    return out;
}

// The digit placeholders both FormatFloat and Excel read the same way: "#,##0.00E+00".
QString digitsPicture(const CellNumberFormat &f)
{
    const int places = f.grouping ? std::max(f.integerDigits, 4) : f.integerDigits;
    QString digits = QString(places - f.integerDigits, u'#') + QString(f.integerDigits, u'0');
    if (f.grouping)
        digits.insert(places - 3, u',');
    if (digits.isEmpty())
        digits = QStringLiteral("#");
    if (f.decimals > 0)
        digits += u'.' + QString(f.decimals, u'0');
    if (f.exponentDigits > 0)
        digits += (f.exponentSign ? QStringLiteral("E+") : QStringLiteral("E-")) +
                  QString(f.exponentDigits, u'0');
    return digits;
}

// A literal in a FormatFloat or FormatDateTime picture: quoted, with the quote it holds not.
std::optional<QString> delphiLiteral(const QString &text)
{
    if (text.isEmpty())
        return QString();
    if (!text.contains(u'"'))
        return u'"' + text + u'"';
    if (!text.contains(u'\''))
        return u'\'' + text + u'\'';
    return std::nullopt;
}

// What FormatFloat prints for the format: the text the cell will show, in Delphi's terms.
std::optional<QString> delphiNumberText(const CellNumberFormat &f, double number,
                                        const FormatSettings &settings)
{
    if (f.kind == CellNumberFormat::Kind::General)
        return floatToStr(number, settings);
    const auto prefix = delphiLiteral(f.prefix), suffix = delphiLiteral(f.suffix);
    if (!prefix || !suffix)
        return std::nullopt;
    try {
        return formatFloat(*prefix + digitsPicture(f) + *suffix, number, settings);
    } catch (const EngineError &) {
        return std::nullopt;
    }
}

// A FormatFloat picture of one section: literals, placeholders, an exponent, literals.
// Optional decimals ("0.##") are left out: Excel would end a whole number with its point.
std::optional<CellNumberFormat> fromFormatFloat(const QString &picture)
{
    CellNumberFormat f;
    f.kind = CellNumberFormat::Kind::Number;
    QString digits, *literal = &f.prefix;
    bool exponent = false;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture[i];
        if (c == u'\'' || c == u'"') {
            qsizetype end = picture.indexOf(c, i + 1);
            if (end < 0)
                end = picture.size();
            *literal += picture.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == u';') {
            return std::nullopt;
        } else if ((c == u'E' || c == u'e') && i + 1 < picture.size() &&
                   (picture[i + 1] == u'+' || picture[i + 1] == u'-')) {
            if (digits.isEmpty() || exponent || !f.suffix.isEmpty())
                return std::nullopt;
            exponent = true;
            f.exponentSign = picture[i + 1] == u'+';
            i += 2;
            while (i < picture.size() && picture[i] == u'0')
                ++f.exponentDigits, ++i;
            --i;
            if (f.exponentDigits == 0 || f.exponentDigits > 4)
                return std::nullopt;
            literal = &f.suffix;
        } else if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
            if (exponent || !f.suffix.isEmpty())
                return std::nullopt;
            digits += c;
            literal = &f.suffix;
        } else {
            *literal += c;
        }
    }
    static const QRegularExpression shape(QStringLiteral("^#*(0*)(?:\\.(0+))?$"));
    f.grouping = digits.contains(u',');
    const QRegularExpressionMatch m = shape.match(QString(digits).remove(u','));
    if (digits.isEmpty() || !m.hasMatch())
        return std::nullopt;
    f.integerDigits = int(m.capturedLength(1));
    f.decimals = int(m.capturedLength(2));
    return f;
}

// A Format picture with one number in it: "%2.2f", "%.3d", "%n", "%e", "Total: %2.2f".
std::optional<CellNumberFormat> fromFormatSpec(const QString &picture)
{
    CellNumberFormat f;
    f.kind = CellNumberFormat::Kind::Number;
    bool seen = false;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        QString &literal = seen ? f.suffix : f.prefix;
        if (picture[i] != u'%') {
            literal += picture[i];
            continue;
        }
        if (i + 1 < picture.size() && picture[i + 1] == u'%') {
            literal += u'%';
            ++i;
            continue;
        }
        if (seen)
            return std::nullopt;
        seen = true;
        qsizetype j = i + 1;
        const auto number = [&]() {
            int value = -1;
            while (j < picture.size() && picture[j].isDigit())
                value = std::max(value, 0) * 10 + picture[j++].digitValue();
            return value;
        };
        number();
        if (j < picture.size() && picture[j] == u':')
            ++j;
        else
            j = i + 1;
        if (j < picture.size() && picture[j] == u'-')
            ++j;
        number();
        int precision = -1;
        if (j < picture.size() && picture[j] == u'.') {
            ++j;
            precision = std::max(number(), 0);
        }
        if (j >= picture.size())
            return std::nullopt;
        switch (picture[j].toLower().unicode()) {
        case u'd':
        case u'u':
            f.integerDigits = std::max(1, precision);
            break;
        case u'f':
            f.decimals = precision < 0 ? 2 : precision;
            break;
        case u'n':
            f.grouping = true;
            f.decimals = precision < 0 ? 2 : precision;
            break;
        case u'e':
            f.decimals = std::max(0, (precision < 0 ? 15 : precision) - 1);
            f.exponentDigits = 3;
            break;
        case u'g':
            if (precision >= 0)
                return std::nullopt;
            f.kind = CellNumberFormat::Kind::General;
            break;
        default:
            return std::nullopt;
        }
        i = j;
    }
    if (!seen ||
        (f.kind == CellNumberFormat::Kind::General && !(f.prefix.isEmpty() && f.suffix.isEmpty())))
        return std::nullopt;
    return f;
}

// A number printed without a display format: the spreadsheet's own way where that prints
// the same, else the digits as they were printed ("12.50", "007").
std::optional<CellNumberFormat> fromPrintedNumber(double number, const QString &shown,
                                                  const FormatSettings &settings)
{
    CellNumberFormat f;
    const bool integral = std::trunc(number) == number;
    if (!(integral && std::abs(number) >= 1e11) && shown == floatToStr(number, settings))
        return f;
    const QRegularExpression digits(
        QStringLiteral("^[-+]?(\\d+)(?:%1(\\d+))?$")
            .arg(QRegularExpression::escape(QString(settings.decimalSeparator))));
    const QRegularExpressionMatch m = digits.match(shown);
    if (!m.hasMatch())
        return std::nullopt;
    f.kind = CellNumberFormat::Kind::Number;
    f.integerDigits = m.captured(1).startsWith(u'0') ? int(m.capturedLength(1)) : 1;
    f.decimals = int(m.capturedLength(2));
    return f;
}

std::optional<CellNumberFormat> numberFormat(double number, const QString &shown,
                                             const ReportDisplayFormat *display)
{
    const bool own = display && !display->formatStr.isEmpty();
    std::optional<CellNumberFormat> given;
    if (own)
        given = display->formatStr.contains(u'%') ? fromFormatSpec(display->formatStr)
                                                  : fromFormatFloat(display->formatStr);
    if (own && !given)
        return std::nullopt;
    for (const Candidate &c : candidates(display)) {
        const std::optional<CellNumberFormat> f =
            own ? given : fromPrintedNumber(number, shown, c.settings);
        if (f && delphiNumberText(*f, number, c.settings) == shown)
            return f;
    }
    return std::nullopt;
}

// FormatDateTime's picture as parts, with the settings' separators and its composite
// codes ("ddddd", "t") spelled out. Twelve-hour clocks, milliseconds and "c" (whose time
// comes and goes with the value) are left out.
std::optional<std::vector<DatePart>> dateParts(const QString &picture,
                                               const FormatSettings &settings, int depth = 0)
{
    std::vector<DatePart> parts;
    const auto text = [&](const QString &t) {
        if (!parts.empty() && parts.back().kind == Part::Text)
            parts.back().text += t;
        else
            parts.push_back({Part::Text, false, t});
    };
    const auto add = [&](Part kind, bool isLong) { parts.push_back({kind, isLong, {}}); };
    const auto expand = [&](const QString &inner) {
        if (depth > 2)
            return false;
        const auto more = dateParts(inner, settings, depth + 1);
        if (!more)
            return false;
        for (const DatePart &p : *more) {
            if (p.kind == Part::Text)
                text(p.text);
            else
                parts.push_back(p);
        }
        return true;
    };
    bool afterHour = false;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture[i].toLower();
        qsizetype run = 1;
        while (i + run < picture.size() && picture[i + run].toLower() == c)
            ++run;
        if (picture.mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0 ||
            picture.mid(i, 3).compare(u"a/p", Qt::CaseInsensitive) == 0 ||
            picture.mid(i, 4).compare(u"ampm", Qt::CaseInsensitive) == 0)
            return std::nullopt;
        bool hour = false;
        switch (c.unicode()) {
        case u'\'':
        case u'"': {
            qsizetype end = picture.indexOf(picture[i], i + 1);
            if (end < 0)
                end = picture.size();
            text(picture.mid(i + 1, end - i - 1));
            i = end;
            continue;
        }
        case u'd':
            if (run <= 4)
                add(run <= 2 ? Part::Day : Part::DayName, run % 2 == 0);
            else if (run > 6 ||
                     !expand(run == 5 ? settings.shortDateFormat : settings.longDateFormat))
                return std::nullopt;
            break;
        case u'm':
            if (run > 4)
                return std::nullopt;
            if (run <= 2)
                add(afterHour ? Part::Minute : Part::Month, run == 2);
            else
                add(Part::MonthName, run == 4);
            break;
        case u'y':
            add(Part::Year, run > 2);
            break;
        case u'h':
            add(Part::Hour, run > 1);
            hour = true;
            break;
        case u'n':
            add(Part::Minute, run > 1);
            break;
        case u's':
            add(Part::Second, run > 1);
            break;
        case u't':
            if (run > 2 || !expand(run == 1 ? settings.shortTimeFormat : settings.longTimeFormat))
                return std::nullopt;
            break;
        case u'z':
        case u'c':
            return std::nullopt;
        case u'/':
        case u':':
            // Separators, like any other literal, keep an hour's "m" a minute.
            text(QString(run, c == u'/' ? settings.dateSeparator : settings.timeSeparator));
            i += run - 1;
            continue;
        default:
            text(picture.mid(i, run));
            i += run - 1;
            continue;
        }
        afterHour = hour;
        i += run - 1;
    }
    return parts;
}

// A spreadsheet reads "m" as minutes next to an hour or a second and as a month elsewhere:
// a picture that says otherwise cannot be written as a format code.
bool isReadable(const std::vector<DatePart> &parts)
{
    const DatePart *before = nullptr;
    for (size_t i = 0; i < parts.size(); ++i) {
        const DatePart &p = parts[i];
        if (p.kind == Part::Text)
            continue;
        const DatePart *after = nullptr;
        for (size_t j = i + 1; j < parts.size() && !after; ++j)
            if (parts[j].kind != Part::Text)
                after = &parts[j];
        const bool timeSide =
            (before && before->kind == Part::Hour) || (after && after->kind == Part::Second);
        if ((p.kind == Part::Minute && !timeSide) || (p.kind == Part::Month && timeSide))
            return false;
        before = &p;
    }
    return true;
}

// A date part's code: FormatDateTime's "n" for minutes is Excel's "m" beside an hour.
QLatin1String partCode(const DatePart &p, bool excel)
{
    static const char *const codes[][2] = {{"", ""},    {"d", "dd"},     {"ddd", "dddd"},
                                           {"m", "mm"}, {"mmm", "mmmm"}, {"yy", "yyyy"},
                                           {"h", "hh"}, {"n", "nn"},     {"s", "ss"}};
    if (excel && p.kind == Part::Minute)
        return QLatin1String(p.isLong ? "mm" : "m");
    return QLatin1String(codes[int(p.kind)][p.isLong ? 1 : 0]);
}

std::optional<QString> delphiDatePicture(const std::vector<DatePart> &parts)
{
    QString out;
    for (const DatePart &p : parts) {
        if (p.kind != Part::Text) {
            out += partCode(p, false);
            continue;
        }
        const auto literal = delphiLiteral(p.text);
        if (!literal)
            return std::nullopt;
        out += *literal;
    }
    return out;
}

CellNumberFormat defaultDateFormat(double days)
{
    CellNumberFormat f;
    f.kind = CellNumberFormat::Kind::Date;
    f.date = {{Part::Day, true, {}},
              {Part::Text, false, QStringLiteral(".")},
              {Part::Month, true, {}},
              {Part::Text, false, QStringLiteral(".")},
              {Part::Year, true, {}}};
    if (days != std::trunc(days))
        f.date.insert(f.date.end(), {{Part::Text, false, QStringLiteral(" ")},
                                     {Part::Hour, true, {}},
                                     {Part::Text, false, QStringLiteral(":")},
                                     {Part::Minute, true, {}},
                                     {Part::Text, false, QStringLiteral(":")},
                                     {Part::Second, true, {}}});
    return f;
}

std::optional<CellNumberFormat> dateFormat(double days, const QString &shown,
                                           const ReportDisplayFormat *display)
{
    if (!display || display->formatStr.isEmpty() || display->kind != FormatKind::DateTime)
        return defaultDateFormat(days);
    for (const Candidate &c : candidates(display)) {
        const auto parts = dateParts(display->formatStr, c.settings);
        if (!parts || !isReadable(*parts))
            continue;
        const auto picture = delphiDatePicture(*parts);
        if (!picture || formatDateTime(*picture, days, c.settings) != shown)
            continue;
        CellNumberFormat f;
        f.kind = CellNumberFormat::Kind::Date;
        f.date = *parts;
        for (const DatePart &p : f.date)
            if (p.kind == Part::DayName || p.kind == Part::MonthName)
                f.language = c.language;
        return f;
    }
    return std::nullopt;
}

} // namespace

size_t qHash(const CellNumberFormat &format, size_t seed)
{
    return qHashMulti(seed, int(format.kind), format.prefix, format.suffix, format.integerDigits,
                      format.decimals, format.grouping, format.date.size());
}

SheetValue sheetValue(const PreparedReport &report, const PreparedPage &page,
                      const PageObject &object)
{
    SheetValue v;
    v.text = page.text(object);
    if (object.role != ObjectRole::Text || object.value == CellValue::Text ||
        !std::isfinite(object.number))
        return v;
    const ReportDisplayFormat *display =
        object.format < report.formats.size() ? &report.formats[object.format] : nullptr;
    const QString shown = v.text.trimmed();
    const std::optional<CellNumberFormat> f = object.value == CellValue::Number
                                                  ? numberFormat(object.number, shown, display)
                                                  : dateFormat(object.number, shown, display);
    if (!f)
        return v;
    v.kind = object.value;
    v.number = object.number;
    v.format = *f;
    return v;
}

QString excelFormatCode(const CellNumberFormat &format)
{
    switch (format.kind) {
    case CellNumberFormat::Kind::General:
        return QStringLiteral("General");
    case CellNumberFormat::Kind::Number:
        return XlsxFormatLiteral(format.prefix) + digitsPicture(format) +
               XlsxFormatLiteral(format.suffix);
    case CellNumberFormat::Kind::Date:
        break;
    }
    QString out;
    if (format.language == u"ru")
        out = QStringLiteral("[$-419]");
    else if (format.language == u"en")
        out = QStringLiteral("[$-409]");
    for (const DatePart &p : format.date)
        out += p.kind == Part::Text ? XlsxFormatLiteral(p.text, true) : QString(partCode(p, true));
    return out;
}

QDateTime delphiDateTime(double days)
{
    // Delphi keeps the time as the fraction's size on either side of day zero.
    const double whole = std::trunc(days);
    auto ms = qint64(std::llround(std::abs(days - whole) * 86400000.0));
    QDate date = QDate(1899, 12, 30).addDays(qint64(whole));
    if (ms >= 86400000) {
        date = date.addDays(1);
        ms -= 86400000;
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
}

} // namespace report
