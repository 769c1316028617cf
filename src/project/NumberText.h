#pragma once

#include <QString>
#include <QStringView>

class SqlResult;

// The first fifteen significant digits of a finite double, correctly rounded, without the
// zeros that end them: what SQLite's own text of a REAL and Delphi's FloatToStr are made
// of. Further digits would only show the binary remainder of a decimal amount (3 x 4.2 is
// 12.600000000000001 to seventeen digits). Zero has no digits.
struct RealDigits
{
    static constexpr int Most = 15;
    char digits[Most] = {};
    int count = 0;
    // Where the decimal point stands: after this many digits (0 or less: that many zeros
    // after "0."; more than count: zeros before it).
    int pointAt = 0;
    bool negative = false;

    static RealDigits of(double value);
};

// A stored REAL as the user would have typed it: at most fifteen significant digits with a
// point and no trailing zeros ("70", "61.5", "0.3", "123456789.123457", "-3.25"). Very
// large or very small magnitudes take the exponent form ("1e+20", "1.5e-09").
QString RealText(double value);
// The same in Latin-1 characters, written into text (room for RealTextLimit of them); the
// count written. For a fill that formats a million of them without a string each.
constexpr int RealTextLimit = 64;
int RealTextChars(double value, char *text);

// Whether the whole text is a decimal number: an optional minus, digits, and optionally a
// point and more digits ("42", "-1.5", "007"). Nothing may stand before or after it, not a
// blank and not a line break.
bool IsPlainNumber(QStringView text);

// A column of the current row as the user sees it: a stored REAL as RealText, any other value
// as SQLite's text of it. Asks for the type before the text is read, since reading a REAL as
// text can change how SQLite holds it.
QString ShownText(const SqlResult &row, int column);
