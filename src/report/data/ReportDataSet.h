#pragma once

#include "report/data/ReportValue.h"

#include <QString>
#include <QStringList>

#include <vector>

class SqlResult;

namespace report {

// The report's data source: every row of the action's result, held in memory so that the
// engine can read it as often as it needs (a second pass for TotalPages, details, groups).
// Columns are found by name ignoring case. The user's data is only read.
class ReportDataSet
{
public:
    ReportDataSet() = default; // no columns, no rows
    ReportDataSet(QStringList columns, std::vector<std::vector<ReportValue>> rows);
    // Reads the rest of the result (from its current row to the end), keeping each value's
    // SQLite type. The result is not needed afterwards.
    static ReportDataSet fromResult(SqlResult &result);

    // The name templates use for it.
    static QString reportAlias() { return QStringLiteral("Report"); }

    int columnCount() const { return int(FColumns.size()); }
    const QStringList &columnNames() const { return FColumns; }
    int columnIndex(const QString &name) const; // ignoring case; -1 when absent
    qint64 rowCount() const { return qint64(FRows.size()); }
    bool isEmpty() const { return FRows.empty(); }
    // Null for a row or column out of range.
    const ReportValue &value(qint64 row, int column) const;

    // A cursor for the engine's passes: first() starts a pass again.
    void first() { FRow = 0; }
    void next()
    {
        if (FRow < rowCount())
            ++FRow;
    }
    bool eof() const { return FRow >= rowCount(); }
    qint64 recNo() const { return FRow; }
    void setRecNo(qint64 row) { FRow = row; }
    // The current row's value of a column by name; Null at eof or for an unknown name.
    const ReportValue &field(const QString &name) const;
    bool hasField(const QString &name) const { return columnIndex(name) >= 0; }

private:
    QStringList FColumns;
    QStringList FFolded; // the names case-folded, for lookups
    std::vector<std::vector<ReportValue>> FRows;
    qint64 FRow = 0;
};

} // namespace report
