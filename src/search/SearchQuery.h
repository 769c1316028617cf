#pragma once

#include "controls/DbEnums.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class Schema;

// What one filter control holds at the moment of a search, read off the control so that
// the statement can be built (and tested) without widgets.
struct FilterValue
{
    enum class Kind : std::uint8_t
    {
        Edit,
        Memo,
        EditCount,
        CheckBox,
        ComboBox,
        Grid,
        DatePicker,
        MonthCalendar
    };

    Kind kind = Kind::Edit;
    // dbTable and dbField of the control. A combo box gives its dictionary table
    // (dbGetTableName) as the table; a grid gives nothing here.
    QString table;
    QString field;
    // dbFilter of an edit, date picker or month calendar.
    QString op;
    // Edit, memo and counter: the text as the engine reads it (dbText() for an edit).
    // Date picker and month calendar: dbStringDateTime.
    QString text;
    // An edit with an edit mask: blanks at both ends of its text do not count.
    bool masked = false;
    TCheckBoxState state = cbGrayed;
    // The selected record of a combo box or grid; -1 for none.
    int itemId = -1;
    // Combo box: dbForeignKey. Grid: dbGeneralTable.
    QString link;
    // Date picker: its check box is ticked, and it shows a date rather than a time.
    bool checked = false;
    bool dateKind = true;
};

// The grid's settings that a search reads, and the values of its filter controls (only
// looked at when there is no parent record).
struct SearchInputs
{
    QString generalTable;
    QString listFields;
    QString parentTable;
    int parentTableId = -1;
    QString filter;
    QString sortField;
    bool sortAsc = true;
    std::vector<FilterValue> filters;
};

// One column of a search: the Table.Field item of dbListFields it comes from and its type
// as the schema gives it (any other text counts as plain text).
struct SearchColumn
{
    enum class Type : std::uint8_t
    {
        Text,
        Date,
        Time,
        DateTime,
        Boolean
    };
    QString table;
    QString field;
    Type type = Type::Text;
};

// The items of dbListFields, one a column, split at the first point.
std::vector<SearchColumn> SearchColumns(const QString &listFields, const Schema &schema);
SearchColumn::Type SearchColumnType(const QString &schemaType);

// The text of an edit's range filter as a whole number: decimal digits with blanks before
// them and a sign, within 32 bits. Nothing else passes, so that only a number ever stands
// after a range operator in the statement.
std::optional<int> SearchWholeNumber(const QString &text);
// The text an edit compares: its own, or without the blanks at both ends under a mask.
QString SearchEditValue(const FilterValue &value);
bool IsRangeFilter(const QString &op);

// The one SELECT of a search: the columns and the main table's id, the joins that the
// columns and the filter values need, one condition per filter value that holds one (or
// the parent condition), the fixed filter and the ordering.
QString BuildSearchStatement(const SearchInputs &inputs, const Schema &schema,
                             const QLocale &locale);
