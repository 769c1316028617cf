#pragma once

#include "PlatformTexts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

class SqlResult;

// Named BLOB parameters of one statement: ":photo" -> bytes. A null QByteArray binds NULL.
using SqlBlobParams = std::map<QString, QByteArray>;

// One open SQLite database for the life of the program, with foreign-key enforcement on.
// A thin RAII wrapper over the C API: exact error texts, named BLOB parameters and the
// declared column types are all things a Qt SQL driver would hide. Nothing outside this
// pair of files talks to SQLite itself, so another database could stand behind it.
//
// A connection belongs to the thread that opened it and is never shared: SQLite is told so
// (no mutex of its own around every call, which cost a lock per cell read).
class SqlConnection
{
public:
    SqlConnection() = default;
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    // The database library's name and version, for the About window.
    static QString libraryVersion();

    // Opens (creating a missing file) and switches foreign keys on. Throws SqlError.
    void open(const QString &path);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString &path() const { return m_path; }

    // Runs every statement of sql in order, discarding rows.
    void execute(const QString &sql);
    // Runs every statement of a text the project's designer wrote, in order, and hands back
    // the rows of the last one that returns rows (the text's other rows are read and let
    // go); with none that does, an empty result without columns. The statements are told
    // apart as SQLite reads them, so a ";" in a literal, a quoted name, a comment or a
    // trigger's body ends nothing, and each is prepared only once those before it have run
    // (a later one may use a table an earlier one made). Rows that statements after them
    // could change are read in full first; the last statement's rows are read as asked for.
    std::unique_ptr<SqlResult> queryStatements(const QString &sql);
    // Runs exactly one statement: text after it other than blanks and ";" is an error, so
    // a text put together from outside pieces cannot carry a statement of its own.
    void executeSingle(const QString &sql);
    // Runs one statement with named BLOB parameters (":name" in the text).
    void execute(const QString &sql, const SqlBlobParams &blobs);
    // Runs one query and hands back its rows; the result is positioned on the first row.
    // Text after the statement other than blanks, ";" and comments is an error: the
    // engine's own statements are one each, and nothing of a text may be left unrun unseen.
    std::unique_ptr<SqlResult> query(const QString &sql);
    // How long a statement waits for a lock another user of the file holds (5 seconds
    // unless set): several users of one file on a share wait for each other's writes.
    void setBusyTimeout(int milliseconds);
    qint64 lastInsertRowId() const;
    // Rows the last INSERT, UPDATE or DELETE changed.
    int changes() const;

    // Whether a transaction is open (BEGIN without its COMMIT or ROLLBACK yet).
    bool inTransaction() const;
    // A write transaction (SqlTransaction): BEGIN IMMEDIATE takes the write lock at once or
    // waits for it, COMMIT gives it back; a failed commit leaves the transaction open.
    void beginWrite();
    void commitWrite();
    // Rolls back the open transaction, if any; a failure is ignored, as a destructor must.
    void rollbackQuietly() noexcept;

    // Every statement, as its run starts, goes to the observer (its text as written; a
    // statement a trigger runs comes as an SQL comment). An empty observer stops it.
    using StatementObserver = std::function<void(const QString &sql)>;
    void setStatementObserver(StatementObserver observer);

    // What a failed statement reports, in the words of `texts` (English unless set).
    void setTexts(const PlatformTexts &texts) { m_texts = texts; }

private:
    // Every statement of sql in order; with answerRows, the answer of queryStatements().
    std::unique_ptr<SqlResult> runStatements(const QString &sql, bool answerRows);
    // The rows of a prepared statement, which the result takes over.
    std::unique_ptr<SqlResult> openResult(sqlite3_stmt *prepared);
    // Every row of a prepared statement, read now; the statement stays the caller's.
    std::unique_ptr<SqlResult> readRows(sqlite3_stmt *stmt);
    class Statement;
    // SQLite's busy handler: short pauses until the lock is free or the timeout has passed.
    static int waitForLock(void *connection, int attempt);
    [[noreturn]] void fail(int rc) const;
    // Throws for the statement that just failed on this connection.
    [[noreturn]] void failStatement() const;
    bool databaseFileGone() const;
    [[noreturn]] void throwNamingTheFile(const QString &text) const;

    sqlite3 *m_db = nullptr;
    QString m_path;
    StatementObserver m_observer;
    PlatformTexts m_texts = PlatformTexts::english();
    std::chrono::milliseconds m_busyTimeout{5000};
    std::chrono::steady_clock::time_point m_waitStarted;
    std::chrono::steady_clock::time_point m_writeEnded;
    // The last wait for a lock ran out, which is what the failure that follows reports.
    mutable bool m_lockWaitExpired = false;
};

// The rows of one query, read forward only: first(), next(), eof(), fieldCount(),
// fieldName(), asText(), asInteger(), isNull(), asBlob().
class SqlResult
{
public:
    // Takes over the statement and steps to its first row.
    SqlResult(sqlite3 *db, sqlite3_stmt *stmt);
    // Reads every row of the statement now, into values of its own; the statement stays the
    // caller's and may be finalised at once.
    static std::unique_ptr<SqlResult> readAll(sqlite3 *db, sqlite3_stmt *stmt);
    ~SqlResult();
    SqlResult(const SqlResult &) = delete;
    SqlResult &operator=(const SqlResult &) = delete;

    bool isEmpty() const { return m_empty; }
    bool eof() const { return m_eof; }
    void next();
    int fieldCount() const;
    QString fieldName(int column) const;
    // The column's declared type as written in CREATE TABLE (empty for expressions).
    QString declaredType(int column) const;
    QString asText(int column) const;
    qint64 asInteger(int column) const;
    bool isNull(int column) const;
    // The value is stored as a BLOB (not text, a number or NULL).
    bool isBlob(int column) const;
    // The value is stored as a REAL (a text in a REAL column stays text). Ask before
    // reading the value as text: reading it so may change how SQLite holds it.
    bool isReal(int column) const;
    // The value is stored as an INTEGER; asInteger() then reads it without a text made.
    bool isInteger(int column) const;
    // How the value is stored, for a loop that reads each value by its kind with one
    // question; ask before reading the value as text, as for isReal().
    enum class Storage
    {
        Null,
        Integer,
        Real,
        Text,
        Blob
    };
    Storage storage(int column) const;
    double asReal(int column) const;
    QByteArray asBlob(int column) const;
    // Raw UTF-8 bytes of a text column without a QString copy, for hot loops.
    const char *rawText(int column, int *length) const;
    int columnIndex(const QString &name) const; // -1 when absent, case-insensitive
    // The text of the statement the rows come from.
    QString sql() const;

private:
    struct Rows;
    SqlResult(sqlite3 *db, std::unique_ptr<Rows> rows);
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
