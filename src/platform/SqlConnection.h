#pragma once

#include "PlatformTexts.h"
#include "SqlResult.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class SqlDialect;

// Named BLOB parameters of one statement: ":photo" -> bytes. A null QByteArray binds NULL.
using SqlBlobParams = std::map<QString, QByteArray>;

// The one database connection of a project, for the life of the program: statements,
// queries, named BLOB parameters, write transactions. SqliteConnection stands behind it for
// a database file, PgConnection for a PostgreSQL server; nothing outside the implementations
// calls a database library.
//
// A connection belongs to the thread that opened it and is never shared.
class SqlConnection
{
public:
    virtual ~SqlConnection() = default;
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    // Opens the database at location (for SQLite a file, created when missing). Throws
    // SqlError.
    virtual void open(const QString &location) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Where the database is, as open() was given it.
    virtual QString path() const = 0;
    // How this database's statements are written.
    virtual const SqlDialect &dialect() const = 0;

    // Runs every statement of sql in order, discarding rows.
    virtual void execute(const QString &sql) = 0;
    // Runs every statement of a text the project's designer wrote, in order, and hands back
    // the rows of the last one that returns rows (the text's other rows are read and let
    // go); with none that does, an empty result without columns. A ";" in a literal, a
    // quoted name or a comment ends nothing, and each statement runs only once those before
    // it have run (a later one may use a table an earlier one made).
    virtual std::unique_ptr<SqlResult> queryStatements(const QString &sql) = 0;
    // Runs exactly one statement: text after it other than blanks and ";" is an error, so
    // a text put together from outside pieces cannot carry a statement of its own.
    virtual void executeSingle(const QString &sql) = 0;
    // Runs one statement with named BLOB parameters (":name" in the text).
    virtual void execute(const QString &sql, const SqlBlobParams &blobs) = 0;
    // Runs one query and hands back its rows; the result is positioned on the first row.
    // Text after the statement other than blanks, ";" and comments is an error: the
    // engine's own statements are one each, and nothing of a text may be left unrun unseen.
    virtual std::unique_ptr<SqlResult> query(const QString &sql) = 0;
    // How long a statement waits for a lock another user holds (5 seconds unless set).
    virtual void setBusyTimeout(int milliseconds) = 0;
    // The id of the row the last INSERT made.
    virtual qint64 lastInsertRowId() const = 0;
    // Rows the last INSERT, UPDATE or DELETE changed.
    virtual int changes() const = 0;

    // Whether a transaction is open (BEGIN without its COMMIT or ROLLBACK yet).
    virtual bool inTransaction() const = 0;
    // A write transaction (SqlTransaction): what is read inside it (the next counter
    // number) cannot be taken by another user before commitWrite(); a failed commit leaves
    // the transaction open.
    virtual void beginWrite() = 0;
    virtual void commitWrite() = 0;
    // Rolls back the open transaction, if any; a failure is ignored, as a destructor must.
    virtual void rollbackQuietly() noexcept = 0;

    // Every statement, as its run starts, goes to the observer (its text as the database
    // reads it). An empty observer stops it.
    using StatementObserver = std::function<void(const QString &sql)>;
    virtual void setStatementObserver(StatementObserver observer) = 0;

    // What a failed statement reports, in the words of `texts` (English unless set): where
    // the database's own text would not tell the user what happened, and a server that
    // cannot be reached.
    virtual void setTexts(const PlatformTexts &texts) = 0;

protected:
    SqlConnection() = default;
};
