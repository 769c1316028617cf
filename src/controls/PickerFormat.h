#pragma once

#include <QString>

#include <optional>

// The designer's custom display formats for date-time pickers, in the Windows picker
// language, as Qt display formats:
//   d dd ddd dddd  day, two-digit day, short and long day name
//   M MM MMM MMMM  month, two-digit month, short and long month name
//   y yy           two-digit year (Qt cannot show the one-digit year of "y")
//   yyy yyyy       four-digit year
//   h hh H HH      hour: 12-hour when the format shows AM/PM (t, tt), 24-hour otherwise
//                  in Qt, which has no 12-hour clock without the marker; H is 24-hour
//   m mm s ss      minutes and seconds
//   t tt           AM/PM
//   'text'         literal text; '' is a single quote
// Other letters have no meaning and make the format unusable; other characters are
// literals. Every literal comes out quoted, so none of it is read as a Qt format letter.

// nullopt when the format holds a piece that has no translation, an open quote, or no
// date or time field at all.
std::optional<QString> TranslatePickerFormat(const QString &windowsFormat);
// The translation, or fallback when there is none (or the format is empty).
QString PickerDisplayFormat(const QString &windowsFormat, const QString &fallback);
