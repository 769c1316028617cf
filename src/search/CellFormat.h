#pragma once

#include "SearchQuery.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <QTime>

#include <optional>
#include <utility>
#include <vector>

class Schema;
struct TLang;

// A stored date/time text read straight from the database's UTF-8 bytes, by the rules of
// ReadStoredDateTime: the date, then optionally blanks and a time of day, anything after
// the time ignored. No QDateTime is made: a local date-time costs a time-zone look-up.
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
                                         const QStringList &resultNames,
                                         const QString &mainTable, const Schema &schema);

    // The cell text of a value of column c, given as UTF-8 (null for NULL). The view stays
    // valid until the next call for the same column.
    QStringView format(int column, const char *utf8, int length);

    int columnCount() const { return int(FColumns.size()); }

private:
    struct ColumnState
    {
        Column column;
        // The column's own buffer, reused from cell to cell; never shared, so that filling
        // it again allocates nothing.
        QString scratch;
        // A kept display text the last cell of the column showed.
        QString held;
    };

    QStringView text(ColumnState &state, const char *utf8, int length);
    QString dateText(const QDate &date);
    QString timeText(const QTime &time, QHash<int, QString> &cache, const QString &format);
    void decode(QString &out, const char *utf8, int length);

    std::vector<ColumnState> FColumns;
    QLocale FLocale;
    QString FShortDate;
    QString FShortTime;
    QString FLongTime;
    QString FYes;
    QString FNo;
    QStringDecoder FDecoder;
    QHash<qint64, QString> FDates;
    QHash<int, QString> FShortTimes;
    QHash<int, QString> FLongTimes;
};
