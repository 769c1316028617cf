#pragma once

#include "SqlResult.h"

#include <memory>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

// The rows of one SQLite statement, stepped as they are read, or read in full at once.
class SqliteResult : public SqlResult
{
public:
    // Takes over the statement and steps to its first row.
    SqliteResult(sqlite3 *db, sqlite3_stmt *stmt);
    // Reads every row of the statement now, into values of its own; the statement stays the
    // caller's and may be finalised at once.
    static std::unique_ptr<SqlResult> readAll(sqlite3 *db, sqlite3_stmt *stmt);
    ~SqliteResult() override;

    bool isEmpty() const override { return m_empty; }
    bool eof() const override { return m_eof; }
    void next() override;
    int fieldCount() const override;
    QString fieldName(int column) const override;
    QString declaredType(int column) const override;
    QString asText(int column) const override;
    qint64 asInteger(int column) const override;
    Storage storage(int column) const override;
    double asReal(int column) const override;
    QByteArray asBlob(int column) const override;
    const char *rawText(int column, int *length) const override;
    QString sql() const override;

private:
    struct Rows;
    SqliteResult(sqlite3 *db, std::unique_ptr<Rows> rows);
    void step();
    // The SQLite type of a value of the current row.
    int type(int column) const;
    // A value of the current row of rows read in full.
    sqlite3_value *value(int column) const;

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    std::unique_ptr<Rows> m_rows; // set instead of m_stmt when the rows were read in full
    bool m_eof = false;
    bool m_empty = false;
};
