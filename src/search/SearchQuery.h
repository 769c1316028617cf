#pragma once

#include "controls/ControlValue.h"
#include "controls/DbEnums.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class Schema;
class SqlDialect;

// What one filter control holds at the moment of a search: its value as every reader of
// controls sees it, so that the statement can be built (and tested) without widgets.
// Pictures and files filter nothing.
using FilterValue = ControlValue;

// The grid's settings that a search reads, and the values of its filter controls (only
// looked at when there is no parent record).
struct SearchInputs
{
    QString generalTable;
    QString listFields;
    QString parentTable;
    qint64 parentTableId = -1;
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
        Number, // INTEGER and REAL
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
                             const QLocale &locale, const SqlDialect &dialect);
