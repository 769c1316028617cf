#pragma once

#include "SqlDialect.h"

#include <functional>

class SqlNames;

// PostgreSQL's forms: names in double quotes (the server keeps the letter case of quoted
// names only, and the tables were made with their tables.ini spelling), single-quoted texts,
// ILIKE, RETURNING id, a lock of the record counter for the length of the write.
class PostgresDialect : public SqlDialect
{
public:
    // names: the database's tables and columns, which designer texts are read against;
    // asked for only when a designer text is translated.
    explicit PostgresDialect(std::function<const SqlNames &()> names = {});

    QString name(const QString &name) const override;
    QString bareName(const QString &name) const override;
    QString alias(const QString &name) const override { return this->name(name); }
    QString dateLiteral(const QString &stored) const override;
    QString caseBlindLike(const QString &value, const QString &pattern,
                          bool textValue) const override;
    QString counterEquals(const QString &column, const QString &typed,
                          const QString &literal) const override;
    DistinctRows distinctRows(int columns, const QString &orderBy) const override;
    QString returningId(const QString &insert) const override;
    QString lastInsertIdQuery(const QString &table) const override;
    QString maxRecordCountQuery(const QString &table) const override;
    QString recordCountLock(const QString &table) const override;
    QString tableCountQuery() const override;
    // Ids are identity columns that also take a given id (a copied database keeps its ids).
    QString idColumn() const override;
    QString columnType(const QString &schemaType) const override;
    // Added once every table is there: the server checks the table it names at once.
    ForeignKey cascadingForeignKey(const QString &table, const QString &column,
                                   const QString &referenced) const override;
    QStringList schemaExtras() const override;
    QString creationLock() const override;
    QString designerSql(const QString &sqliteText) const override;

private:
    std::function<const SqlNames &()> m_names;
};
