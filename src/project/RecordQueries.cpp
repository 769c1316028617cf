#include "RecordQueries.h"

#include "platform/SqlConnection.h"
#include "platform/SqlDialect.h"

qint64 LastInsertId(SqlConnection &connection, const QString &table)
{
    auto result = connection.query(connection.dialect().lastInsertIdQuery(table));
    return result->isEmpty() ? -1 : result->asInteger(0);
}

qint64 NextRecordCount(SqlConnection &connection, const QString &table, qint64 begin)
{
    // Inside the write that saves the record, no other user reads the same largest number.
    const SqlDialect &dialect = connection.dialect();
    if (const QString lock = dialect.recordCountLock(table); !lock.isEmpty())
        connection.executeSingle(lock);
    auto result = connection.query(dialect.maxRecordCountQuery(table));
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
