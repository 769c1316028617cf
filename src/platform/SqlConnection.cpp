#include "SqlConnection.h"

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
        // Parameter indexes start at 1, and 0 means the statement has no such name. Such a blob is
        // skipped, while a parameter that gets no blob stays NULL.
        if (index == 0)
            continue;
        int rc;
        // A null QByteArray is stored as NULL, an empty one as a blob of length 0.
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so they need not outlive this call.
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
class SqlConnection::Statement
{
public:
    Statement(const SqlConnection &connection, const char *&tail, const char *end)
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

SqlConnection::~SqlConnection()
{
    close();
}

void SqlConnection::open(const QString &path)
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
    sqlite3_busy_handler(m_db, &SqlConnection::waitForLock, this);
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

void SqlConnection::close()
{
    if (m_db) {
        // The v2 call accepts statements that are not finalized yet: the handle lives on until the
        // last SqlResult using it is destroyed.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool SqlConnection::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

void SqlConnection::beginWrite()
{
    // A program that saves again at once would take the lock back before those waiting for
    // it look again, and keep it for run after run. It waits long enough first for everyone
    // who has waited a while (and so looks every 100 microseconds at most) to look once.
    const auto again = m_writeEnded + std::chrono::microseconds(300);
    if (std::chrono::steady_clock::now() < again)
        std::this_thread::sleep_until(again);
    execute(QStringLiteral("BEGIN IMMEDIATE"));
}

void SqlConnection::commitWrite()
{
    execute(QStringLiteral("COMMIT"));
    m_writeEnded = std::chrono::steady_clock::now();
}

void SqlConnection::rollbackQuietly() noexcept
{
    if (!inTransaction())
        return;
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_writeEnded = std::chrono::steady_clock::now();
}

void SqlConnection::setStatementObserver(StatementObserver observer)
{
    m_observer = std::move(observer);
    if (!m_db)
        return;
    if (!m_observer) {
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
        return;
    }
    // Without captures the lambda converts to the C callback SQLite wants, and the object comes in
    // as context. The connection must therefore stay at its address while it is traced. The text
    // has its parameter names, not the bound values.
    const auto traced = [](unsigned type, void *context, void *, void *text) -> int {
        if (type == SQLITE_TRACE_STMT)
            static_cast<SqlConnection *>(context)->m_observer(
                QString::fromUtf8(static_cast<const char *>(text)));
        return 0;
    };
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, traced, this);
}

void SqlConnection::setBusyTimeout(int milliseconds)
{
    m_busyTimeout = std::chrono::milliseconds(std::max(milliseconds, 0));
}

int SqlConnection::waitForLock(void *connection, int attempt)
{
    // SQLite's own busy timeout sleeps longer after each failed try, up to 100 ms at a time.
    // A user who has waited a while then looks less often than one who has just come, and
    // loses the lock to newcomers again and again: with several users saving at once, some
    // waited past the timeout although the file was free most of the time. Here it is the
    // other way round: the pauses, of random length so that no two users keep step, shrink
    // from 1.5 to 3 ms at first to 50 to 100 microseconds after 0.3 s, so the lock goes to
    // those who have waited longest, nearly in turn.
    using namespace std::chrono;
    auto *self = static_cast<SqlConnection *>(connection);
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

void SqlConnection::fail(int rc) const
{
    throw SqlError(m_db ? lastError(m_db) : QString::fromUtf8(sqlite3_errstr(rc)));
}

void SqlConnection::execute(const QString &sql)
{
    runStatements(sql, false);
}

std::unique_ptr<SqlResult> SqlConnection::queryStatements(const QString &sql)
{
    return runStatements(sql, true);
}

std::unique_ptr<SqlResult> SqlConnection::runStatements(const QString &sql, bool answerRows)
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

void SqlConnection::executeSingle(const QString &sql)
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

void SqlConnection::execute(const QString &sql, const SqlBlobParams &blobs)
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

std::unique_ptr<SqlResult> SqlConnection::query(const QString &sql)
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

std::unique_ptr<SqlResult> SqlConnection::openResult(sqlite3_stmt *prepared)
{
    try {
        return std::make_unique<SqlResult>(m_db, prepared);
    } catch (const SqlError &) {
        // Only the first step takes a lock; the rows after it are read under the same one.
        failStatement();
    }
}

std::unique_ptr<SqlResult> SqlConnection::readRows(sqlite3_stmt *stmt)
{
    try {
        return SqlResult::readAll(m_db, stmt);
    } catch (const SqlError &) {
        // A step that failed, as for a result read row by row.
        failStatement();
    }
}

bool SqlConnection::databaseFileGone() const
{
    // Only failures a vanished file causes: writing to an unlinked file is refused as
    // read-only, and a journal cannot be made in a folder that is gone.
    const int code = sqlite3_extended_errcode(m_db);
    if (code == SQLITE_READONLY_DBMOVED)
        return true;
    // The low byte of an extended code is its primary code: 266 (SQLITE_IOERR_READ) & 0xff is 10,
    // SQLITE_IOERR.
    const int primary = code & 0xff;
    if (primary != SQLITE_READONLY && primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN)
        return false;
    // An in-memory database has an empty file name and never counts as gone.
    const char *file = sqlite3_db_filename(m_db, "main");
    return file && *file && !QFileInfo::exists(QString::fromUtf8(file));
}

void SqlConnection::throwNamingTheFile(const QString &text) const
{
    throw SqlError(text + u'\n' + QDir::toNativeSeparators(m_path));
}

void SqlConnection::failStatement() const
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

qint64 SqlConnection::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int SqlConnection::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

// Rows read in full: each value copied out of the statement, row after row.
struct SqlResult::Rows
{
    QStringList names;
    QStringList types;
    QString sql;
    int columns = 0;
    std::vector<sqlite3_value *> values;
    std::size_t row = 0;

    Rows() = default;
    Rows(const Rows &) = delete;
    Rows &operator=(const Rows &) = delete;
    ~Rows()
    {
        for (sqlite3_value *v : values)
            sqlite3_value_free(v);
    }
    std::size_t count() const { return columns ? values.size() / std::size_t(columns) : 0; }
};

SqlResult::SqlResult(sqlite3 *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt)
{
    // A constructor that throws gets no destructor call, so the statement is finalized here. On
    // success the first row is already current: callers read first and call next() afterwards.
    try {
        step();
    } catch (...) {
        sqlite3_finalize(m_stmt);
        throw;
    }
    m_empty = m_eof;
}

SqlResult::SqlResult(sqlite3 *db, std::unique_ptr<Rows> rows) : m_db(db), m_rows(std::move(rows))
{
    m_eof = m_rows->count() == 0;
    m_empty = m_eof;
}

std::unique_ptr<SqlResult> SqlResult::readAll(sqlite3 *db, sqlite3_stmt *stmt)
{
    auto rows = std::make_unique<Rows>();
    rows->columns = sqlite3_column_count(stmt);
    rows->sql = QString::fromUtf8(sqlite3_sql(stmt));
    for (int c = 0; c < rows->columns; ++c) {
        rows->names.append(QString::fromUtf8(sqlite3_column_name(stmt, c)));
        const char *type = sqlite3_column_decltype(stmt, c);
        rows->types.append(type ? QString::fromUtf8(type) : QString());
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < rows->columns; ++c) {
            // The place first, so a copy is never left without an owner.
            rows->values.push_back(nullptr);
            rows->values.back() = sqlite3_value_dup(sqlite3_column_value(stmt, c));
            if (!rows->values.back())
                throw SqlError(QString::fromUtf8(sqlite3_errstr(SQLITE_NOMEM)));
        }
    }
    if (rc != SQLITE_DONE)
        throw SqlError(lastError(db));
    return std::unique_ptr<SqlResult>(new SqlResult(db, std::move(rows)));
}

SqlResult::~SqlResult()
{
    sqlite3_finalize(m_stmt);
}

void SqlResult::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return;
    // Set before the throw, so a failed result reads as ended and next() does not step it again.
    m_eof = true;
    if (rc != SQLITE_DONE)
        throw SqlError(lastError(m_db));
}

void SqlResult::next()
{
    if (m_eof)
        return;
    if (m_rows)
        m_eof = ++m_rows->row >= m_rows->count();
    else
        step();
}

sqlite3_value *SqlResult::value(int column) const
{
    return m_rows->values[m_rows->row * std::size_t(m_rows->columns) + std::size_t(column)];
}

int SqlResult::type(int column) const
{
    return m_rows ? sqlite3_value_type(value(column)) : sqlite3_column_type(m_stmt, column);
}

int SqlResult::fieldCount() const
{
    return m_rows ? m_rows->columns : sqlite3_column_count(m_stmt);
}

QString SqlResult::fieldName(int column) const
{
    if (m_rows)
        return m_rows->names.value(column);
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString SqlResult::declaredType(int column) const
{
    if (m_rows)
        return m_rows->types.value(column);
    const char *type = sqlite3_column_decltype(m_stmt, column);
    return type ? QString::fromUtf8(type) : QString();
}

QString SqlResult::sql() const
{
    return m_rows ? m_rows->sql : QString::fromUtf8(sqlite3_sql(m_stmt));
}

QString SqlResult::asText(int column) const
{
    int length = 0;
    const char *text = rawText(column, &length);
    return text ? QString::fromUtf8(text, length) : QString();
}

const char *SqlResult::rawText(int column, int *length) const
{
    if (m_eof) {
        *length = 0;
        return nullptr;
    }
    if (m_rows) {
        sqlite3_value *v = value(column);
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        *length = sqlite3_value_bytes(v);
        return text;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    *length = sqlite3_column_bytes(m_stmt, column);
    return text;
}

qint64 SqlResult::asInteger(int column) const
{
    if (m_eof)
        return 0;
    return m_rows ? sqlite3_value_int64(value(column)) : sqlite3_column_int64(m_stmt, column);
}

bool SqlResult::isNull(int column) const
{
    return m_eof || type(column) == SQLITE_NULL;
}

bool SqlResult::isBlob(int column) const
{
    return !m_eof && type(column) == SQLITE_BLOB;
}

bool SqlResult::isReal(int column) const
{
    return !m_eof && type(column) == SQLITE_FLOAT;
}

bool SqlResult::isInteger(int column) const
{
    return !m_eof && type(column) == SQLITE_INTEGER;
}

SqlResult::Storage SqlResult::storage(int column) const
{
    if (m_eof)
        return Storage::Null;
    switch (type(column)) {
    case SQLITE_INTEGER:
        return Storage::Integer;
    case SQLITE_FLOAT:
        return Storage::Real;
    case SQLITE_BLOB:
        return Storage::Blob;
    case SQLITE_NULL:
        return Storage::Null;
    default:
        return Storage::Text;
    }
}

double SqlResult::asReal(int column) const
{
    if (m_eof)
        return 0.0;
    return m_rows ? sqlite3_value_double(value(column)) : sqlite3_column_double(m_stmt, column);
}

QByteArray SqlResult::asBlob(int column) const
{
    if (isNull(column))
        return QByteArray();
    const void *data;
    int size;
    if (m_rows) {
        data = sqlite3_value_blob(value(column));
        size = sqlite3_value_bytes(value(column));
    } else {
        data = sqlite3_column_blob(m_stmt, column);
        size = sqlite3_column_bytes(m_stmt, column);
    }
    if (!data)
        return QByteArray("", 0); // an empty, not a missing, value
    return QByteArray(static_cast<const char *>(data), size);
}

int SqlResult::columnIndex(const QString &name) const
{
    // With duplicate names, as in a join of two tables with "id", the leftmost column wins.
    for (int i = 0; i < fieldCount(); ++i)
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString SqlConnection::libraryVersion()
{
    return QStringLiteral("SQLite ") + QString::fromLatin1(sqlite3_libversion());
}
