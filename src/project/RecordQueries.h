#pragma once

#include <QString>

class SqlConnection;

// What the saves read back from the database: the id the last insert gave (-1 when the
// table holds no row), and the next number of a table's record counter (begin at least;
// -1 when the highest counter cannot be read as a number).
qint64 LastInsertId(SqlConnection &connection, const QString &table);
qint64 NextRecordCount(SqlConnection &connection, const QString &table, qint64 begin);
