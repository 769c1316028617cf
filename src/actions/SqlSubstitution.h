#pragma once

#include <QHash>
#include <QString>

class FormBase;
class Project;

// The value a control puts in place of its placeholder {Name} in designer-written SQL.
struct PlaceholderValue
{
    // Typed text (edits, memos, counters) is outside input: it always ends up inside a
    // single-quoted string literal, or bare as a plain number, never as SQL. The engine's
    // own values (ids, 1/0/NULL, quoted dates) are written as they are.
    bool typedText = false;
    QString text;
};

// Placeholder values by lower-cased component name.
using PlaceholderValues = QHash<QString, PlaceholderValue>;

// What differs between the statements that take placeholders: an SQL button's statement
// and a report's. The safety rules below are no part of it: they hold for every statement.
struct SubstitutionRules
{
    // Typed text follows the stored-case rule (non-Latin text in upper case), as saved values
    // do, so that it compares with stored text; a report keeps the letter case as typed.
    bool storedCase = true;
    // The record id that $id stands for; -1 (no record) leaves every $id as written.
    qint64 id = -1;
};

// The values of the components of a form that have one, as a click of one of its buttons
// sees them.
PlaceholderValues CollectPlaceholderValues(const FormBase &form, const Project &project,
                                           const SubstitutionRules &rules);

// Replaces every {Name} (ignoring case) by its value and, unless the id is -1, every $id
// (ignoring case) by the id, in one pass over the statement: what a value brings in is never
// scanned again. Where a typed text lands decides how it is written: inside '...' with its
// quotes doubled; a "..." literal that holds one becomes the equal '...' literal (SQLite
// would read a double-quoted word as a column name when a column has that name); inside a
// [...] or `...` name it loses the character that would close the name. A value standing
// bare is either a '...' literal (typed text that is no plain number) or a number, NULL
// among them, in parentheses: "qty-{edQty}" with -3 is "qty-(-3)", so a number can never
// join the text around it into another token (a "--" comment, a longer name or number).
// Placeholders that name nothing stay as written.
QString SubstitutePlaceholders(const QString &sql, const PlaceholderValues &values,
                               const SubstitutionRules &rules);
