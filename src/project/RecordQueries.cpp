#include "RecordQueries.h"

#include "platform/SqlConnection.h"

qint64 LastInsertId(SqlConnection &connection, const QString &table)
{
    auto result =
        connection.query(QStringLiteral("SELECT last_insert_rowid() FROM [") + table + u']');
    return result->isEmpty() ? -1 : result->asInteger(0);
}

qint64 NextRecordCount(SqlConnection &connection, const QString &table, qint64 begin)
{
    // Only whole numbers count: one counter stored as text (an empty one from an older
    // save) would outrank every number in max() and stop the numbering.
    auto result = connection.query(QStringLiteral("SELECT max(record_count) FROM [") + table +
                                   QStringLiteral("] WHERE typeof(record_count)='integer'"));
    qint64 next = -1;
    if (!result->isEmpty()) {
        if (result->isNull(0)) {
            next = 1;
        } else {
            bool ok = false;
            const qint64 max = result->asText(0).trimmed().toLongLong(&ok);
            next = ok ? max + 1 : -1;
        }
    }
    if (next != -1 && next < begin)
        return begin;
    return next;
}
