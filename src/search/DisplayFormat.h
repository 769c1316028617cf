#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// A date or a time display format of the user's regional settings, taken apart once, so
// that a fill can show thousands of different dates without QLocale reading the format
// string again for each of them. The text is always the one QLocale::toString() gives:
// formats holding anything this does not take apart (day and month names, quoted text,
// milliseconds, time zones, digits other than 0 to 9) are left to QLocale.
class DisplayFormat
{
public:
    enum class Kind : std::uint8_t
    {
        Date,
        Time
    };

    DisplayFormat(const QString &format, Kind kind, const QLocale &locale);

    // Valid dates and times only.
    QString date(int year, int month, int day) const;
    QString time(int hour, int minute, int second) const;

    // The other way round: the parts of a text that date() or time() made, read from the
    // start of `text`. The count of characters read, or -1 when the text does not begin
    // with such a text. Only formats taken apart are read, and none with a two-digit year,
    // which leaves the century unknown. Parts the format does not show stay 0.
    struct Parts
    {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    };
    qsizetype read(QStringView text, Parts &parts) const;

    // Whether the format was taken apart (rather than left to QLocale).
    bool isTakenApart() const { return FTakenApart; }

    // The pieces a format taken apart is made of, in order.
    enum class Part : std::uint8_t
    {
        Text,
        Year2,
        Year4,
        Month,
        Month2,
        Day,
        Day2,
        Hour,
        Hour2,
        Hour12,
        Hour12Padded,
        Minute,
        Minute2,
        Second,
        Second2,
        AmPmUpper,
        AmPmLower
    };
    struct Piece
    {
        Part part;
        QString text;
    };
    const std::vector<Piece> &pieces() const { return FPieces; }

private:
    bool takeApart(Kind kind);
    QString build(int year, int month, int day, int hour, int minute, int second) const;

    QString FFormat;
    QLocale FLocale;
    std::vector<Piece> FPieces;
    QString FAmUpper, FAmLower, FPmUpper, FPmLower;
    bool FTakenApart = false;
};
