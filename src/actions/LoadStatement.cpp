#include "LoadStatement.h"

#include "platform/SqlDialect.h"
#include "project/Schema.h"

#include <QCollator>
#include <QStringList>

#include <algorithm>

namespace {

// A list kept sorted without regard to case that ignores an entry equal to one present.
void insertSortedUnique(QStringList &list, const QString &entry, const QCollator &collator)
{
    for (const QString &e : list)
        if (e.compare(entry, Qt::CaseInsensitive) == 0)
            return;
    const auto at =
        std::lower_bound(list.begin(), list.end(), entry, [&](const QString &a, const QString &b) {
            return collator.compare(a, b) < 0;
        });
    list.insert(at, entry);
}

} // namespace

QString BuildLoadStatement(const QString &table, qint64 id, const std::vector<LoadField> &fields,
                           const Schema &schema, const SqlDialect &dialect)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList linkedTables, linkedColumns;
    for (const LoadField &f : fields) {
        const QString &x = f.table;
        if (x.isEmpty() || x == table || !schema.SchemaHasField(table, QStringLiteral("id_") + x))
            continue;
        insertSortedUnique(linkedTables, x, collator);
        const QString column = u'[' + x + QStringLiteral("].[") + f.field;
        insertSortedUnique(linkedColumns, column + u']', collator);
        if (f.withFileName)
            insertSortedUnique(linkedColumns, column + QStringLiteral("_filename]"), collator);
    }
    QString select = schema.ExpandCalcFields(schema.TableColumnList(table, dialect), true, dialect);
    QString joins;
    if (!linkedTables.isEmpty() && !linkedColumns.isEmpty()) {
        // Named X.F, as a control of table X looks its column up; a double-quoted name
        // after AS is an alias in every database.
        for (const QString &column : linkedColumns) {
            const qsizetype between = column.indexOf(QStringLiteral("].["));
            QString alias = column;
            alias.remove(u'[').remove(u']');
            select += u',' +
                      dialect.column(column.mid(1, between - 1),
                                     column.mid(between + 3, column.size() - between - 4)) +
                      QStringLiteral(" AS \"") + alias + u'"';
        }
        for (const QString &x : linkedTables)
            joins += QStringLiteral(" LEFT OUTER JOIN ") + dialect.name(x) +
                     QStringLiteral(" ON ") + dialect.column(table, QStringLiteral("id_") + x) +
                     QStringLiteral(" = ") + dialect.name(x) + QStringLiteral(".id");
    }
    return QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + dialect.name(table) +
           joins + QStringLiteral(" WHERE ") + dialect.name(table) + QStringLiteral(".id=") +
           QString::number(id);
}
