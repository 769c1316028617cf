#pragma once

#include <QString>
#include <QStringList>

class SqlConnection;

// What a copy wrote: one line per table, "Customers: 12 rows".
struct DatabaseCopyReport
{
    QStringList tables;
    qint64 rows = 0;
};

// Copies the project's SQLite database into an empty database of another kind: the tables
// of tables.ini made there, then every row of every table with its id, pictures and files
// byte for byte, and each table's id sequence set past its largest id, so that new records
// get ids of their own. Refuses (EngineError naming them) a database that already holds
// tables of the same names. The rows go in one transaction: when one is refused, the
// tables made are dropped again and the target is left as it was. Throws EngineError or
// SqlError.
DatabaseCopyReport CopyDatabase(SqlConnection &source, SqlConnection &target,
                                const QString &tablesIniPath);
