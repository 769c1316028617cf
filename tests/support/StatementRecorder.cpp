#include "StatementRecorder.h"

#include "platform/SqlConnection.h"

#include <sqlite3.h>

namespace {

int record(unsigned type, void *context, void *, void *text)
{
    if (type != SQLITE_TRACE_STMT)
        return 0;
    const QString sql = QString::fromUtf8(static_cast<const char *>(text));
    // Statements run by triggers come as comments.
    if (!sql.startsWith(QStringLiteral("--")))
        static_cast<StatementRecorder *>(context)->statements.append(sql.trimmed());
    return 0;
}

} // namespace

StatementRecorder::StatementRecorder(SqlConnection &connection) : m_connection(connection)
{
    sqlite3_trace_v2(connection.handle(), SQLITE_TRACE_STMT, record, this);
}

StatementRecorder::~StatementRecorder()
{
    if (m_connection.handle())
        sqlite3_trace_v2(m_connection.handle(), 0, nullptr, nullptr);
}

QStringList StatementRecorder::starting(const QString &word) const
{
    QStringList found;
    for (const QString &sql : statements)
        if (sql.startsWith(word, Qt::CaseInsensitive))
            found.append(sql);
    return found;
}
