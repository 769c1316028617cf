#include "StatementRecorder.h"

#include "platform/SqlConnection.h"

StatementRecorder::StatementRecorder(SqlConnection &connection) : m_connection(connection)
{
    connection.setStatementObserver([this](const QString &sql) {
        // Statements run by triggers come as comments.
        if (!sql.startsWith(QStringLiteral("--")))
            statements.append(sql.trimmed());
    });
}

StatementRecorder::~StatementRecorder()
{
    m_connection.setStatementObserver({});
}

QStringList StatementRecorder::starting(const QString &word) const
{
    QStringList found;
    for (const QString &sql : statements)
        if (sql.startsWith(word, Qt::CaseInsensitive))
            found.append(sql);
    return found;
}
