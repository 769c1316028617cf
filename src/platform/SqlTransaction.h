#pragma once

class SqlConnection;

// One write transaction for as long as the object lives: BEGIN IMMEDIATE takes the
// database's write lock at once (waiting the connection's busy timeout for another user),
// so what is read inside it (the next counter number) cannot be taken by anyone else before
// commit(). Anything that leaves without commit() rolls back. Inside a transaction that is
// already open the object does nothing: the outer one decides.
class SqlTransaction
{
public:
    explicit SqlTransaction(SqlConnection &connection);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    // Throws SqlError when the commit fails; the transaction is then rolled back.
    void commit();

private:
    SqlConnection &m_connection;
    bool m_open = false;
};
