#pragma once

#include <QByteArray>
#include <QString>

// The rows of one query, read forward only: first(), next(), eof(), fieldCount(),
// fieldName(), asText(), asInteger(), isNull(), asBlob(). Each value has one of the five
// storage kinds an SQLite value has; a server's column types map onto them, so that grids,
// edits and reports show the same texts for the same data whichever database holds it.
class SqlResult
{
public:
    virtual ~SqlResult() = default;
    SqlResult(const SqlResult &) = delete;
    SqlResult &operator=(const SqlResult &) = delete;

    virtual bool isEmpty() const = 0;
    virtual bool eof() const = 0;
    virtual void next() = 0;
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int column) const = 0;
    // The column's declared type as written in CREATE TABLE (empty for expressions).
    virtual QString declaredType(int column) const = 0;
    virtual QString asText(int column) const = 0;
    virtual qint64 asInteger(int column) const = 0;
    // How the value is stored, for a loop that reads each value by its kind with one
    // question. Ask before reading the value as text: reading it so may change how SQLite
    // holds it.
    enum class Storage
    {
        Null,
        Integer,
        Real,
        Text,
        Blob
    };
    virtual Storage storage(int column) const = 0;
    bool isNull(int column) const { return storage(column) == Storage::Null; }
    // The value is stored as a BLOB (not text, a number or NULL).
    bool isBlob(int column) const { return storage(column) == Storage::Blob; }
    // The value is stored as a REAL (a text in a REAL column stays text).
    bool isReal(int column) const { return storage(column) == Storage::Real; }
    // The value is stored as an INTEGER; asInteger() then reads it without a text made.
    bool isInteger(int column) const { return storage(column) == Storage::Integer; }
    virtual double asReal(int column) const = 0;
    virtual QByteArray asBlob(int column) const = 0;
    // Raw UTF-8 bytes of a text column without a QString copy, for hot loops.
    virtual const char *rawText(int column, int *length) const = 0;
    int columnIndex(const QString &name) const; // -1 when absent, case-insensitive
    // The text of the statement the rows come from.
    virtual QString sql() const = 0;

protected:
    SqlResult() = default;
};
