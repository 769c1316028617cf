#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

class Schema;

// Stored date/time texts: "yyyy-mm-dd hh:nn:ss.000" with these separators whatever the
// user's regional settings; dates carry midnight, times the date 1899-12-30.
QString StoredDateTimeText(const QDateTime &value);
QString StoredDateText(const QDate &value);
QString StoredTimeText(const QTime &value);
// A stored text, read by the rules of ReadDateTimeFields (DateTimeText.h), as a date and
// time of the user's own zone; an invalid QDateTime when the text is no date/time.
QDateTime ReadStoredDateTime(const QString &text);

// The user's regional display formats as Qt format strings, with four-digit years in the
// short date as the desktop of this program's users shows them.
QString ShortDateFormat(const QLocale &locale);
QString ShortTimeFormat(const QLocale &locale);
QString LongTimeFormat(const QLocale &locale);

// The display text of a stored date/time, or empty text when it is not one. format is a
// Qt date-time format, or "c": the short date, then a blank and the long time unless the
// time is midnight.
QString ReformatDateTime(const QString &text, const QString &format, const QLocale &locale);

// The case rules: text holding a character at or above U+00F7 is stored in upper case and
// shown capitalised, unless its field is exempt in settings.ini.
bool IsNonLatin(const QString &value);
QString CapitalizeNonLatin(const QString &value, const QString &qualifiedName, const Schema &schema,
                           const QLocale &locale);
QString UpperNonLatin(const QString &value, const QString &qualifiedName, const Schema &schema,
                      const QLocale &locale);
QString UpperQuoteValue(const QString &value, const QString &qualifiedName, const Schema &schema,
                        const QLocale &locale);
QString UpperValue(const QString &value, const QString &qualifiedName, const Schema &schema,
                   const QLocale &locale);

// 'text' with every ' doubled: SQLite always reads it as a text value.
QString SqlStringLiteral(const QString &text);

// Orders.id_Customers2 -> Customers; a text without a point comes back unchanged.
QString LinkedTableOfQualifiedName(const QString &text);
// Orders.id_Customers2 -> id_Customers2.
QString FieldOfQualifiedName(const QString &text);
