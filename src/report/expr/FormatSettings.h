#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace report {

// The regional settings Delphi's formatting routines read (SysUtils' FormatSettings): those
// of the user's own locale, as Windows gives them to a program; English (United States) and
// Russian exactly as Windows has them.
struct FormatSettings
{
    QChar decimalSeparator = u'.';
    QChar thousandSeparator = u',';
    QString currencyString = QStringLiteral("$");
    int currencyFormat = 0; // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int negCurrFormat = 0;  // Delphi's NegCurrFormat 0..15; 0 "($1)"
    int currencyDecimals = 2;
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString shortDateFormat = QStringLiteral("M/d/yyyy");
    QString longDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
    QString shortTimeFormat = QStringLiteral("h:mm AMPM");
    QString longTimeFormat = QStringLiteral("h:mm:ss AMPM");
    QString timeAmString = QStringLiteral("AM");
    QString timePmString = QStringLiteral("PM");
    QStringList shortMonthNames; // 12
    QStringList longMonthNames;  // 12
    QStringList shortDayNames;   // 7, Sunday first
    QStringList longDayNames;    // 7, Sunday first

    static FormatSettings english();
    static FormatSettings russian();
    // By Windows language identifier (Project::languageId): Russian for every language that
    // gets the Russian interface, English for the others.
    static FormatSettings forLanguage(int windowsLanguageId);
    // A locale's separators, currency, date and time formats, month and day names; the C
    // locale and English (United States) give english(), Russian (Russia) russian().
    static FormatSettings forLocale(const QLocale &locale);
    // The user's regional settings (QLocale::system()); where they are the C locale, which
    // names no region, those of the interface language.
    static FormatSettings forUser(int windowsLanguageId);
};

} // namespace report
