#include "Schema.h"

#include "platform/EngineError.h"
#include "platform/IniFile.h"
#include "platform/SqliteDialect.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

const QString kDictionaryKey = QStringLiteral("isdictionary");
const QString kPrefixes = QStringLiteral("_->^+*%");

// tables.ini integers: decimal, or hexadecimal after "0x".
bool readProfileInteger(const QString &text, qint64 *value)
{
    bool ok = false;
    const QString t = text.trimmed();
    if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        *value = t.mid(2).toLongLong(&ok, 16);
    else
        *value = t.toLongLong(&ok, 10);
    return ok;
}

} // namespace

QString Schema::fieldKey(const QString &table, const QString &field)
{
    return table + QChar(0x1f) + field;
}

void Schema::LoadSchemaLists(const QString &tablesIniPath)
{
    SchemaFields.clear();
    CalcFields.clear();
    m_fields.clear();
    m_calcFields.clear();
    m_firstField.clear();
    m_dictionary.clear();

    const IniFile ini(tablesIniPath);
    if (!ini.readError().isEmpty())
        throw EngineError(ini.readError());
    for (const QString &table : ini.sectionNames()) {
        // The dictionary flag is read here once; tables.ini does not change while we run.
        qint64 flag = 0;
        const bool isDictionary = ini.hasKey(table, kDictionaryKey) &&
                                  readProfileInteger(ini.value(table, kDictionaryKey), &flag) &&
                                  flag != 0;
        m_dictionary.insert(table.toCaseFolded(), isDictionary);

        for (const QString &key : ini.keyNames(table)) {
            if (key.isEmpty() || key == kDictionaryKey)
                continue;
            QString value = ini.value(table, key);
            QString name = key;
            if (name.startsWith(u'%')) {
                name.remove(0, 1);
                CalcFields.append(table + u'.' + name + u'=' + value);
                m_calcFields.push_back({table, name, value});
            }
            // A calculated field's name can lose a second character here when it begins
            // with a prefix character itself: the designer tool writes them that way.
            if (name.startsWith(u'+') || name.startsWith(u'>') || name.startsWith(u'^'))
                value = QStringLiteral("INTEGER");
            if (!name.isEmpty() && kPrefixes.contains(name.at(0)))
                name.remove(0, 1);
            SchemaFields.append(table + u'=' + name + u'=' + value);
            m_fields.push_back({table, name, value});
        }
    }
    // Keep the first entry of a repeated field, as a front-to-back search would find it.
    m_firstField.clear();
    for (qsizetype i = qsizetype(m_fields.size()) - 1; i >= 0; --i)
        m_firstField.insert(fieldKey(m_fields[size_t(i)].table, m_fields[size_t(i)].field), i);
}

void Schema::LoadUpperCaseExclusions(const QString &settingsIniPath)
{
    const IniFile ini(settingsIniPath);
    if (!ini.readError().isEmpty())
        throw EngineError(ini.readError());
    UpperCaseExclusions = ini.keyNames(QStringLiteral("DisableUpperCase"));
    const QLocale locale;
    m_exclusionsLower.clear();
    for (const QString &name : UpperCaseExclusions)
        m_exclusionsLower.append(locale.toLower(name));
}

bool Schema::isExcludedIgnoringCase(const QString &qualifiedName) const
{
    if (m_exclusionsLower.isEmpty())
        return false;
    return m_exclusionsLower.contains(QLocale().toLower(qualifiedName));
}

bool Schema::isExcludedExactly(const QString &qualifiedName) const
{
    return UpperCaseExclusions.contains(qualifiedName);
}

bool Schema::IsDictionaryTable(const QString &table) const
{
    return m_dictionary.value(table.toCaseFolded(), false);
}

bool Schema::SchemaHasField(const QString &table, const QString &field) const
{
    return m_firstField.contains(fieldKey(table, field));
}

QString Schema::SchemaFieldType(const QString &table, const QString &field) const
{
    const auto it = m_firstField.constFind(fieldKey(table, field));
    return it == m_firstField.constEnd() ? QString() : m_fields[size_t(*it)].type;
}

QString Schema::TableColumnList(const QString &table) const
{
    return TableColumnList(table, SqliteDialect());
}

QString Schema::TableColumnList(const QString &table, const SqlDialect &dialect) const
{
    QString list;
    for (const Field &f : m_fields) {
        if (f.table != table)
            continue;
        list += dialect.column(table, f.field) + u',';
        if (f.type == QStringLiteral("FILE") || f.type == QStringLiteral("IMAGE"))
            list += dialect.column(table, f.field + QStringLiteral("_filename")) + u',';
    }
    if (list.endsWith(u','))
        list.chop(1);
    return list;
}

QString Schema::ExpandCalcFields(const QString &list, bool qualified) const
{
    return ExpandCalcFields(list, qualified, SqliteDialect());
}

QString Schema::ExpandCalcFields(const QString &list, bool qualified,
                                 const SqlDialect &dialect) const
{
    if (list.isEmpty())
        return QString();
    QStringList items = list.split(u',');
    for (QString &item : items) {
        for (const CalcField &c : m_calcFields) {
            if (item != dialect.column(c.table, c.field))
                continue;
            QString expression = c.expression;
            expression.replace(QStringLiteral("\\r\\n"), QStringLiteral(" "));
            expression.replace(QStringLiteral("^equally^"), QStringLiteral("="));
            const QString alias = qualified ? c.table + u'.' + c.field : c.field;
            // The expression is the project's designer's, written for SQLite.
            item = dialect.designerSql(expression) + QStringLiteral(" AS ") + dialect.alias(alias);
            break;
        }
    }
    QString result = items.join(u',');
    if (result.endsWith(u','))
        result.chop(1);
    return result;
}

bool Schema::IsCalcField(const QString &qualifiedName) const
{
    return std::any_of(m_calcFields.begin(), m_calcFields.end(), [&](const CalcField &c) {
        return c.table + u'.' + c.field == qualifiedName;
    });
}

QStringList Schema::JoinTableList(const QString &mainTable, const QString &fields) const
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList tables;
    for (const QString &item : fields.split(u',')) {
        const qsizetype point = item.indexOf(u'.');
        if (point < 0)
            continue;
        const QString table = item.left(point);
        if (table == mainTable)
            continue;
        const bool present = std::any_of(tables.cbegin(), tables.cend(), [&](const QString &t) {
            return t.compare(table, Qt::CaseInsensitive) == 0;
        });
        if (present)
            continue;
        const auto at = std::lower_bound(
            tables.begin(), tables.end(), table,
            [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        tables.insert(at, table);
    }
    // Dictionary tables go last, so that the joins of the tables that point at them come
    // first in the FROM clause.
    for (qsizetype i = 0; i < tables.size(); ++i)
        if (IsDictionaryTable(tables[i]))
            tables.swapItemsAt(i, tables.size() - 1);
    return tables;
}
