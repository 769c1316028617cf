#pragma once

#include <QStringList>

// The statements that make, in a PostgreSQL database, the SQLite functions that texts
// written for SQLite commonly call, with SQLite's results: ifnull, instr, round of a REAL
// to n places, typeof,
// group_concat (with and without a separator), and the date and time functions date,
// datetime, julianday and strftime over SQLite's time texts ("now", "YYYY-MM-DD",
// "YYYY-MM-DD HH:MM:SS.SSS", "HH:MM", a Julian day number) and its modifiers ("+N days",
// hours, minutes, seconds, months, years; "start of day", "start of month", "start of
// year"; "localtime", "utc"). A time text or modifier SQLite would not read gives NULL, as
// there. Each statement may run again on a database that has the functions.
QStringList SqliteFunctionsForServer();
