#pragma once

#include "SqlDialect.h"

// SQLite's own forms: brackets around names, double-quoted dates, LIKE, last_insert_rowid().
class SqliteDialect : public SqlDialect
{
public:
    QString name(const QString &name) const override;
    QString bareName(const QString &name) const override { return name; }
    QString alias(const QString &name) const override;
    QString dateLiteral(const QString &stored) const override;
    QString caseBlindLike(const QString &value, const QString &pattern,
                          bool textValue) const override;
    QString counterEquals(const QString &column, const QString &typed,
                          const QString &literal) const override;
    DistinctRows distinctRows(int columns, const QString &orderBy) const override;
    QString returningId(const QString &insert) const override { return insert; }
    QString lastInsertIdQuery(const QString &table) const override;
    QString maxRecordCountQuery(const QString &table) const override;
    // BEGIN IMMEDIATE has taken the database's write lock already.
    QString recordCountLock(const QString &) const override { return QString(); }
    QString tableCountQuery() const override;
    QString idColumn() const override { return QStringLiteral("id INTEGER PRIMARY KEY ASC"); }
    QString columnType(const QString &schemaType) const override;
    // Written without brackets, in the table's statement: SQLite checks it when rows are
    // written, so the table it names may come later.
    ForeignKey cascadingForeignKey(const QString &table, const QString &column,
                                   const QString &referenced) const override;
    QStringList schemaExtras() const override { return {}; }
    // BEGIN IMMEDIATE has taken the database's write lock already.
    QString creationLock() const override { return QString(); }
    QString designerSql(const QString &sqliteText) const override { return sqliteText; }
};
