#pragma once

#include <QString>
#include <QStringList>

class SqlConnection;
class SqlDialect;

// One CREATE TABLE statement per section of tables.ini, in file order. Throws EngineError,
// naming the section and the key, for a column type or a name that would not stay what it
// is in the statement (a type is one or more words, optionally followed by one list of one
// or two numbers in parentheses: "TEXT", "VARCHAR(20)", "NUMERIC(10,2)", "DOUBLE PRECISION"),
// and for a tables.ini that is there but is not read (not a regular file, or too large).
QStringList BuildCreateTableStatements(const QString &tablesIniPath);
// The statements that make the same tables in another database: names and column types in
// its own forms, and what follows the tables there (foreign keys made once every table is
// there, what designer texts need of the database).
QStringList BuildCreateTableStatements(const QString &tablesIniPath, const SqlDialect &dialect);

// True when the database holds no table at all. That is a new file, or what a creation
// that failed left behind (an empty file from a full disk), so its tables are created.
// A database with any table in it is never touched.
bool DatabaseHasNoTables(SqlConnection &connection);

// Creates the tables of tables.ini, each statement run alone, in one transaction: all of
// them or, when one fails, none. Nothing is created when the database holds a table once
// the transaction has its lock (another program started on the same new file may have
// created them meanwhile). Throws EngineError or SqlError.
void CreateDatabaseTables(SqlConnection &connection, const QString &tablesIniPath);
