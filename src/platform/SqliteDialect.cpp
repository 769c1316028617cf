#include "SqliteDialect.h"

QString SqliteDialect::name(const QString &name) const
{
    return u'[' + name + u']';
}

QString SqliteDialect::alias(const QString &name) const
{
    return u'\'' + name + u'\'';
}

QString SqliteDialect::dateLiteral(const QString &stored) const
{
    return u'"' + stored + u'"';
}

QString SqliteDialect::caseBlindLike(const QString &value, const QString &pattern, bool) const
{
    return value + QStringLiteral(" LIKE ") + pattern;
}

QString SqliteDialect::counterEquals(const QString &column, const QString &,
                                     const QString &literal) const
{
    // The column holds integers; SQLite compares a numeric text with it as a number.
    return column + QStringLiteral(" = ") + literal;
}

SqlDialect::DistinctRows SqliteDialect::distinctRows(int, const QString &) const
{
    return {QStringLiteral("SELECT DISTINCT "), QString()};
}

QString SqliteDialect::lastInsertIdQuery(const QString &table) const
{
    return QStringLiteral("SELECT last_insert_rowid() FROM ") + name(table);
}

QString SqliteDialect::maxRecordCountQuery(const QString &table) const
{
    // Only whole numbers count: one counter stored as text (an empty one from an older
    // save) would outrank every number in max() and stop the numbering.
    return QStringLiteral("SELECT max(record_count) FROM ") + name(table) +
           QStringLiteral(" WHERE typeof(record_count)='integer'");
}

QString SqliteDialect::tableCountQuery() const
{
    return QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table'");
}
