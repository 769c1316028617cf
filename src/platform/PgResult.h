#pragma once

#include "SqlResult.h"

#include <QStringList>

#include <deque>
#include <vector>

struct pg_result;
class PgConnection;

// The rows of one PostgreSQL query. They are read as the server sends them, one at a time
// (libpq's single-row mode), so that a long fill shows its first rows at once and no second
// copy of every row is held; once another statement must run on the connection first, the
// rest are read in full. The server's column types map onto SQLite's storage kinds:
// integers and booleans (1, 0) as integers, floating-point numbers as reals, a NUMERIC (a
// sum, an average) as an integer when it is whole and a real otherwise, bytea as a blob,
// everything else as text.
class PgResult : public SqlResult
{
public:
    // Rows the connection streams, from the first result it read (a row, or the end).
    PgResult(PgConnection *connection, pg_result *first, const QString &sql);
    // Rows read in full, or none: a statement that returns no rows.
    PgResult(pg_result *all, const QString &sql);
    ~PgResult() override;

    bool isEmpty() const override { return m_empty; }
    bool eof() const override { return m_eof; }
    void next() override;
    int fieldCount() const override { return int(m_names.size()); }
    QString fieldName(int column) const override { return m_names.value(column); }
    QString declaredType(int column) const override;
    QString asText(int column) const override;
    qint64 asInteger(int column) const override;
    Storage storage(int column) const override;
    double asReal(int column) const override;
    QByteArray asBlob(int column) const override;
    const char *rawText(int column, int *length) const override;
    QString sql() const override { return m_sql; }

    // Reads every row still on its way, so that the connection may run another statement.
    void readRest();

    enum class Column
    {
        Integer,
        Boolean,
        Real,
        Numeric,
        Blob,
        Text
    };
    // How a column of a server type is read.
    static Column columnOf(unsigned int typeOid);

private:
    void describe(pg_result *r);
    // The next result of the stream (taken from the rows read ahead, or from the
    // connection); null at the end. Throws SqlError for a failure part way.
    pg_result *nextResult();
    void moveTo(pg_result *r);
    const char *value(int column) const;
    int length(int column) const;
    bool null(int column) const;
    const QByteArray &blob(int column) const;

    PgConnection *m_connection = nullptr; // set while rows are still coming
    std::deque<pg_result *> m_ahead;      // read in full before they were asked for
    pg_result *m_current = nullptr;
    int m_row = 0;
    int m_rows = 0;
    QStringList m_names;
    std::vector<Column> m_columns;
    std::vector<bool> m_ofTable; // the column is a table's column, not an expression
    QString m_sql;
    bool m_eof = true;
    bool m_empty = true;
    // The current row's decoded bytea, for the one column last asked.
    mutable int m_blobColumn = -1;
    mutable QByteArray m_blob;
};
