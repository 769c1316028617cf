#pragma once

#include <QString>
#include <QStringList>

// What the engine's own statements write differently for each database: how names and the
// engine's date texts are written, the case-blind LIKE of searches, the new row's id, the
// next record number under a lock, the catalogue's questions. Statement builders ask the
// connection's dialect instead of writing one database's text. Text the project's designer
// wrote (for SQLite) goes through designerSql(). Named BLOB parameters (":photo") are
// written the same for both; each connection binds them its own way.
class SqlDialect
{
public:
    virtual ~SqlDialect() = default;

    // A table or column name: [Orders] for SQLite, "Orders" for a server.
    virtual QString name(const QString &name) const = 0;
    // A column of a table: [Orders].[Total].
    QString column(const QString &table, const QString &field) const
    {
        return name(table) + u'.' + name(field);
    }
    // A name the engine writes without brackets (Orders.id_Customers, id_Customers, a
    // project's link name): as it stands for SQLite, which reads names in any letter case;
    // each part quoted for a server, which keeps the letter case only of quoted names.
    virtual QString bareName(const QString &name) const = 0;
    // The name given to a calculated column: 'Orders.total' for SQLite.
    virtual QString alias(const QString &name) const = 0;
    // A stored date/time text the engine formats itself ("2024-05-01 00:00:00.000"): a
    // double-quoted text for SQLite, which reads it so when no column has that name.
    virtual QString dateLiteral(const QString &stored) const = 0;
    // A text pattern compared without regard to the case of Latin letters, as SQLite's LIKE
    // compares: value LIKE pattern. A value that is not a text column is compared as text.
    virtual QString caseBlindLike(const QString &value, const QString &pattern,
                                  bool textValue) const = 0;
    // A record counter compared with what the user typed into a counter filter (literal is
    // typed as a string literal).
    virtual QString counterEquals(const QString &column, const QString &typed,
                                  const QString &literal) const = 0;

    // A search's rows without duplicates, ordered by orderBy (empty: unordered): the words
    // that start the statement ("SELECT DISTINCT ") and what comes after its conditions,
    // before the ORDER BY (columns: how many the select list has).
    struct DistinctRows
    {
        QString select;
        QString grouping;
    };
    virtual DistinctRows distinctRows(int columns, const QString &orderBy) const = 0;

    // An INSERT written so that lastInsertRowId() tells the new row's id once it has run.
    virtual QString returningId(const QString &insert) const = 0;
    // The query of a table's last inserted row id: last_insert_rowid() for SQLite.
    virtual QString lastInsertIdQuery(const QString &table) const = 0;
    // The largest whole-number record counter of a table (NULL when there is none).
    virtual QString maxRecordCountQuery(const QString &table) const = 0;
    // Run before maxRecordCountQuery() inside the write that inserts the record, so that no
    // other user reads the same largest number before that write ends; empty when the write
    // transaction already keeps every other writer out.
    virtual QString recordCountLock(const QString &table) const = 0;
    // The number of tables the database holds.
    virtual QString tableCountQuery() const = 0;

    // Schema creation. The record's id column, first in every table.
    virtual QString idColumn() const = 0;
    // The column type a tables.ini type is stored in (TEXT, INTEGER, REAL, the date and time
    // texts, BOOLEAN, IMAGE and FILE; anything else as the database takes it).
    virtual QString columnType(const QString &schemaType) const = 0;
    // A required link whose records go with the record they link to: a clause of the
    // table's statement, or a statement run once every table is there.
    struct ForeignKey
    {
        QString clause;
        QString statement;
    };
    virtual ForeignKey cascadingForeignKey(const QString &table, const QString &column,
                                           const QString &referenced) const = 0;
    // Statements that follow the tables in the creation: what designer texts written for
    // SQLite need of the database.
    virtual QStringList schemaExtras() const = 0;
    // Run first in the creation's write, so that two programs starting on a new database
    // at once create it once; empty when the write transaction already sees to it.
    virtual QString creationLock() const = 0;
    // " LIMIT n", as both write it.
    static QString limit(qint64 rows) { return QStringLiteral(" LIMIT ") + QString::number(rows); }

    // A text the project's designer wrote for SQLite (a button's statements, a calculated
    // field, a grid's filter or sort), as this database reads it.
    virtual QString designerSql(const QString &sqliteText) const = 0;
};
