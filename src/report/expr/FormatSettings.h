#pragma once

#include <QString>
#include <QStringList>

namespace report {

// The regional settings Delphi's formatting routines read (SysUtils' FormatSettings), as
// Windows gives them for the two languages the engine knows: English (United States) and
// Russian. Every user language that gets the Russian interface gets the Russian settings.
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
    // By Windows language identifier (Project::languageId).
    static FormatSettings forLanguage(int windowsLanguageId);
};

} // namespace report
