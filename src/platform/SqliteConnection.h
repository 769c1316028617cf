#pragma once

#include "SqlConnection.h"
#include "SqliteDialect.h"

#include <QString>

#include <chrono>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// One open SQLite database for the life of the program, with foreign-key enforcement on.
// A thin RAII wrapper over the C API: exact error texts, named BLOB parameters and the
// declared column types are all things a Qt SQL driver would hide.
//
// SQLite is told that the connection is never shared between threads (no mutex of its own
// around every call, which cost a lock per cell read).
class SqliteConnection : public SqlConnection
{
public:
    SqliteConnection() = default;
    ~SqliteConnection() override;

    // The database library's name and version, for the About window.
    static QString libraryVersion();

    // Opens (creating a missing file) and switches foreign keys on. Throws SqlError.
    void open(const QString &path) override;
    void close() override;
    bool isOpen() const override { return m_db != nullptr; }
    QString path() const override { return m_path; }
    const SqlDialect &dialect() const override { return m_dialect; }

    void execute(const QString &sql) override;
    // The statements are told apart as SQLite reads them, so a trigger's body ends nothing
    // either. Rows that statements after them could change are read in full first; the
    // last statement's rows are read as asked for.
    std::unique_ptr<SqlResult> queryStatements(const QString &sql) override;
    void executeSingle(const QString &sql) override;
    void execute(const QString &sql, const SqlBlobParams &blobs) override;
    std::unique_ptr<SqlResult> query(const QString &sql) override;
    // Several users of one file on a share wait for each other's writes.
    void setBusyTimeout(int milliseconds) override;
    qint64 lastInsertRowId() const override;
    int changes() const override;

    bool inTransaction() const override;
    // BEGIN IMMEDIATE takes the write lock at once or waits for it, COMMIT gives it back.
    void beginWrite() override;
    void commitWrite() override;
    void rollbackQuietly() noexcept override;

    // A statement a trigger runs comes to the observer as an SQL comment.
    void setStatementObserver(StatementObserver observer) override;
    // The texts are followed by the file's path.
    void setTexts(const PlatformTexts &texts) override { m_texts = texts; }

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
    SqliteDialect m_dialect;
    StatementObserver m_observer;
    PlatformTexts m_texts = PlatformTexts::english();
    std::chrono::milliseconds m_busyTimeout{5000};
    std::chrono::steady_clock::time_point m_waitStarted;
    std::chrono::steady_clock::time_point m_writeEnded;
    // The last wait for a lock ran out, which is what the failure that follows reports.
    mutable bool m_lockWaitExpired = false;
};
