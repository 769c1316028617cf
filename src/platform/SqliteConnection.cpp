#include "SqliteConnection.h"

#include "SqliteResult.h"

#include "EngineError.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

namespace {

QString lastError(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

void bindBlobs(sqlite3 *db, sqlite3_stmt *stmt, const SqlBlobParams &blobs)
{
    for (const auto &[name, bytes] : blobs) {
        QByteArray key = name.toUtf8();
        if (!key.startsWith(':'))
            key.prepend(':');
        const int index = sqlite3_bind_parameter_index(stmt, key.constData());
        if (index == 0)
            continue;
        int rc;
        if (bytes.isNull())
            rc = sqlite3_bind_null(stmt, index);
        else
            rc = sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
        if (rc != SQLITE_OK)
            throw SqlError(lastError(db));
    }
}

// SQLite stops reading a text at a NUL byte and leaves the tail on it, so a statement list
// with one in it would never be used up. Nothing of such a text runs.
QByteArray sqlBytes(const QString &sql)
{
    const qsizetype nul = sql.indexOf(QChar(u'\0'));
    if (nul >= 0)
        throw SqlError(
            QStringLiteral("The SQL text holds a NUL character at position %1").arg(nul + 1));
    return sql.toUtf8();
}

// SQLITE_DONE, or the code of the failure.
int runToEnd(sqlite3_stmt *stmt)
{
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    return rc;
}

bool onlyBlanksAndSemicolons(const char *begin, const char *end)
{
    return std::all_of(begin, end, [](char c) {
        return c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
               c == '\v';
    });
}

// Blanks, ";" and comments only: nothing SQLite would run. An unclosed block comment counts
// as something, so that whatever it hides is handed to SQLite rather than taken as read.
bool nothingToRun(const char *p, const char *end)
{
    while (p < end) {
        if (onlyBlanksAndSemicolons(p, p + 1)) {
            ++p;
        } else if (*p == '-' && p + 1 < end && p[1] == '-') {
            p = std::find(p, end, '\n');
        } else if (*p == '/' && p + 1 < end && p[1] == '*') {
            static const char close[] = "*/";
            const char *at = std::search(p + 2, end, close, close + 2);
            if (at == end)
                return false;
            p = at + 2;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

// Preparing reads the schema, so it can meet another user's lock (or a vanished file) as a
// statement's run can, and reports it the same way.
class SqliteConnection::Statement
{
public:
    Statement(const SqliteConnection &connection, const char *&tail, const char *end)
    {
        const int rc = sqlite3_prepare_v2(connection.m_db, tail, int(end - tail), &m_stmt, &tail);
        if (rc != SQLITE_OK)
            connection.failStatement();
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return m_stmt; }
    sqlite3_stmt *release()
    {
        sqlite3_stmt *s = m_stmt;
        m_stmt = nullptr;
        return s;
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

SqliteConnection::~SqliteConnection()
{
    close();
}

void SqliteConnection::open(const QString &path)
{
    close();
    // SQLite counts every allocation under a mutex of its own, for statistics the engine
    // never reads. This can only be switched off before SQLite starts; once it has
    // started (another connection came first) the call is refused and nothing changes.
    static const int noMemoryStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(noMemoryStatistics);
    sqlite3 *db = nullptr;
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? lastError(db) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw SqlError(message);
    }
    m_db = db;
    m_path = path;
    sqlite3_extended_result_codes(m_db, 0);
    setStatementObserver(m_observer);
    // Before the first statement: every statement on the file may have to wait its turn.
    sqlite3_busy_handler(m_db, &SqliteConnection::waitForLock, this);
    try {
        // This is the first statement on the file, so it is also what finds out that a
        // file is not a database at all ("file is not a database").
        execute(QStringLiteral("PRAGMA foreign_keys=ON;"));
        execute(QStringLiteral("SELECT count(*) FROM sqlite_master;"));
    } catch (...) {
        close();
        throw;
    }
}

void SqliteConnection::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool SqliteConnection::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

void SqliteConnection::beginWrite()
{
    // A program that saves again at once would take the lock back before those waiting for
    // it look again, and keep it for run after run. It waits long enough first for everyone
    // who has waited a while (and so looks every 100 microseconds at most) to look once.
    const auto again = m_writeEnded + std::chrono::microseconds(300);
    if (std::chrono::steady_clock::now() < again)
        std::this_thread::sleep_until(again);
    execute(QStringLiteral("BEGIN IMMEDIATE"));
}

void SqliteConnection::commitWrite()
{
    execute(QStringLiteral("COMMIT"));
    m_writeEnded = std::chrono::steady_clock::now();
}

void SqliteConnection::rollbackQuietly() noexcept
{
    if (!inTransaction())
        return;
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_writeEnded = std::chrono::steady_clock::now();
}

void SqliteConnection::setStatementObserver(StatementObserver observer)
{
    m_observer = std::move(observer);
    if (!m_db)
        return;
    if (!m_observer) {
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
        return;
    }
    const auto traced = [](unsigned type, void *context, void *, void *text) -> int {
        if (type == SQLITE_TRACE_STMT)
            static_cast<SqliteConnection *>(context)->m_observer(
                QString::fromUtf8(static_cast<const char *>(text)));
        return 0;
    };
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, traced, this);
}

void SqliteConnection::setBusyTimeout(int milliseconds)
{
    m_busyTimeout = std::chrono::milliseconds(std::max(milliseconds, 0));
}

int SqliteConnection::waitForLock(void *connection, int attempt)
{
    // SQLite's own busy timeout sleeps longer after each failed try, up to 100 ms at a time.
    // A user who has waited a while then looks less often than one who has just come, and
    // loses the lock to newcomers again and again: with several users saving at once, some
    // waited past the timeout although the file was free most of the time. Here it is the
    // other way round: the pauses, of random length so that no two users keep step, shrink
    // from 1.5 to 3 ms at first to 50 to 100 microseconds after 0.3 s, so the lock goes to
    // those who have waited longest, nearly in turn.
    using namespace std::chrono;
    auto *self = static_cast<SqliteConnection *>(connection);
    const auto now = steady_clock::now();
    if (attempt == 0) {
        self->m_waitStarted = now;
        self->m_lockWaitExpired = false;
    }
    const auto waited = now - self->m_waitStarted;
    const auto left = self->m_busyTimeout - waited;
    if (left <= steady_clock::duration::zero()) {
        self->m_lockWaitExpired = true;
        return 0;
    }
    const qint64 waitedMicroseconds = duration_cast<microseconds>(waited).count();
    const qint64 longest = std::max<qint64>(100, 3000 - waitedMicroseconds / 100);
    const steady_clock::duration pause =
        microseconds(QRandomGenerator::global()->bounded(longest / 2, longest + 1));
    std::this_thread::sleep_for(std::min(pause, left));
    return 1;
}

void SqliteConnection::fail(int rc) const
{
    throw SqlError(m_db ? lastError(m_db) : QString::fromUtf8(sqlite3_errstr(rc)));
}

void SqliteConnection::execute(const QString &sql)
{
    runStatements(sql, false);
}

std::unique_ptr<SqlResult> SqliteConnection::queryStatements(const QString &sql)
{
    return runStatements(sql, true);
}

std::unique_ptr<SqlResult> SqliteConnection::runStatements(const QString &sql, bool answerRows)
{
    if (!m_db)
        fail(SQLITE_MISUSE);
    const QByteArray text = sqlBytes(sql);
    const char *tail = text.constData();
    const char *end = tail + text.size();
    // The answer so far: the rows of the last statement that had any, or, while none has,
    // the empty result of the last statement run.
    std::unique_ptr<SqlResult> answer;
    bool answerHasRows = false;
    while (tail < end) {
        const char *start = tail;
        Statement stmt(*this, tail, end);
        if (tail <= start)
            throw SqlError(QStringLiteral("SQLite read nothing of the SQL text at byte %1")
                               .arg(start - text.constData() + 1));
        if (!stmt.get())
            continue; // blanks or a comment between statements
        if (answerRows) {
            const bool hasRows = sqlite3_column_count(stmt.get()) > 0;
            // The last statement's rows are read as the caller asks for them; rows that a
            // later statement could change are read in full before it runs.
            if ((hasRows || !answerHasRows) && nothingToRun(tail, end))
                return openResult(stmt.release());
            if (hasRows || !answerHasRows) {
                answer = readRows(stmt.get());
                answerHasRows = hasRows;
                continue;
            }
        }
        if (runToEnd(stmt.get()) != SQLITE_DONE)
            failStatement();
    }
    if (answerRows && !answer)
        throw SqlError(QStringLiteral("not an SQL statement"));
    return answer;
}

void SqliteConnection::executeSingle(const QString &sql)
{
    if (!m_db)
        fail(SQLITE_MISUSE);
    const QByteArray text = sqlBytes(sql);
    const char *tail = text.constData();
    const char *end = tail + text.size();
    Statement stmt(*this, tail, end);
    if (!stmt.get())
        throw SqlError(QStringLiteral("not an SQL statement"));
    if (!onlyBlanksAndSemicolons(tail, end))
        throw SqlError(QStringLiteral("The SQL text goes on after its statement: %1")
                           .arg(QString::fromUtf8(tail, end - tail).trimmed()));
    if (runToEnd(stmt.get()) != SQLITE_DONE)
        failStatement();
}

void SqliteConnection::execute(const QString &sql, const SqlBlobParams &blobs)
{
    if (!m_db)
        fail(SQLITE_MISUSE);
    const QByteArray text = sqlBytes(sql);
    const char *tail = text.constData();
    Statement stmt(*this, tail, tail + text.size());
    if (!stmt.get())
        return;
    bindBlobs(m_db, stmt.get(), blobs);
    if (runToEnd(stmt.get()) != SQLITE_DONE)
        failStatement();
}

std::unique_ptr<SqlResult> SqliteConnection::query(const QString &sql)
{
    if (!m_db)
        fail(SQLITE_MISUSE);
    const QByteArray text = sqlBytes(sql);
    const char *tail = text.constData();
    const char *end = tail + text.size();
    Statement stmt(*this, tail, end);
    if (!stmt.get())
        throw SqlError(QStringLiteral("not an SQL statement"));
    if (!nothingToRun(tail, end))
        throw SqlError(QStringLiteral("The SQL text goes on after its statement: %1")
                           .arg(QString::fromUtf8(tail, end - tail).trimmed()));
    return openResult(stmt.release());
}

std::unique_ptr<SqlResult> SqliteConnection::openResult(sqlite3_stmt *prepared)
{
    try {
        return std::make_unique<SqliteResult>(m_db, prepared);
    } catch (const SqlError &) {
        // Only the first step takes a lock; the rows after it are read under the same one.
        failStatement();
    }
}

std::unique_ptr<SqlResult> SqliteConnection::readRows(sqlite3_stmt *stmt)
{
    try {
        return SqliteResult::readAll(m_db, stmt);
    } catch (const SqlError &) {
        // A step that failed, as for a result read row by row.
        failStatement();
    }
}

bool SqliteConnection::databaseFileGone() const
{
    // Only failures a vanished file causes: writing to an unlinked file is refused as
    // read-only, and a journal cannot be made in a folder that is gone.
    const int code = sqlite3_extended_errcode(m_db);
    if (code == SQLITE_READONLY_DBMOVED)
        return true;
    const int primary = code & 0xff;
    if (primary != SQLITE_READONLY && primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN)
        return false;
    const char *file = sqlite3_db_filename(m_db, "main");
    return file && *file && !QFileInfo::exists(QString::fromUtf8(file));
}

void SqliteConnection::throwNamingTheFile(const QString &text) const
{
    throw SqlError(text + u'\n' + QDir::toNativeSeparators(m_path));
}

void SqliteConnection::failStatement() const
{
    if (databaseFileGone())
        throwNamingTheFile(m_texts.databaseNotFound);
    const bool waitExpired = std::exchange(m_lockWaitExpired, false);
    switch (sqlite3_extended_errcode(m_db) & 0xff) {
    case SQLITE_BUSY:
        // Only a wait that ran out: SQLite also answers "busy" at once where waiting could
        // never end, and there its own text says more.
        if (waitExpired)
            throwNamingTheFile(m_texts.databaseLocked.arg(m_busyTimeout.count() / 1000.0));
        break;
    case SQLITE_READONLY:
        // The file itself, its folder (no journal can be made beside it) or its disk.
        throwNamingTheFile(m_texts.databaseReadOnly);
    default:
        break;
    }
    throw SqlError(lastError(m_db));
}

qint64 SqliteConnection::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int SqliteConnection::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

QString SqliteConnection::libraryVersion()
{
    return QStringLiteral("SQLite ") + QString::fromLatin1(sqlite3_libversion());
}
