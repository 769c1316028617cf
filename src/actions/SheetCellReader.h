#pragma once

#include "search/DisplayFormat.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

// What a grid cell's text holds, for a spreadsheet that should be able to sum and sort it:
// a plain number as the grid shows numbers ("24.5", "-3", "0.125"), a date, a time or
// both in the user's formats as the grid shows them, or text. Leading zeros ("007"), more
// digits than a spreadsheet keeps (fifteen), "-0", numbers with blanks or signs of their
// own and everything else stay text, so that codes keep their digits.
class SheetCellReader
{
public:
    explicit SheetCellReader(const QLocale &locale);

    // Number format codes: MostDecimals + 1 for numbers (index = decimals shown), then one
    // for each date and time form.
    static constexpr int MostDecimals = 30;
    enum DateForm : std::uint8_t
    {
        ShortDate,
        DateAndTime,
        ShortTime,
        LongTime,
        DateForms
    };
    static constexpr int FormatCount = MostDecimals + 1 + DateForms;

    struct Value
    {
        enum class Kind : std::uint8_t
        {
            Text,
            Number
        };
        Kind kind = Kind::Text;
        // The number, or a date as the spreadsheet counts days: from 30 December 1899,
        // the time of day as the fraction.
        double number = 0;
        // The index of its number format code.
        int format = 0;
    };
    Value read(QStringView text) const;

    // The spreadsheet's number format code of an index: "0", "0.00", "dd.mm.yyyy",
    // "h:mm AM/PM". Empty for a date form the user's format cannot be written as.
    QString formatCode(int format) const;

private:
    bool readNumber(QStringView text, Value &value) const;
    bool readDate(QStringView text, Value &value) const;

    DisplayFormat FShortDate;
    DisplayFormat FShortTime;
    DisplayFormat FLongTime;
    std::array<QString, DateForms> FDateCodes;
};
