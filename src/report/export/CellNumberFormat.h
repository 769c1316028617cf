#pragma once

#include "report/pages/PreparedPages.h"

#include <QString>

#include <vector>

// How a spreadsheet cell shows its number or date, said once for both spreadsheet formats:
// the xlsx writer turns it into a format code, the ODS writer into a data style. It is
// read from the display format the memo printed with and kept only where it shows the
// same text the report printed; anything else goes into the cell as that text.
namespace report {

struct DatePart
{
    enum class Kind : quint8
    {
        Text, // `text` as it stands
        Day,
        DayName,
        Month,
        MonthName,
        Year,
        Hour,
        Minute,
        Second
    };
    Kind kind = Kind::Text;
    bool isLong = false; // two digits, a four-digit year, a whole name
    QString text;
    bool operator==(const DatePart &) const = default;
};

struct CellNumberFormat
{
    enum class Kind : quint8
    {
        General, // the spreadsheet's own way with numbers
        Number,
        Date
    };
    Kind kind = Kind::General;
    // Number: prefix, the digits, suffix.
    QString prefix, suffix;
    int integerDigits = 1;    // at least this many, with leading zeros
    bool grouping = false;    // thousands separated
    int decimals = 0;         // always this many
    int exponentDigits = 0;   // 0: no exponent
    bool exponentSign = true; // "E+" (sign always) rather than "E-" (only when negative)
    // Date: the parts in order, and "ru" where names are Russian.
    std::vector<DatePart> date;
    QString language;
    bool operator==(const CellNumberFormat &) const = default;
};

size_t qHash(const CellNumberFormat &format, size_t seed = 0);

// What a text object puts into its cell.
struct SheetValue
{
    CellValue kind = CellValue::Text;
    double number = 0;
    QString text; // the text as printed (a Text cell's content)
    CellNumberFormat format;
};

// The cell content of a Text object: its number or date with a format that shows the
// printed text, or the printed text itself.
SheetValue sheetValue(const PreparedReport &report, const PreparedPage &page,
                      const PageObject &object);

// The format as an Excel number format code ("0.00", "#,##0", "dd.mm.yyyy").
QString excelFormatCode(const CellNumberFormat &format);

// Days from 30 December 1899 as the date and time they name (no time zone).
QDateTime delphiDateTime(double days);

} // namespace report
