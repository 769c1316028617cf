#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

// The small pieces of text a web page of a report is made of, written straight into the
// page's UTF-8 bytes.
namespace report::html {

// A length or coordinate in millimetres (or SVG user units): at most three decimals and
// no trailing zeros, "12.5", "-0.13", "0".
void appendNumber(QByteArray &out, double value);

// "#rrggbb", or "rgba(r,g,b,a)" for a colour the paper shows through.
void appendColor(QByteArray &out, QRgb color);

// Text as HTML character data or as a quoted attribute's value: & < > " ' become
// references, and control characters that a page cannot carry become blanks.
void appendEscaped(QByteArray &out, const QString &text);

// A CSS string literal "..." that no text breaks out of: quotes, backslashes, angle
// brackets and control characters are written as CSS escapes (font names come from the
// templates, and the style sheet sits inside the page).
void appendCssString(QByteArray &out, const QString &text);

} // namespace report::html
