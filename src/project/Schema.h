#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class SqlDialect;

// The schema of the project's database as read from tables.ini at start-up, and the
// fields exempt from case normalisation read from settings.ini. Built once, read-only
// afterwards; every SQL-building part asks it about tables and fields.
class Schema
{
public:
    struct Field
    {
        QString table;
        QString field;
        QString type;
    };
    struct CalcField
    {
        QString table;
        QString field;
        QString expression; // raw, as in the file
    };

    // SchemaFields entries "Table=Field=Type" and CalcFields entries "Table.Field=Expression",
    // in file order, as the rest of the engine reads them.
    QStringList SchemaFields;
    QStringList CalcFields;
    // Qualified names table.field as written under [DisableUpperCase].
    QStringList UpperCaseExclusions;

    // A missing file gives empty lists; one that is there but is not read (not a regular
    // file, or too large) throws EngineError naming it, and leaves the lists empty.
    void LoadSchemaLists(const QString &tablesIniPath);
    void LoadUpperCaseExclusions(const QString &settingsIniPath);

    bool IsDictionaryTable(const QString &table) const;
    bool SchemaHasField(const QString &table, const QString &field) const;
    QString SchemaFieldType(const QString &table, const QString &field) const;
    QString TableColumnList(const QString &table) const;
    QString ExpandCalcFields(const QString &list, bool qualified) const;
    // The same in the forms of another database: its names, the calculated fields'
    // expressions as it reads them.
    QString TableColumnList(const QString &table, const SqlDialect &dialect) const;
    QString ExpandCalcFields(const QString &list, bool qualified, const SqlDialect &dialect) const;
    bool IsCalcField(const QString &qualifiedName) const;
    QStringList JoinTableList(const QString &mainTable, const QString &fields) const;

    const std::vector<Field> &fields() const { return m_fields; }
    const std::vector<CalcField> &calcFields() const { return m_calcFields; }

    // The exemption tests of the case rules: ignoring case (with the locale's rules, done
    // once here) and exactly as written.
    bool isExcludedIgnoringCase(const QString &qualifiedName) const;
    bool isExcludedExactly(const QString &qualifiedName) const;

private:
    static QString fieldKey(const QString &table, const QString &field);

    std::vector<Field> m_fields;
    std::vector<CalcField> m_calcFields;
    QHash<QString, qsizetype> m_firstField; // "table\x1ffield" -> index in m_fields
    QHash<QString, bool> m_dictionary;      // case-folded table name -> flag
    QStringList m_exclusionsLower;
};
