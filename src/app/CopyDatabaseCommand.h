#pragma once

#include <QString>

#include <cstdio>

// vantrel --copy-database-to URI: the project's SQLite database (sqlite.db, or the file
// settings.ini names) copied into the empty PostgreSQL database at URI, with what was
// copied told on out and a failure on err. Answers the program's exit status.
int RunCopyDatabase(const QString &projectFolder, const QString &uri, std::FILE *out,
                    std::FILE *err);
