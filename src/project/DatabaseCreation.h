#pragma once

#include <QString>
#include <QStringList>

// One CREATE TABLE statement per section of tables.ini, in file order. A new database gets
// exactly these; an existing file is never altered.
QStringList BuildCreateTableStatements(const QString &tablesIniPath);
