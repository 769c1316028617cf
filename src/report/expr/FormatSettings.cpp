#include "report/expr/FormatSettings.h"

#include "project/Lang.h"

#include <QRegularExpression>

namespace report {

namespace {

bool isBlank(QChar c)
{
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F);
}

// A Qt date or time format as a Delphi picture: minutes are "n", hours "h" (12-hour only
// beside AMPM), the morning/afternoon mark "AMPM", the year "yyyy"; a time zone is left
// out. Quoted text and the letters both share (d, M, s, z) stay as they are.
QString delphiPicture(const QString &qt)
{
    QString out;
    for (qsizetype i = 0; i < qt.size();) {
        const QChar c = qt[i];
        qsizetype run = 1;
        while (i + run < qt.size() && qt[i + run] == c)
            ++run;
        if (c == u'\'') {
            const qsizetype end = qt.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? qt.size() : end + 1;
            out += qt.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == u'y') // Windows writes the year with four digits, where Qt often has two
            out += QStringLiteral("yyyy");
        else if (c == u'm')
            out += QString(std::min<qsizetype>(run, 2), u'n');
        else if (c == u'H')
            out += QString(std::min<qsizetype>(run, 2), u'h');
        else if (c == u'A' || c == u'a')
            out += QStringLiteral("AMPM");
        else if (c == u'P' || c == u'p')
            ; // the second letter of AP
        else if (c == u't')
            ; // a time zone
        else
            out += QString(run, c);
        i += run;
    }
    return out.trimmed();
}

// The first mark between the fields of a format: "/" of "dd/MM/yyyy".
QChar separatorOf(const QString &qtFormat, QChar fallback)
{
    bool quoted = false;
    for (const QChar c : qtFormat) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && !c.isLetter() && !isBlank(c))
            return c;
    }
    return fallback;
}

// The money of a locale: where its symbol stands (Delphi's CurrencyFormat and
// NegCurrFormat) and its decimals, from the texts the locale makes of 1 and -1.
void readCurrency(const QLocale &locale, FormatSettings &s)
{
    const QString symbol = s.currencyString;
    const auto shape = [&](double value) {
        QString t = locale.toCurrencyString(value, symbol);
        QString out;
        for (qsizetype i = 0; i < t.size();) {
            if (!symbol.isEmpty() && t.mid(i, symbol.size()) == symbol) {
                out += u'$';
                i += symbol.size();
            } else if (t[i].isDigit()) {
                while (i < t.size() && (t[i].isDigit() || t.mid(i, 1) == locale.decimalPoint() ||
                                        t.mid(i, 1) == locale.groupSeparator()))
                    ++i;
                out += u'1';
            } else if (isBlank(t[i])) {
                out += u' ';
                ++i;
            } else if (t.mid(i, locale.negativeSign().size()) == locale.negativeSign()) {
                out += u'-';
                i += locale.negativeSign().size();
            } else {
                out += t[i++];
            }
        }
        return out;
    };
    const QString positive = shape(1);
    s.currencyFormat = positive == u"1$" ? 1 : positive == u"$ 1" ? 2 : positive == u"1 $" ? 3 : 0;
    static const QStringList negatives = {
        QStringLiteral("($1)"), QStringLiteral("-$1"),  QStringLiteral("$-1"),
        QStringLiteral("$1-"),  QStringLiteral("(1$)"), QStringLiteral("-1$"),
        QStringLiteral("1-$"),  QStringLiteral("1$-"),  QStringLiteral("-1 $"),
        QStringLiteral("-$ 1"), QStringLiteral("1 $-"), QStringLiteral("$ 1-"),
        QStringLiteral("$ -1"), QStringLiteral("1- $"), QStringLiteral("($ 1)"),
        QStringLiteral("(1 $)")};
    const qsizetype negative = negatives.indexOf(shape(-1));
    if (negative >= 0)
        s.negCurrFormat = int(negative);
    else // the minus before the amount, the symbol where the positive one has it
        s.negCurrFormat = s.currencyFormat == 0   ? 1
                          : s.currencyFormat == 1 ? 5
                          : s.currencyFormat == 2 ? 9
                                                  : 8;
    const QString money = locale.toCurrencyString(1.0, symbol);
    const qsizetype point = money.indexOf(locale.decimalPoint());
    s.currencyDecimals = 0;
    for (qsizetype i = point + 1; point >= 0 && i < money.size() && money[i].isDigit(); ++i)
        ++s.currencyDecimals;
}

} // namespace

FormatSettings FormatSettings::english()
{
    FormatSettings s;
    s.shortMonthNames = QStringList{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    s.longMonthNames =
        QStringList{"January", "February", "March",     "April",   "May",      "June",
                    "July",    "August",   "September", "October", "November", "December"};
    s.shortDayNames = QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    s.longDayNames =
        QStringList{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return s;
}

FormatSettings FormatSettings::russian()
{
    FormatSettings s;
    s.decimalSeparator = u',';
    s.thousandSeparator = QChar(0x00A0); // Windows groups Russian digits with a no-break space
    s.currencyString = QStringLiteral("₽");
    s.currencyFormat = 3; // "1 ₽"
    s.negCurrFormat = 8;  // "-1 ₽"
    s.currencyDecimals = 2;
    s.dateSeparator = u'.';
    s.timeSeparator = u':';
    s.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    s.longDateFormat = QStringLiteral("d MMMM yyyy 'г.'");
    s.shortTimeFormat = QStringLiteral("H:mm");
    s.longTimeFormat = QStringLiteral("H:mm:ss");
    s.timeAmString.clear();
    s.timePmString.clear();
    s.shortMonthNames = QStringList{"янв", "фев", "мар", "апр", "май", "июн",
                                    "июл", "авг", "сен", "окт", "ноя", "дек"};
    s.longMonthNames = QStringList{"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                   "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    s.shortDayNames = QStringList{"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"};
    s.longDayNames = QStringList{"воскресенье", "понедельник", "вторник", "среда",
                                 "четверг",     "пятница",     "суббота"};
    return s;
}

FormatSettings FormatSettings::forLanguage(int windowsLanguageId)
{
    return LanguageSelectsRussian(windowsLanguageId) ? russian() : english();
}

FormatSettings FormatSettings::forLocale(const QLocale &locale)
{
    if (locale.language() == QLocale::C ||
        (locale.language() == QLocale::English && locale.territory() == QLocale::UnitedStates))
        return english();
    if (locale.language() == QLocale::Russian && locale.territory() == QLocale::Russia)
        return russian();
    FormatSettings s;
    s.decimalSeparator = locale.decimalPoint().at(0);
    s.thousandSeparator =
        locale.groupSeparator().isEmpty() ? QChar(u' ') : locale.groupSeparator().at(0);
    s.currencyString = locale.currencySymbol(QLocale::CurrencySymbol);
    readCurrency(locale, s);
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    s.dateSeparator = separatorOf(shortDate, u'/');
    s.timeSeparator = separatorOf(shortTime, u':');
    s.shortDateFormat = delphiPicture(shortDate);
    s.longDateFormat = delphiPicture(locale.dateFormat(QLocale::LongFormat));
    s.shortTimeFormat = delphiPicture(shortTime);
    // Delphi's long time has the seconds, which Qt's long form follows with a time zone.
    s.longTimeFormat = delphiPicture(locale.timeFormat(QLocale::LongFormat));
    s.timeAmString = locale.amText();
    s.timePmString = locale.pmText();
    for (int m = 1; m <= 12; ++m) {
        s.shortMonthNames << locale.standaloneMonthName(m, QLocale::ShortFormat);
        s.longMonthNames << locale.standaloneMonthName(m, QLocale::LongFormat);
    }
    for (int d : {7, 1, 2, 3, 4, 5, 6}) { // Sunday first
        s.shortDayNames << locale.dayName(d, QLocale::ShortFormat);
        s.longDayNames << locale.dayName(d, QLocale::LongFormat);
    }
    return s;
}

FormatSettings FormatSettings::forUser(int windowsLanguageId)
{
    const QLocale regional = QLocale::system();
    if (regional.language() == QLocale::C)
        return forLanguage(windowsLanguageId);
    return forLocale(regional);
}

} // namespace report
