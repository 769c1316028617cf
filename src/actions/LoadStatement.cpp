#include "LoadStatement.h"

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
                           const Schema &schema)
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
    QString select = schema.ExpandCalcFields(schema.TableColumnList(table), true);
    QString joins;
    if (!linkedTables.isEmpty() && !linkedColumns.isEmpty()) {
        for (const QString &column : linkedColumns) {
            QString alias = column;
            alias.remove(u'[').remove(u']');
            select += u',' + column + QStringLiteral(" AS \"") + alias + u'"';
        }
        for (const QString &x : linkedTables)
            joins += QStringLiteral(" LEFT OUTER JOIN [") + x + QStringLiteral("] ON [") + table +
                     QStringLiteral("].[id_") + x + QStringLiteral("] = [") + x +
                     QStringLiteral("].id");
    }
    return QStringLiteral("SELECT ") + select + QStringLiteral(" FROM [") + table + u']' + joins +
           QStringLiteral(" WHERE [") + table + QStringLiteral("].id=") + QString::number(id);
}
