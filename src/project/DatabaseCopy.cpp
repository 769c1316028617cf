#include "DatabaseCopy.h"

#include "DatabaseCreation.h"
#include "SqlText.h"
#include "platform/EngineError.h"
#include "platform/SqlConnection.h"
#include "platform/SqlDialect.h"
#include "platform/SqlTransaction.h"

namespace {

QStringList sourceTables(SqlConnection &source)
{
    QStringList tables;
    auto rows = source.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                            "ORDER BY rowid"));
    for (; !rows->eof(); rows->next())
        tables.append(rows->asText(0));
    return tables;
}

// The tables of target whose names (in any letter case) are among names.
QStringList tablesAlreadyThere(SqlConnection &target, const QStringList &names)
{
    QStringList found;
    auto rows = target.query(QStringLiteral(
        "SELECT tablename FROM pg_catalog.pg_tables WHERE schemaname = current_schema()"));
    for (; !rows->eof(); rows->next()) {
        const QString table = rows->asText(0);
        if (names.contains(table, Qt::CaseInsensitive))
            found.append(table);
    }
    return found;
}

// One row of source as a value list for target: numbers as they are, texts as literals,
// bytes as BLOB parameters of their own.
QString rowValues(const SqlResult &row, SqlBlobParams &blobs)
{
    QStringList values;
    for (int c = 0; c < row.fieldCount(); ++c) {
        switch (row.storage(c)) {
        case SqlResult::Storage::Null:
            values.append(QStringLiteral("NULL"));
            break;
        case SqlResult::Storage::Integer:
            values.append(QString::number(row.asInteger(c)));
            break;
        case SqlResult::Storage::Real:
            // Seventeen digits give back the same double.
            values.append(QString::number(row.asReal(c), 'g', 17));
            break;
        case SqlResult::Storage::Text:
            values.append(SqlStringLiteral(row.asText(c)));
            break;
        case SqlResult::Storage::Blob: {
            const QString name = QStringLiteral(":b") + QString::number(c);
            blobs[name.mid(1)] = row.asBlob(c);
            values.append(name);
            break;
        }
        }
    }
    return values.join(u',');
}

// Copies the rows of source's table into target's table of the same name, spelled there as
// table.
qint64 copyTable(SqlConnection &source, SqlConnection &target, const QString &sourceTable,
                 const QString &table)
{
    const SqlDialect &to = target.dialect();
    auto rows = source.query(QStringLiteral("SELECT * FROM [") + sourceTable + u']');
    QStringList columns;
    for (int c = 0; c < rows->fieldCount(); ++c)
        columns.append(to.name(rows->fieldName(c)));
    const QString insert = QStringLiteral("INSERT INTO ") + to.name(table) + QStringLiteral(" (") +
                           columns.join(u',') + QStringLiteral(") VALUES (");
    qint64 count = 0;
    for (; !rows->eof(); rows->next()) {
        SqlBlobParams blobs;
        const QString values = rowValues(*rows, blobs);
        target.execute(insert + values + u')', blobs);
        ++count;
    }
    if (columns.contains(to.name(QStringLiteral("id"))))
        target.query(QStringLiteral("SELECT setval(pg_get_serial_sequence(") +
                     SqlStringLiteral(to.name(table)) +
                     QStringLiteral(", 'id'), coalesce(max(id), 0) + 1, false) FROM ") +
                     to.name(table));
    return count;
}

} // namespace

DatabaseCopyReport CopyDatabase(SqlConnection &source, SqlConnection &target,
                                const QString &tablesIniPath)
{
    const QStringList tables = sourceTables(source);
    const QStringList there = tablesAlreadyThere(target, tables);
    if (!there.isEmpty())
        throw EngineError(QStringLiteral("The database %1 already holds tables of this project "
                                         "(%2); a copy goes only into a database without them.")
                              .arg(target.path(), there.join(QStringLiteral(", "))));
    CreateDatabaseTables(target, tablesIniPath);
    DatabaseCopyReport report;
    try {
        SqlTransaction write(target);
        // Links are checked once every row is in: a record may come before the one it
        // links to.
        target.execute(QStringLiteral("SET CONSTRAINTS ALL DEFERRED"));
        for (const QString &table : tables) {
            const QStringList made = tablesAlreadyThere(target, {table});
            if (made.isEmpty())
                throw EngineError(
                    QStringLiteral("The table %1 of the database is not in tables.ini.")
                        .arg(table));
            const qint64 rows = copyTable(source, target, table, made.first());
            report.tables.append(QStringLiteral("%1: %2 rows").arg(table).arg(rows));
            report.rows += rows;
        }
        write.commit();
    } catch (...) {
        // Nothing of the copy stays: the tables made for it go again.
        target.rollbackQuietly();
        try {
            for (const QString &table : tablesAlreadyThere(target, tables))
                target.execute(QStringLiteral("DROP TABLE IF EXISTS ") +
                               target.dialect().name(table) + QStringLiteral(" CASCADE"));
        } catch (...) {
        }
        throw;
    }
    return report;
}
