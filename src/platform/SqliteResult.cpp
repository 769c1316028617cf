#include "SqliteResult.h"

#include "EngineError.h"

#include <QStringList>

#include <sqlite3.h>

#include <vector>

namespace {

QString lastError(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace

// Rows read in full: each value copied out of the statement, row after row.
struct SqliteResult::Rows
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

SqliteResult::SqliteResult(sqlite3 *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt)
{
    try {
        step();
    } catch (...) {
        sqlite3_finalize(m_stmt);
        throw;
    }
    m_empty = m_eof;
}

SqliteResult::SqliteResult(sqlite3 *db, std::unique_ptr<Rows> rows)
    : m_db(db), m_rows(std::move(rows))
{
    m_eof = m_rows->count() == 0;
    m_empty = m_eof;
}

std::unique_ptr<SqlResult> SqliteResult::readAll(sqlite3 *db, sqlite3_stmt *stmt)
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
    return std::unique_ptr<SqliteResult>(new SqliteResult(db, std::move(rows)));
}

SqliteResult::~SqliteResult()
{
    sqlite3_finalize(m_stmt);
}

void SqliteResult::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return;
    m_eof = true;
    if (rc != SQLITE_DONE)
        throw SqlError(lastError(m_db));
}

void SqliteResult::next()
{
    if (m_eof)
        return;
    if (m_rows)
        m_eof = ++m_rows->row >= m_rows->count();
    else
        step();
}

sqlite3_value *SqliteResult::value(int column) const
{
    return m_rows->values[m_rows->row * std::size_t(m_rows->columns) + std::size_t(column)];
}

int SqliteResult::type(int column) const
{
    return m_rows ? sqlite3_value_type(value(column)) : sqlite3_column_type(m_stmt, column);
}

int SqliteResult::fieldCount() const
{
    return m_rows ? m_rows->columns : sqlite3_column_count(m_stmt);
}

QString SqliteResult::fieldName(int column) const
{
    if (m_rows)
        return m_rows->names.value(column);
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString SqliteResult::declaredType(int column) const
{
    if (m_rows)
        return m_rows->types.value(column);
    const char *type = sqlite3_column_decltype(m_stmt, column);
    return type ? QString::fromUtf8(type) : QString();
}

QString SqliteResult::sql() const
{
    return m_rows ? m_rows->sql : QString::fromUtf8(sqlite3_sql(m_stmt));
}

QString SqliteResult::asText(int column) const
{
    int length = 0;
    const char *text = rawText(column, &length);
    return text ? QString::fromUtf8(text, length) : QString();
}

const char *SqliteResult::rawText(int column, int *length) const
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

qint64 SqliteResult::asInteger(int column) const
{
    if (m_eof)
        return 0;
    return m_rows ? sqlite3_value_int64(value(column)) : sqlite3_column_int64(m_stmt, column);
}

SqliteResult::Storage SqliteResult::storage(int column) const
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

double SqliteResult::asReal(int column) const
{
    if (m_eof)
        return 0.0;
    return m_rows ? sqlite3_value_double(value(column)) : sqlite3_column_double(m_stmt, column);
}

QByteArray SqliteResult::asBlob(int column) const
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
