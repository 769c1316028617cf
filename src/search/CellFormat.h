#pragma once

#include "DisplayFormat.h"
#include "SearchQuery.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>
#include <utility>
#include <vector>

class Schema;
struct TLang;

// A stored date/time text read straight from the database's UTF-8 bytes, as a fill reads
// its cells (ReadDateTimeFields). No QDateTime is made: a local date-time costs a
// time-zone look-up.
std::optional<std::pair<QDate, QTime>> ReadStoredDateTimeUtf8(const char *text, int length);

// Turns the column texts of a search result into the grid's cell texts, by the type of
// each column: dates and times in the user's regional formats, Booleans as Yes or No in
// the interface language, other text through the capitalisation of non-Latin values.
//
// Everything a cell needs that does not depend on the cell (formats, the exemptions, the
// texts of Yes and No) is worked out once, when the formatter is made for a fill. Dates
// and times repeat from row to row, so their display texts are kept once made.
class CellFormat
{
public:
    struct Column
    {
        SearchColumn::Type type = SearchColumn::Type::Text;
        // Exempt from the non-Latin capitalisation (settings.ini).
        bool keepCase = false;
    };

    CellFormat(std::vector<Column> columns, const QLocale &locale, const TLang &lang);

    // For a result: column c takes its type from search column c (plain text beyond them)
    // and its exemption from mainTable "." the result's name of field c.
    static std::vector<Column> columnsOf(const std::vector<SearchColumn> &columns,
                                         const QStringList &resultNames, const QString &mainTable,
                                         const Schema &schema);

    // The cell text of a value of column c, given as UTF-8 (null for NULL). The view stays
    // valid until the next call for the same column.
    QStringView format(int column, const char *utf8, int length);
    // The same for a value SQLite holds as a REAL: its text is RealText(value) ("70", not
    // SQLite's "70.0"), then formatted by the column's type as any other text.
    QStringView formatReal(int column, double value);
    // The same for a value SQLite holds as an INTEGER, whose text is its decimal digits:
    // read without SQLite making that text.
    QStringView formatInteger(int column, qint64 value);

    int columnCount() const { return int(FColumns.size()); }

private:
    // Display texts already made, by a key of the value's parts. Direct-mapped: a lookup is
    // an index and one comparison, and a column of ever new values costs a bounded table.
    class TextCache
    {
    public:
        struct Entry
        {
            quint32 key = ~0u;
            // A date that is none (30 February) is remembered too, without a text.
            bool valid = false;
            QString text;
        };

        TextCache();
        const Entry *find(quint32 key) const;
        const Entry &insert(quint32 key, bool valid, QString text);

    private:
        std::vector<Entry> FEntries;
    };

    struct ColumnState
    {
        Column column;
        // The column's own room for the cell being made; it only ever grows, so that making
        // a cell allocates nothing.
        std::vector<char16_t> buffer;
        // A cell that had to become a QString (non-Latin text).
        QString held;
        // Display texts of the column's dates and times. Each column keeps its own, so
        // that the view of one cell stays valid while the other cells of its row are made.
        TextCache dates;
        TextCache times;
    };

    QStringView text(ColumnState &state, const char *utf8, int length);
    // Null when the parts are no date.
    const QString *dateText(TextCache &cache, int year, int month, int day, quint32 key);
    const QString &timeText(TextCache &cache, int hour, int minute, int second, quint32 key,
                            const DisplayFormat &format);
    static char16_t *room(ColumnState &state, qsizetype length);

    std::vector<ColumnState> FColumns;
    QLocale FLocale;
    DisplayFormat FShortDate;
    DisplayFormat FShortTime;
    DisplayFormat FLongTime;
    QString FYes;
    QString FNo;
};
