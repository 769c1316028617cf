#pragma once

#include <QString>

class SqlNames;

// A text written for SQLite (a button's statements, a calculated field, a grid's filter or
// ordering) as a PostgreSQL server reads it, where the meaning is certain:
//
// - a name in [...], `...` or "...", or a bare word that names a table or a column of the
//   database, is written "Name" with the database's spelling (SQLite finds names in any
//   letter case, a server only its quoted names in their own); a bare word after AS is an
//   alias, quoted as written, so that the result's column keeps the name SQLite gives it;
// - a double-quoted word that names no table or column is a text literal, as SQLite reads
//   it ("2024-05-01" -> '2024-05-01'); after AS it stays an alias;
// - LIKE compares without regard to letter case, as SQLite's does (ILIKE); == is =;
// - a blob literal X'0A1B' is written in the server's form;
// - a call of date() is the one the database was given (public.date), which the server
//   would otherwise read as a conversion to its date type.
//
// Everything else (literals, numbers, parameters, function calls, keywords) is kept as
// written: the functions SQLite texts commonly call are made in the database with SQLite's
// results.
QString SqliteTextForServer(const QString &sqliteText, const SqlNames &names);
