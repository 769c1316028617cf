#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

// The date/time texts of the database and of the date controls: "yyyy-mm-dd hh:nn:ss.zzz"
// with these separators whatever the user's regional settings. One set of rules reads
// them, wherever they come from (a grid's fill, a loaded record, a value set on a control):
//
// - blanks before and after the text are passed over;
// - a date: year, month and day of up to four, two and two digits, separated by "-";
// - after it, set off by blanks, optionally a time of day: hours, then optionally ":" and
//   minutes, and ":" and seconds, of up to two digits each; after the seconds optionally a
//   fraction, whose first three digits after a "." are the milliseconds (after a ",", a
//   regional decimal separator that another program wrote, it is passed over);
// - or a time of day alone, on the zero date; it needs its minutes, so that a bare number
//   is no time;
// - nothing else: any other text (a time with a dangling ":", "PM" after it, a "T" in
//   place of the blank) is no date/time, and neither is a day or a time that does not
//   exist.

// 30 December 1899, the date a time alone stands on.
inline QDate ZeroDate()
{
    return QDate(1899, 12, 30);
}

// The parts of a date/time text, valid as a date and a time.
struct DateTimeFields
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    QDate date() const { return QDate(year, month, day); }
    QTime time() const { return QTime(hour, minute, second, millisecond); }
};

// The parts of a text by the rules above; none when it is no date/time.
std::optional<DateTimeFields> ReadDateTimeFields(QStringView text);
// The same from the database's UTF-8 bytes (null: NULL), without a QString made of them.
std::optional<DateTimeFields> ReadDateTimeFields(const char *utf8, qsizetype length);

// The value of a text by the rules above. It carries no time zone (Qt::UTC), so that no
// daylight-saving gap of the user's zone can shift it or make it invalid.
std::optional<QDateTime> ReadDateTimeText(QStringView text);
