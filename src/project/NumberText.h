#pragma once

#include <QString>

class SqlResult;

// A stored REAL as the user would have typed it: the shortest text that reads back as the
// same number, with a point ("70", "61.5", "0.1", "-3.25"). Very large or very small
// magnitudes keep the exponent form ("1e+20"), which also reads back exactly.
QString RealText(double value);
// The same in Latin-1 characters, written into text (room for RealTextLimit of them); the
// count written. For a fill that formats a million of them without a string each.
constexpr int RealTextLimit = 64;
int RealTextChars(double value, char *text);

// A column of the current row as the user sees it: a stored REAL as RealText, any other value
// as SQLite's text of it. Asks for the type before the text is read, since reading a REAL as
// text can change how SQLite holds it.
QString ShownText(const SqlResult &row, int column);
