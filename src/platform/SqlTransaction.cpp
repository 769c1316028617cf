#include "SqlTransaction.h"

#include "SqlConnection.h"

#include <sqlite3.h>

SqlTransaction::SqlTransaction(SqlConnection &connection) : m_connection(connection)
{
    if (!connection.handle() || !sqlite3_get_autocommit(connection.handle()))
        return;
    connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
    m_open = true;
}

SqlTransaction::~SqlTransaction()
{
    if (!m_open)
        return;
    // SQLite may already have rolled back on its own after certain errors.
    if (!sqlite3_get_autocommit(m_connection.handle()))
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqlTransaction::commit()
{
    if (!m_open)
        return;
    m_connection.execute(QStringLiteral("COMMIT"));
    m_open = false;
}
