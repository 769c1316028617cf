#include "SearchQuery.h"

#include "platform/SqlDialect.h"
#include "project/Schema.h"
#include "project/SqlText.h"

#include <limits>

namespace {

// The item of a filter value that tells JoinTableList which table it needs; empty when the
// control holds no value.
QString joinItem(const FilterValue &value)
{
    using Kind = FilterValue::Kind;
    switch (value.kind) {
    case Kind::Edit:
    case Kind::Memo:
        return value.text.isEmpty() ? QString() : value.table + u'.' + value.field;
    case Kind::EditCount:
        // Only the table counts: the counter column has a fixed name.
        return value.text.isEmpty() ? QString() : value.table + QStringLiteral(".null");
    case Kind::CheckBox:
        return value.state == cbGrayed ? QString() : value.table + u'.' + value.field;
    case Kind::ComboBox:
        return value.itemId == -1 ? QString() : value.table + u'.' + value.field;
    case Kind::Grid:
        return value.itemId == -1 ? QString() : value.link + QStringLiteral(".id");
    case Kind::DatePicker:
        // A time picker needs its table joined too, though it gives no condition.
        return value.checked ? value.table + u'.' + value.field : QString();
    case Kind::MonthCalendar:
        return value.table + u'.' + value.field;
    case Kind::Image:
    case Kind::File:
        return QString();
    }
    return QString();
}

// "yyyy-mm-dd hh:nn:ss.000" cut to the day's first moment, and the day's last millisecond.
QString dayStart(const QString &stored)
{
    return stored.left(11) + QStringLiteral("00:00:00.000");
}

QString dayEnd(const QString &stored)
{
    return stored.left(11) + QStringLiteral("23:59:59.999");
}

QString dateCondition(const QString &column, const QString &op, const QString &day,
                      const SqlDialect &dialect)
{
    return column + u' ' + op + u' ' + dialect.dateLiteral(day);
}

// A DATETIME column compared with a whole day: "=" is strictly inside the day, ">" after
// its last millisecond, "<" before its first moment.
QString dateTimeCondition(const QString &column, const QString &op, const QString &stored,
                          const SqlDialect &dialect)
{
    const QString start = dialect.dateLiteral(dayStart(stored));
    const QString end = dialect.dateLiteral(dayEnd(stored));
    if (op == QStringLiteral(">"))
        return column + QStringLiteral(" > ") + end;
    if (op == QStringLiteral(">="))
        return column + QStringLiteral(" >= ") + start;
    if (op == QStringLiteral("<"))
        return column + QStringLiteral(" < ") + start;
    if (op == QStringLiteral("<="))
        return column + QStringLiteral(" <= ") + end;
    return u'(' + column + QStringLiteral(" > ") + start + QStringLiteral(" AND ") + column +
           QStringLiteral(" < ") + end + u')';
}

// Whether a field's column holds text, which a server compares with a pattern as it stands.
bool textColumn(const FilterValue &value, const Schema &schema, const SqlDialect &dialect)
{
    const QString type = schema.SchemaFieldType(value.table, value.field);
    return !type.isEmpty() &&
           dialect.columnType(type) == dialect.columnType(QStringLiteral("TEXT"));
}

QString editCondition(const FilterValue &value, const Schema &schema, const QLocale &locale,
                      const SqlDialect &dialect)
{
    const QString column = dialect.column(value.table, value.field);
    const QString typed = SearchEditValue(value);
    if (IsRangeFilter(value.op)) {
        const std::optional<int> number = SearchWholeNumber(typed);
        if (!number)
            return QString();
        return column + value.op + QString::number(*number);
    }
    const QString upper = UpperValue(typed, value.table + u'.' + value.field, schema, locale);
    const bool text = textColumn(value, schema, dialect);
    if (value.op == QStringLiteral("%s%"))
        return dialect.caseBlindLike(column, SqlStringLiteral(u'%' + upper + u'%'), text);
    return dialect.caseBlindLike(column, SqlStringLiteral(upper), text);
}

QString filterCondition(const FilterValue &value, const QString &mainTable,
                        const QString &gridTable, const Schema &schema, const QLocale &locale,
                        const SqlDialect &dialect)
{
    using Kind = FilterValue::Kind;
    switch (value.kind) {
    case Kind::Edit:
        return value.text.isEmpty() ? QString() : editCondition(value, schema, locale, dialect);
    case Kind::Memo: {
        if (value.text.isEmpty())
            return QString();
        const QString upper =
            UpperValue(value.text, value.table + u'.' + value.field, schema, locale);
        return dialect.caseBlindLike(dialect.column(value.table, value.field),
                                     SqlStringLiteral(upper), textColumn(value, schema, dialect));
    }
    case Kind::EditCount:
        if (value.text.isEmpty())
            return QString();
        return dialect.counterEquals(dialect.name(value.table) + QStringLiteral(".record_count"),
                                     value.text, SqlStringLiteral(value.text));
    case Kind::CheckBox:
        if (value.state == cbGrayed)
            return QString();
        return dialect.column(value.table, value.field) +
               (value.state == cbChecked ? QStringLiteral("=1") : QStringLiteral("=0"));
    case Kind::ComboBox:
        if (value.itemId == -1)
            return QString();
        return dialect.bareName(value.link) + u'=' + QString::number(value.itemId);
    case Kind::Grid: {
        if (value.itemId == -1)
            return QString();
        const QString id = QString::number(value.itemId);
        const qsizetype point = value.link.indexOf(u'.');
        if (point < 0)
            return dialect.column(mainTable, QStringLiteral("id_") + value.link) + u'=' + id;
        return dialect.column(value.link.left(point), value.link.mid(point + 1)) + u'=' + id;
    }
    case Kind::DatePicker: {
        if (!value.checked || !value.dateKind)
            return QString();
        const QString type = schema.SchemaFieldType(value.table, value.field);
        const QString column = dialect.bareName(gridTable + u'.' + value.field);
        if (type == QStringLiteral("DATE"))
            return dateCondition(column, value.op, dayStart(value.text), dialect);
        if (type == QStringLiteral("DATETIME"))
            return dateTimeCondition(column, value.op, value.text, dialect);
        return QString();
    }
    case Kind::MonthCalendar:
        if (schema.SchemaFieldType(value.table, value.field) != QStringLiteral("DATE"))
            return QString();
        return dateCondition(dialect.bareName(gridTable + u'.' + value.field), value.op,
                             dayStart(value.text), dialect);
    case Kind::Image:
    case Kind::File:
        return QString();
    }
    return QString();
}

// Each condition opens the WHERE clause or joins the ones before it.
void addCondition(QString &sql, bool &first, const QString &condition)
{
    if (condition.isEmpty())
        return;
    sql += first ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    sql += condition;
    first = false;
}

} // namespace

SearchColumn::Type SearchColumnType(const QString &schemaType)
{
    if (schemaType == QStringLiteral("DATE"))
        return SearchColumn::Type::Date;
    if (schemaType == QStringLiteral("TIME"))
        return SearchColumn::Type::Time;
    if (schemaType == QStringLiteral("DATETIME"))
        return SearchColumn::Type::DateTime;
    if (schemaType == QStringLiteral("BOOLEAN"))
        return SearchColumn::Type::Boolean;
    if (schemaType == QStringLiteral("INTEGER") || schemaType == QStringLiteral("REAL"))
        return SearchColumn::Type::Number;
    return SearchColumn::Type::Text;
}

std::vector<SearchColumn> SearchColumns(const QString &listFields, const Schema &schema)
{
    std::vector<SearchColumn> columns;
    if (listFields.isEmpty())
        return columns;
    const QStringList items = listFields.split(u',');
    columns.reserve(size_t(items.size()));
    for (const QString &item : items) {
        SearchColumn column;
        const qsizetype point = item.indexOf(u'.');
        column.table = point < 0 ? QString() : item.left(point);
        column.field = item.mid(point + 1);
        column.type = SearchColumnType(schema.SchemaFieldType(column.table, column.field));
        columns.push_back(column);
    }
    return columns;
}

std::optional<int> SearchWholeNumber(const QString &text)
{
    qsizetype pos = 0;
    while (pos < text.size() && text.at(pos) == u' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == u'+' || text.at(pos) == u'-')) {
        negative = text.at(pos) == u'-';
        ++pos;
    }
    if (pos == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // One past the largest int, so that the smallest one still fits once negated.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

QString SearchEditValue(const FilterValue &value)
{
    return value.masked ? value.text.trimmed() : value.text;
}

bool IsRangeFilter(const QString &op)
{
    return op == QStringLiteral(">") || op == QStringLiteral(">=") || op == QStringLiteral("<") ||
           op == QStringLiteral("<=");
}

QString BuildSearchStatement(const SearchInputs &inputs, const Schema &schema,
                             const QLocale &locale, const SqlDialect &dialect)
{
    const QString mainTable = LinkedTableOfQualifiedName(inputs.generalTable);
    const std::vector<SearchColumn> columns = SearchColumns(inputs.listFields, schema);
    const bool useFilters = inputs.parentTableId == -1;
    // The designer's ordering, as the database reads it.
    const QString sortField = dialect.designerSql(inputs.sortField);
    const SqlDialect::DistinctRows distinct =
        dialect.distinctRows(int(columns.size()) + 1, sortField);

    QStringList selectItems;
    selectItems.reserve(qsizetype(columns.size()));
    for (const SearchColumn &column : columns)
        selectItems.append(dialect.column(column.table, column.field));
    QString sql = distinct.select + schema.ExpandCalcFields(selectItems.join(u','), true, dialect) +
                  u',' + dialect.name(mainTable) + QStringLiteral(".id FROM ") +
                  dialect.name(mainTable);

    // The filter controls' tables come before the columns' tables: JoinTableList keeps the
    // first spelling of a table it sees twice.
    QStringList joinItems;
    if (useFilters) {
        for (const FilterValue &value : inputs.filters) {
            const QString item = joinItem(value);
            if (!item.isEmpty())
                joinItems.append(item);
        }
    }
    if (!inputs.listFields.isEmpty())
        joinItems.append(inputs.listFields);
    const QStringList tables = schema.JoinTableList(mainTable, joinItems.join(u','));

    QStringList candidates{mainTable};
    candidates.append(tables);
    for (const QString &table : tables) {
        const QString linkToTable = QStringLiteral("id_") + table;
        for (const QString &candidate : candidates) {
            if (schema.SchemaHasField(candidate, linkToTable)) {
                sql += QStringLiteral(" LEFT OUTER JOIN ") + dialect.name(table) +
                       QStringLiteral(" ON ") + dialect.column(candidate, linkToTable) + u'=' +
                       dialect.name(table) + QStringLiteral(".id");
                break;
            }
            const QString linkToCandidate = QStringLiteral("id_") + candidate;
            if (schema.SchemaHasField(table, linkToCandidate)) {
                sql += QStringLiteral(" LEFT OUTER JOIN ") + dialect.name(table) +
                       QStringLiteral(" ON ") + dialect.name(candidate) + QStringLiteral(".id=") +
                       dialect.column(table, linkToCandidate);
                break;
            }
        }
    }

    bool first = true;
    if (useFilters) {
        for (const FilterValue &value : inputs.filters)
            addCondition(
                sql, first,
                filterCondition(value, mainTable, inputs.generalTable, schema, locale, dialect));
    } else if (inputs.parentTableId >= 0 &&
               schema.SchemaHasField(inputs.generalTable,
                                     QStringLiteral("id_") + inputs.parentTable)) {
        addCondition(sql, first,
                     u'(' +
                         dialect.bareName(inputs.generalTable + QStringLiteral(".id_") +
                                          inputs.parentTable) +
                         u'=' + QString::number(inputs.parentTableId) + u')');
    }
    if (!inputs.filter.isEmpty())
        addCondition(sql, first, u'(' + dialect.designerSql(inputs.filter) + u')');

    sql += distinct.grouping;
    if (!sortField.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + sortField +
               (inputs.sortAsc ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    return sql;
}
