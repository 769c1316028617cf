#include "SqlTransaction.h"

#include "SqlConnection.h"

SqlTransaction::SqlTransaction(SqlConnection &connection) : m_connection(connection)
{
    if (!connection.isOpen() || connection.inTransaction())
        return;
    connection.beginWrite();
    m_open = true;
}

SqlTransaction::~SqlTransaction()
{
    if (!m_open)
        return;
    // SQLite may already have rolled back on its own after certain errors.
    m_connection.rollbackQuietly();
}

void SqlTransaction::commit()
{
    if (!m_open)
        return;
    m_connection.commitWrite();
    m_open = false;
}
