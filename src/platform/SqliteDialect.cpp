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

QString SqliteDialect::columnType(const QString &type) const
{
    // Dates and times are text, flags whole numbers, pictures and files their bytes.
    // Anything else (a lower-case "date" too) is written as it stands.
    if (type == u"DATE" || type == u"TIME" || type == u"DATETIME")
        return QStringLiteral("TEXT");
    if (type == u"BOOLEAN")
        return QStringLiteral("INTEGER");
    if (type == u"IMAGE" || type == u"FILE")
        return QStringLiteral("BLOB");
    return type;
}

SqlDialect::ForeignKey SqliteDialect::cascadingForeignKey(const QString &, const QString &column,
                                                          const QString &referenced) const
{
    return {QStringLiteral("FOREIGN KEY(") + column + QStringLiteral(") REFERENCES ") + referenced +
                QStringLiteral("(id) ON DELETE CASCADE"),
            QString()};
}
