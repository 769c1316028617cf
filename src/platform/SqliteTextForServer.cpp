#include "SqliteTextForServer.h"

#include "SqlNames.h"
#include "SqlTokenizer.h"

#include <QSet>
#include <QStringList>

namespace {

using Kind = SqlToken::Kind;

QString quotedName(const QString &name)
{
    QString out = name;
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

QString textLiteral(const QString &text)
{
    QString out = text;
    out.replace(u'\'', QStringLiteral("''"));
    return u'\'' + out + u'\'';
}

// Words that are part of the grammar, never names of the database's.
bool isKeyword(const QString &folded)
{
    static const QSet<QString> keywords{QStringLiteral("all"),
                                        QStringLiteral("and"),
                                        QStringLiteral("as"),
                                        QStringLiteral("asc"),
                                        QStringLiteral("between"),
                                        QStringLiteral("by"),
                                        QStringLiteral("case"),
                                        QStringLiteral("cast"),
                                        QStringLiteral("collate"),
                                        QStringLiteral("create"),
                                        QStringLiteral("cross"),
                                        QStringLiteral("delete"),
                                        QStringLiteral("desc"),
                                        QStringLiteral("distinct"),
                                        QStringLiteral("drop"),
                                        QStringLiteral("else"),
                                        QStringLiteral("end"),
                                        QStringLiteral("escape"),
                                        QStringLiteral("except"),
                                        QStringLiteral("exists"),
                                        QStringLiteral("from"),
                                        QStringLiteral("full"),
                                        QStringLiteral("glob"),
                                        QStringLiteral("group"),
                                        QStringLiteral("having"),
                                        QStringLiteral("in"),
                                        QStringLiteral("index"),
                                        QStringLiteral("inner"),
                                        QStringLiteral("insert"),
                                        QStringLiteral("intersect"),
                                        QStringLiteral("into"),
                                        QStringLiteral("is"),
                                        QStringLiteral("join"),
                                        QStringLiteral("left"),
                                        QStringLiteral("like"),
                                        QStringLiteral("limit"),
                                        QStringLiteral("natural"),
                                        QStringLiteral("not"),
                                        QStringLiteral("null"),
                                        QStringLiteral("offset"),
                                        QStringLiteral("on"),
                                        QStringLiteral("or"),
                                        QStringLiteral("order"),
                                        QStringLiteral("outer"),
                                        QStringLiteral("right"),
                                        QStringLiteral("select"),
                                        QStringLiteral("set"),
                                        QStringLiteral("table"),
                                        QStringLiteral("then"),
                                        QStringLiteral("union"),
                                        QStringLiteral("update"),
                                        QStringLiteral("using"),
                                        QStringLiteral("values"),
                                        QStringLiteral("view"),
                                        QStringLiteral("when"),
                                        QStringLiteral("where"),
                                        QStringLiteral("with"),
                                        QStringLiteral("true"),
                                        QStringLiteral("false"),
                                        QStringLiteral("returning"),
                                        QStringLiteral("current_date"),
                                        QStringLiteral("current_time"),
                                        QStringLiteral("current_timestamp")};
    return keywords.contains(folded);
}

class Translation
{
public:
    Translation(const QString &sql, const SqlNames &names)
        : m_sql(sql), m_names(names), m_tokens(TokenizeSql(sql))
    {
        // The tables the text names, against which a column's spelling is looked up first.
        for (std::size_t i = 0; i < m_tokens.size(); ++i) {
            if (!isName(i))
                continue;
            const QString table = m_names.table(nameOf(i));
            if (!table.isEmpty() && !m_tables.contains(table))
                m_tables.append(table);
        }
    }

    QString text() const
    {
        QString out;
        out.reserve(m_sql.size() + m_sql.size() / 8);
        for (std::size_t i = 0; i < m_tokens.size(); ++i)
            out += token(i);
        return out;
    }

private:
    bool isName(std::size_t i) const
    {
        const Kind kind = m_tokens[i].kind;
        return kind == Kind::Word || kind == Kind::BracketName || kind == Kind::BacktickName ||
               kind == Kind::QuotedName;
    }

    QString nameOf(std::size_t i) const
    {
        const SqlToken &t = m_tokens[i];
        if (t.kind == Kind::BracketName || t.kind == Kind::BacktickName) {
            QString inner = t.text(m_sql).mid(1).toString();
            if (!t.unclosed)
                inner.chop(1);
            if (t.kind == Kind::BacktickName)
                inner.replace(QStringLiteral("``"), QStringLiteral("`"));
            return inner;
        }
        if (t.kind == Kind::QuotedName) {
            QString inner = t.text(m_sql).mid(1).toString();
            if (!t.unclosed)
                inner.chop(1);
            return inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        }
        return t.text(m_sql).toString();
    }

    // The significant token before i (-1: none), and after it (size: none).
    std::ptrdiff_t previous(std::size_t i) const
    {
        for (std::ptrdiff_t j = std::ptrdiff_t(i) - 1; j >= 0; --j)
            if (!m_tokens[std::size_t(j)].isSpace())
                return j;
        return -1;
    }
    std::size_t next(std::size_t i) const
    {
        for (std::size_t j = i + 1; j < m_tokens.size(); ++j)
            if (!m_tokens[j].isSpace())
                return j;
        return m_tokens.size();
    }
    bool kindAt(std::ptrdiff_t i, Kind kind) const
    {
        return i >= 0 && std::size_t(i) < m_tokens.size() && m_tokens[std::size_t(i)].kind == kind;
    }
    bool afterAs(std::size_t i) const
    {
        const std::ptrdiff_t p = previous(i);
        return kindAt(p, Kind::Word) &&
               SqlNames::folded(m_tokens[std::size_t(p)].text(m_sql)) == u"as" &&
               !insideCast(std::size_t(p));
    }
    // Whether token i stands inside CAST(...), where AS is followed by a type, not an alias.
    bool insideCast(std::size_t i) const
    {
        int depth = 0;
        for (std::ptrdiff_t j = std::ptrdiff_t(i) - 1; j >= 0; --j) {
            const Kind kind = m_tokens[std::size_t(j)].kind;
            if (kind == Kind::Close) {
                ++depth;
            } else if (kind == Kind::Open && depth-- == 0) {
                const std::ptrdiff_t word = previous(std::size_t(j));
                return kindAt(word, Kind::Word) &&
                       SqlNames::folded(m_tokens[std::size_t(word)].text(m_sql)) == u"cast";
            }
        }
        return false;
    }

    // The database's spelling of the name at i, by where it stands; empty when it names
    // nothing of the database's.
    QString spelling(std::size_t i) const
    {
        const QString name = nameOf(i);
        const std::ptrdiff_t before = previous(i);
        if (kindAt(before, Kind::Dot)) {
            // table.column: the column of that table first.
            const std::ptrdiff_t owner = previous(std::size_t(before));
            QStringList tables;
            if (owner >= 0 && isName(std::size_t(owner)))
                tables.append(m_names.table(nameOf(std::size_t(owner))));
            tables.removeAll(QString());
            const QString column = m_names.column(name, tables);
            return column.isEmpty() ? m_names.column(name) : column;
        }
        if (kindAt(std::ptrdiff_t(next(i)), Kind::Dot))
            return m_names.table(name);
        QString column = m_names.column(name, m_tables);
        if (column.isEmpty())
            column = m_names.table(name);
        if (column.isEmpty() && m_tables.isEmpty())
            column = m_names.column(name);
        return column;
    }

    QString token(std::size_t i) const
    {
        const SqlToken &t = m_tokens[i];
        const QString written = t.text(m_sql).toString();
        switch (t.kind) {
        case Kind::Word: {
            const QString folded = SqlNames::folded(written);
            if (folded == u"like")
                return written.front().isUpper() ? QStringLiteral("ILIKE")
                                                 : QStringLiteral("ilike");
            if (isKeyword(folded))
                return written;
            if (kindAt(std::ptrdiff_t(next(i)), Kind::Open)) {
                // A function's call. date(...) with one argument would be read as a
                // conversion to the server's date type: the schema's own date() is meant.
                const std::ptrdiff_t before = previous(i);
                if (folded == u"date" && !kindAt(before, Kind::Dot))
                    return QStringLiteral("public.") + written;
                return written;
            }
            if (afterAs(i))
                return quotedName(written);
            const QString name = spelling(i);
            return name.isEmpty() ? written : quotedName(name);
        }
        case Kind::BracketName:
        case Kind::BacktickName: {
            const QString name = spelling(i);
            return quotedName(name.isEmpty() ? nameOf(i) : name);
        }
        case Kind::QuotedName: {
            if (afterAs(i))
                return quotedName(nameOf(i));
            const QString name = spelling(i);
            // SQLite reads a double-quoted word that names nothing as a text.
            return name.isEmpty() ? textLiteral(nameOf(i)) : quotedName(name);
        }
        case Kind::Operator:
            return written == u"==" ? QStringLiteral("=") : written;
        case Kind::Blob: {
            QString hex = written.mid(2);
            hex.chop(1);
            return QStringLiteral("'\\x") + hex + QStringLiteral("'::bytea");
        }
        default:
            return written;
        }
    }

    const QString &m_sql;
    const SqlNames &m_names;
    std::vector<SqlToken> m_tokens;
    QStringList m_tables;
};

} // namespace

QString SqliteTextForServer(const QString &sqliteText, const SqlNames &names)
{
    if (sqliteText.isEmpty())
        return sqliteText;
    return Translation(sqliteText, names).text();
}
