#include "PgResult.h"

#include "PgConnection.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

// The server's type identifiers (pg_type.oid) the engine tells apart.
enum : unsigned int
{
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kNumeric = 1700,
};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// bytea as the server writes it in hex ("\x4142"); the connection asks for that form.
QByteArray decodeBytea(const char *text, int length)
{
    if (length < 2 || text[0] != '\\' || text[1] != 'x') {
        // The older escape form, should a server still write it.
        size_t size = 0;
        unsigned char *bytes =
            PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        if (!bytes)
            throw std::bad_alloc();
        QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return out;
    }
    QByteArray out((length - 2) / 2, Qt::Uninitialized);
    char *to = out.data();
    for (int i = 2; i + 1 < length; i += 2)
        *to++ = char(hexDigit(text[i]) << 4 | hexDigit(text[i + 1]));
    return out;
}

// A number at the start of text, as SQLite reads the number in a text: blanks before it
// skipped, whatever follows it ignored, 0 when there is none.
double leadingReal(const char *text, int length)
{
    const char *p = text;
    const char *end = text + length;
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p < end && *p == '+')
        ++p;
    double value = 0;
    std::from_chars(p, end, value);
    return value;
}

qint64 leadingInteger(const char *text, int length)
{
    const char *p = text;
    const char *end = text + length;
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p < end && *p == '+')
        ++p;
    qint64 value = 0;
    const auto [rest, error] = std::from_chars(p, end, value);
    if (error == std::errc::result_out_of_range)
        return qint64(leadingReal(text, length));
    if (rest < end && (*rest == '.' || *rest == 'e' || *rest == 'E'))
        return qint64(leadingReal(text, length));
    return value;
}

// A NUMERIC that is a whole number fitting 64 bits.
bool wholeNumeric(const char *text, int length)
{
    qint64 value = 0;
    const auto [rest, error] = std::from_chars(text, text + length, value);
    return error == std::errc() && rest == text + length;
}

} // namespace

PgResult::Column PgResult::columnOf(unsigned int typeOid)
{
    switch (typeOid) {
    case kInt8:
    case kInt2:
    case kInt4:
    case kOid:
        return Column::Integer;
    case kBool:
        return Column::Boolean;
    case kFloat4:
    case kFloat8:
        return Column::Real;
    case kNumeric:
        return Column::Numeric;
    case kBytea:
        return Column::Blob;
    default:
        return Column::Text;
    }
}

PgResult::PgResult(PgConnection *connection, pg_result *first, const QString &sql)
    : m_connection(connection), m_sql(sql)
{
    describe(first);
    moveTo(first);
    m_empty = m_eof;
}

PgResult::PgResult(pg_result *all, const QString &sql) : m_sql(sql)
{
    if (all)
        describe(all);
    moveTo(all);
    m_empty = m_eof;
}

PgResult::~PgResult()
{
    if (m_connection)
        m_connection->abandonRows(this);
    PQclear(m_current);
    for (pg_result *r : m_ahead)
        PQclear(r);
}

void PgResult::describe(pg_result *r)
{
    const int fields = PQnfields(r);
    for (int c = 0; c < fields; ++c) {
        m_names.append(QString::fromUtf8(PQfname(r, c)));
        m_columns.push_back(columnOf(PQftype(r, c)));
        m_ofTable.push_back(PQftable(r, c) != InvalidOid);
    }
}

void PgResult::moveTo(pg_result *r)
{
    if (m_current != r)
        PQclear(m_current);
    m_current = r;
    m_row = 0;
    m_rows = r ? PQntuples(r) : 0;
    m_eof = m_rows == 0;
    m_blobColumn = -1;
}

pg_result *PgResult::nextResult()
{
    if (!m_ahead.empty()) {
        pg_result *r = m_ahead.front();
        m_ahead.pop_front();
        return r;
    }
    if (!m_connection)
        return nullptr;
    pg_result *r = m_connection->nextRow(this);
    if (!r)
        m_connection = nullptr;
    return r;
}

void PgResult::next()
{
    if (m_eof)
        return;
    m_blobColumn = -1;
    if (++m_row < m_rows)
        return;
    // Rows of libpq's single-row mode come one result each.
    pg_result *r = nextResult();
    moveTo(r);
}

void PgResult::readRest()
{
    while (m_connection) {
        pg_result *r = m_connection->nextRow(this);
        if (!r) {
            m_connection = nullptr;
            break;
        }
        m_ahead.push_back(r);
    }
}

const char *PgResult::value(int column) const
{
    return PQgetvalue(m_current, m_row, column);
}

int PgResult::length(int column) const
{
    return PQgetlength(m_current, m_row, column);
}

bool PgResult::null(int column) const
{
    return m_eof || column < 0 || column >= int(m_columns.size()) ||
           PQgetisnull(m_current, m_row, column);
}

const QByteArray &PgResult::blob(int column) const
{
    if (m_blobColumn != column) {
        m_blob = decodeBytea(value(column), length(column));
        m_blobColumn = column;
    }
    return m_blob;
}

SqlResult::Storage PgResult::storage(int column) const
{
    if (null(column))
        return Storage::Null;
    switch (m_columns[size_t(column)]) {
    case Column::Integer:
    case Column::Boolean:
        return Storage::Integer;
    case Column::Real:
        return Storage::Real;
    case Column::Numeric:
        return wholeNumeric(value(column), length(column)) ? Storage::Integer : Storage::Real;
    case Column::Blob:
        return Storage::Blob;
    case Column::Text:
        return Storage::Text;
    }
    return Storage::Text;
}

const char *PgResult::rawText(int column, int *length) const
{
    if (null(column)) {
        *length = 0;
        return nullptr;
    }
    switch (m_columns[size_t(column)]) {
    case Column::Boolean:
        *length = 1;
        return *value(column) == 't' ? "1" : "0";
    case Column::Blob: {
        const QByteArray &bytes = blob(column);
        *length = int(bytes.size());
        return bytes.constData();
    }
    case Column::Integer:
    case Column::Real:
    case Column::Numeric:
    case Column::Text:
        break;
    }
    *length = this->length(column);
    return value(column);
}

QString PgResult::asText(int column) const
{
    int length = 0;
    const char *text = rawText(column, &length);
    return text ? QString::fromUtf8(text, length) : QString();
}

qint64 PgResult::asInteger(int column) const
{
    if (null(column))
        return 0;
    int length = 0;
    const char *text = rawText(column, &length);
    return leadingInteger(text, length);
}

double PgResult::asReal(int column) const
{
    if (null(column))
        return 0.0;
    int length = 0;
    const char *text = rawText(column, &length);
    return leadingReal(text, length);
}

QByteArray PgResult::asBlob(int column) const
{
    if (null(column))
        return QByteArray();
    int length = 0;
    const char *bytes = rawText(column, &length);
    return QByteArray(bytes ? bytes : "", length);
}

QString PgResult::declaredType(int column) const
{
    if (column < 0 || column >= int(m_columns.size()) || !m_ofTable[size_t(column)])
        return QString();
    switch (m_columns[size_t(column)]) {
    case Column::Integer:
    case Column::Boolean:
        return QStringLiteral("INTEGER");
    case Column::Real:
        return QStringLiteral("REAL");
    case Column::Numeric:
        return QStringLiteral("NUMERIC");
    case Column::Blob:
        return QStringLiteral("BLOB");
    case Column::Text:
        return QStringLiteral("TEXT");
    }
    return QString();
}
