#pragma once

#include "PostgresDialect.h"
#include "SqlConnection.h"
#include "SqlNames.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct pg_conn;
struct pg_result;
class PgResult;

// A database on a PostgreSQL server, through libpq, for offices that outgrow one shared
// file. open() takes a libpq connection URI (postgresql://clerk@db.office.lan:5432/trade);
// a password comes from libpq's own places (~/.pgpass, a service file, PGPASSWORD) or from
// setPassword(), which keeps it in memory for this session only.
//
// Each statement of a text runs on its own, as SQLite runs them, in its own transaction
// unless a write transaction is open. A lost connection is made again before the next
// statement that runs outside a transaction.
class PgConnection : public SqlConnection
{
public:
    PgConnection();
    ~PgConnection() override;

    // The client library's name and version, for the About window.
    static QString libraryVersion();

    // Connects. Throws SqlError naming the server and saying what it answered; after a
    // refusal for want of a password, passwordNeeded() is true.
    void open(const QString &uri) override;
    void close() override;
    bool isOpen() const override { return m_conn != nullptr; }
    QString path() const override { return m_uri; }
    const SqlDialect &dialect() const override { return m_dialect; }
    // The password for the next open(), as the user typed it. It is never written, shown or
    // passed on anywhere but to the server.
    void setPassword(const QString &password);
    // The last open() was refused because the server wants a password and none (or a wrong
    // one) was given.
    bool passwordNeeded() const { return m_passwordNeeded; }
    // The server as a message names it: its host (or socket folder), port and database.
    QString serverName() const { return m_serverName; }
    // The server's version ("15.18"), once connected.
    QString serverVersion() const;

    void execute(const QString &sql) override;
    std::unique_ptr<SqlResult> queryStatements(const QString &sql) override;
    void executeSingle(const QString &sql) override;
    // ":name" parameters are sent to the server as bytea parameters of their own.
    void execute(const QString &sql, const SqlBlobParams &blobs) override;
    std::unique_ptr<SqlResult> query(const QString &sql) override;
    // A statement waits this long for a row or table another user has locked.
    void setBusyTimeout(int milliseconds) override;
    // The id the last INSERT ... RETURNING id handed back.
    qint64 lastInsertRowId() const override { return m_lastInsertId; }
    int changes() const override { return m_changes; }

    bool inTransaction() const override;
    void beginWrite() override;
    void commitWrite() override;
    void rollbackQuietly() noexcept override;

    void setStatementObserver(StatementObserver observer) override;
    void setTexts(const PlatformTexts &texts) override { m_texts = texts; }

    // The database's tables and columns, read from its catalogue when first asked for and
    // again after a statement that may have changed them.
    const SqlNames &names();

private:
    friend class PgResult;
    // For a result that streams its rows: the next row, or null at the end.
    pg_result *nextRow(PgResult *result);
    // A result that goes before its rows have all come: the server is told to stop.
    void abandonRows(PgResult *result) noexcept;

    struct Parameters;
    // Runs one statement; with rows, a result that streams them (or holds none). A
    // statement that returns no rows gives a result without columns.
    std::unique_ptr<PgResult> run(const QString &sql, const Parameters *parameters,
                                  const QString &shownSql);
    // Before a statement: the rows a result still streams are read, a lost connection is
    // made again.
    void prepareToRun();
    void applySessionSettings();
    [[noreturn]] void failConnection(const QString &what) const;
    [[noreturn]] void failResult(pg_result *r) const;
    void checkSingle(const QString &sql, QString *statement) const;
    void readNames();

    pg_conn *m_conn = nullptr;
    QString m_uri;
    QString m_serverName;
    QByteArray m_password;
    bool m_passwordNeeded = false;
    PgResult *m_streaming = nullptr;
    // A write transaction is open (beginWrite() without its end yet).
    bool m_inWrite = false;
    StatementObserver m_observer;
    PlatformTexts m_texts = PlatformTexts::english();
    int m_busyTimeout = 5000;
    qint64 m_lastInsertId = 0;
    int m_changes = 0;
    SqlNames m_names;
    bool m_namesRead = false;
    PostgresDialect m_dialect;
};
