#pragma once

#include <QHash>
#include <QString>

class FormBase;
class Project;

// The value a control puts in place of its placeholder {Name} in designer-written SQL.
struct PlaceholderValue
{
    // Typed text (edits, memos, counters) is outside input: it always ends up inside a
    // single-quoted string literal, never as SQL. The engine's own values (ids, 1/0/NULL,
    // quoted dates) are written as they are.
    bool typedText = false;
    QString text;
};

// Placeholder values by lower-cased component name.
using PlaceholderValues = QHash<QString, PlaceholderValue>;

// The values of the components of a form that have one, as a click of one of its buttons
// sees them.
PlaceholderValues CollectPlaceholderValues(const FormBase &form, const Project &project);

// Replaces every {Name} (ignoring case) by its value and, unless id is -1, every $id
// (ignoring case) by id, in one pass over the statement: what a value brings in is never
// scanned again. Where a typed text lands decides how it is written: inside '...' with its
// quotes doubled; a "..." literal that holds one becomes the equal '...' literal (SQLite
// would read a double-quoted word as a column name when a column has that name); bare, a
// plain number stays bare and anything else becomes a '...' literal; inside [...] it loses
// any "]". Placeholders that name nothing stay as written.
QString SubstitutePlaceholders(const QString &sql, const PlaceholderValues &values, qint64 id);
