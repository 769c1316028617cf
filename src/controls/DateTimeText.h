#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The date/time texts of the date controls: "yyyy-mm-dd hh:nn:ss.zzz" with these
// separators whatever the user's regional settings.

// 30 December 1899, the date a time alone stands on.
inline QDate ZeroDate()
{
    return QDate(1899, 12, 30);
}

// Reads a date ("2014-03-07"), a date and a time ("2014-03-07 08:05:00.250"), or a time
// alone ("08:05:00.250", on the zero date). Seconds and milliseconds may be left out.
// Blanks around the text are ignored; anything else makes it no date/time (nullopt).
// The values carry no time zone (Qt::UTC), so no local daylight-saving gap can shift them.
std::optional<QDateTime> ParseDateTimeText(const QString &text);
