#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

// The tables a database holds and the columns of each, spelled as the database keeps them.
// They are found as SQLite finds a name: in any letter case of the Latin letters (SQLite
// folds no other letters), so that a text written for SQLite can be given the spelling a
// server that keeps letter case needs.
class SqlNames
{
public:
    void add(const QString &table, const QString &column);
    bool isEmpty() const { return m_tables.isEmpty(); }
    // The table's name as the database spells it; empty when no table has this name.
    QString table(QStringView name) const;
    // The column's name as the first of tables that has it spells it, or as the first table
    // of the database that has it when tables is empty; empty when none has such a column.
    QString column(QStringView name, const QStringList &tables = {}) const;

    // The name with its Latin letters in lower case, as SQLite compares names.
    static QString folded(QStringView name);

private:
    struct Table
    {
        QString name;
        QHash<QString, QString> columns; // folded -> as spelled
    };
    QHash<QString, Table> m_tables;      // folded table name -> table
    QHash<QString, QString> m_anyColumn; // folded column name -> its first spelling
};
