#pragma once

#include <QString>
#include <QStringList>

class SqlConnection;

// Records every statement that reaches SQLite on a connection, as SQLite prepared it, while
// the recorder lives; a story then shows exactly what a click wrote.
class StatementRecorder
{
public:
    explicit StatementRecorder(SqlConnection &connection);
    ~StatementRecorder();
    StatementRecorder(const StatementRecorder &) = delete;
    StatementRecorder &operator=(const StatementRecorder &) = delete;

    QStringList statements;
    // The recorded statements that begin with this word ("UPDATE", "INSERT"), in order.
    QStringList starting(const QString &word) const;

private:
    SqlConnection &m_connection;
};
