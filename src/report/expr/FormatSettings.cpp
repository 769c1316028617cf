#include "report/expr/FormatSettings.h"

#include "project/Lang.h"

namespace report {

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

} // namespace report
