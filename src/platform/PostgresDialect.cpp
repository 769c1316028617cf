#include "PostgresDialect.h"

#include "SqlNames.h"

#include <QStringList>

namespace {

QString quoted(const QString &text, QChar quote)
{
    QString out;
    out.reserve(text.size() + 2);
    out += quote;
    for (const QChar c : text) {
        if (c == quote)
            out += quote;
        out += c;
    }
    out += quote;
    return out;
}

} // namespace

PostgresDialect::PostgresDialect(std::function<const SqlNames &()> names)
    : m_names(std::move(names))
{
}

QString PostgresDialect::name(const QString &name) const
{
    return quoted(name, u'"');
}

QString PostgresDialect::bareName(const QString &name) const
{
    QStringList parts = name.split(u'.');
    for (QString &part : parts)
        part = quoted(part, u'"');
    return parts.join(u'.');
}

QString PostgresDialect::dateLiteral(const QString &stored) const
{
    return quoted(stored, u'\'');
}

QString PostgresDialect::caseBlindLike(const QString &value, const QString &pattern,
                                       bool textValue) const
{
    // SQLite's LIKE knows no escape character unless one is named; the server's takes "\"
    // by default, which a typed text may hold.
    return (textValue ? value : QStringLiteral("CAST(") + value + QStringLiteral(" AS text)")) +
           QStringLiteral(" ILIKE ") + pattern + QStringLiteral(" ESCAPE ''");
}

QString PostgresDialect::counterEquals(const QString &column, const QString &typed,
                                       const QString &literal) const
{
    // The column holds whole numbers; a typed text that is none finds no record, as SQLite
    // finds none, where the server would refuse to read it as a number.
    bool ok = false;
    const qint64 number = typed.trimmed().toLongLong(&ok);
    if (ok)
        return column + QStringLiteral(" = ") + QString::number(number);
    return QStringLiteral("CAST(") + column + QStringLiteral(" AS text) = ") + literal;
}

SqlDialect::DistinctRows PostgresDialect::distinctRows(int columns, const QString &orderBy) const
{
    if (orderBy.isEmpty())
        return {QStringLiteral("SELECT DISTINCT "), QString()};
    // The server orders DISTINCT rows only by what they show; grouping by every column
    // gives the same rows and lets them be ordered by any column of the listed table (the
    // table's id is among them) and by the ordering itself.
    QStringList positions;
    for (int c = 1; c <= columns; ++c)
        positions.append(QString::number(c));
    return {QStringLiteral("SELECT "),
            QStringLiteral(" GROUP BY ") + positions.join(u',') + u',' + orderBy};
}

QString PostgresDialect::returningId(const QString &insert) const
{
    QString text = insert.trimmed();
    while (text.endsWith(u';'))
        text.chop(1);
    return text + QStringLiteral(" RETURNING id");
}

QString PostgresDialect::lastInsertIdQuery(const QString &table) const
{
    return QStringLiteral("SELECT lastval() FROM ") + name(table);
}

QString PostgresDialect::maxRecordCountQuery(const QString &table) const
{
    return QStringLiteral("SELECT max(record_count) FROM ") + name(table);
}

QString PostgresDialect::recordCountLock(const QString &table) const
{
    // Held until the write ends: a second user's number is read once the first user's
    // record is in.
    return QStringLiteral("SELECT pg_advisory_xact_lock(hashtextextended(") +
           quoted(QStringLiteral("record_count ") + table, u'\'') + QStringLiteral(", 0))");
}

QString PostgresDialect::tableCountQuery() const
{
    return QStringLiteral("SELECT count(*) FROM pg_catalog.pg_tables "
                          "WHERE schemaname = current_schema()");
}

QString PostgresDialect::designerSql(const QString &sqliteText) const
{
    return sqliteText;
}
