#include "SqlNames.h"

QString SqlNames::folded(QStringView name)
{
    QString f = name.toString();
    for (QChar &c : f)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return f;
}

void SqlNames::add(const QString &table, const QString &column)
{
    Table &t = m_tables[folded(table)];
    if (t.name.isEmpty())
        t.name = table;
    const QString key = folded(column);
    if (column.isEmpty())
        return;
    if (!t.columns.contains(key))
        t.columns.insert(key, column);
    if (!m_anyColumn.contains(key))
        m_anyColumn.insert(key, column);
}

QString SqlNames::table(QStringView name) const
{
    const auto it = m_tables.constFind(folded(name));
    return it == m_tables.constEnd() ? QString() : it->name;
}

QString SqlNames::column(QStringView name, const QStringList &tables) const
{
    const QString key = folded(name);
    if (tables.isEmpty())
        return m_anyColumn.value(key);
    for (const QString &table : tables) {
        const auto t = m_tables.constFind(folded(table));
        if (t == m_tables.constEnd())
            continue;
        const auto c = t->columns.constFind(key);
        if (c != t->columns.constEnd())
            return *c;
    }
    return QString();
}
