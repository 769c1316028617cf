#include "SqlTokenizer.h"

namespace {

using Kind = SqlToken::Kind;

bool isIdentifierStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c.unicode() >= 0x80;
}

bool isIdentifierPart(QChar c)
{
    return isIdentifierStart(c) || (c >= u'0' && c <= u'9') || c == u'$';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

// The end of a quoted token that starts at pos with quote and ends with closing; a doubled
// closing character stands for itself unless the quote has no escape (brackets).
qsizetype quotedEnd(const QString &sql, qsizetype pos, QChar closing, bool doubles, bool *unclosed)
{
    const qsizetype n = sql.size();
    qsizetype i = pos + 1;
    while (i < n) {
        if (sql.at(i) == closing) {
            if (doubles && i + 1 < n && sql.at(i + 1) == closing) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    *unclosed = true;
    return n;
}

qsizetype numberEnd(const QString &sql, qsizetype i)
{
    const qsizetype n = sql.size();
    if (sql.at(i) == u'0' && i + 2 < n && (sql.at(i + 1) == u'x' || sql.at(i + 1) == u'X')) {
        i += 2;
        while (i < n &&
               (isDigit(sql.at(i)) || (sql.at(i).toLower() >= u'a' && sql.at(i).toLower() <= u'f')))
            ++i;
        return i;
    }
    while (i < n && isDigit(sql.at(i)))
        ++i;
    if (i < n && sql.at(i) == u'.') {
        ++i;
        while (i < n && isDigit(sql.at(i)))
            ++i;
    }
    if (i < n && (sql.at(i) == u'e' || sql.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (sql.at(j) == u'+' || sql.at(j) == u'-'))
            ++j;
        if (j < n && isDigit(sql.at(j))) {
            i = j;
            while (i < n && isDigit(sql.at(i)))
                ++i;
        }
    }
    return i;
}

} // namespace

// A PostgreSQL dollar-quoted literal's opening tag at pos ("$$", "$body$"); 0 when none.
qsizetype dollarTag(const QString &sql, qsizetype pos)
{
    qsizetype i = pos + 1;
    while (i < sql.size() && sql.at(i) != u'$') {
        if (!isIdentifierStart(sql.at(i)) && !(i > pos + 1 && isDigit(sql.at(i))))
            return 0;
        ++i;
    }
    return i < sql.size() ? i - pos + 1 : 0;
}

// The end of a nested PostgreSQL block comment that opens at pos.
qsizetype nestedCommentEnd(const QString &sql, qsizetype pos, bool *unclosed)
{
    int depth = 0;
    qsizetype i = pos;
    while (i + 1 < sql.size()) {
        if (sql.at(i) == u'/' && sql.at(i + 1) == u'*') {
            ++depth;
            i += 2;
        } else if (sql.at(i) == u'*' && sql.at(i + 1) == u'/') {
            i += 2;
            if (--depth == 0)
                return i;
        } else {
            ++i;
        }
    }
    *unclosed = true;
    return sql.size();
}

std::vector<SqlToken> TokenizeSql(const QString &sql, SqlSyntax syntax)
{
    const bool postgres = syntax == SqlSyntax::Postgres;
    std::vector<SqlToken> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        SqlToken t;
        t.begin = i;
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        qsizetype end = i + 1;
        if (isBlank(c)) {
            t.kind = Kind::Space;
            while (end < n && isBlank(sql.at(end)))
                ++end;
        } else if (c == u'-' && next == u'-') {
            t.kind = Kind::Comment;
            end = sql.indexOf(u'\n', i);
            end = end < 0 ? n : end;
        } else if (postgres && c == u'/' && next == u'*') {
            t.kind = Kind::Comment;
            end = nestedCommentEnd(sql, i, &t.unclosed);
        } else if (postgres && c == u'$' && dollarTag(sql, i) > 0) {
            t.kind = Kind::String;
            const QString tag = sql.mid(i, dollarTag(sql, i));
            const qsizetype close = sql.indexOf(tag, i + tag.size());
            t.unclosed = close < 0;
            end = close < 0 ? n : close + tag.size();
        } else if (postgres && c == u':' && next == u':') {
            t.kind = Kind::Operator; // a cast
            end = i + 2;
        } else if (postgres && (c == u'[' || c == u']' || c == u'`')) {
            t.kind = Kind::Other;
        } else if (c == u'/' && next == u'*') {
            t.kind = Kind::Comment;
            end = sql.indexOf(QStringLiteral("*/"), i + 2);
            t.unclosed = end < 0;
            end = end < 0 ? n : end + 2;
        } else if (c == u'\'') {
            t.kind = Kind::String;
            end = quotedEnd(sql, i, u'\'', true, &t.unclosed);
        } else if (c == u'"') {
            t.kind = Kind::QuotedName;
            end = quotedEnd(sql, i, u'"', true, &t.unclosed);
        } else if (c == u'[') {
            t.kind = Kind::BracketName;
            end = quotedEnd(sql, i, u']', false, &t.unclosed);
        } else if (c == u'`') {
            t.kind = Kind::BacktickName;
            end = quotedEnd(sql, i, u'`', true, &t.unclosed);
        } else if ((c == u'x' || c == u'X') && next == u'\'') {
            t.kind = Kind::Blob;
            end = quotedEnd(sql, i + 1, u'\'', false, &t.unclosed);
        } else if (isDigit(c) || (c == u'.' && isDigit(next))) {
            t.kind = Kind::Number;
            end = numberEnd(sql, i);
        } else if (isIdentifierStart(c)) {
            t.kind = Kind::Word;
            while (end < n && isIdentifierPart(sql.at(end)))
                ++end;
        } else if (c == u'?') {
            t.kind = Kind::Parameter;
            while (end < n && isDigit(sql.at(end)))
                ++end;
        } else if ((c == u':' || c == u'@' || c == u'$') && end < n &&
                   isIdentifierPart(sql.at(end))) {
            t.kind = Kind::Parameter;
            while (end < n && isIdentifierPart(sql.at(end)))
                ++end;
        } else if (c == u'(') {
            t.kind = Kind::Open;
        } else if (c == u')') {
            t.kind = Kind::Close;
        } else if (c == u',') {
            t.kind = Kind::Comma;
        } else if (c == u'.') {
            t.kind = Kind::Dot;
        } else if (c == u';') {
            t.kind = Kind::Semicolon;
        } else if (QStringLiteral("+-*/%&|~<>=!").contains(c)) {
            t.kind = Kind::Operator;
            static const char *const pairs[] = {"->>", "||", "==", "!=", "<>",
                                                "<=",  ">=", "<<", ">>", "->"};
            for (const char *op : pairs) {
                const QLatin1StringView text(op);
                if (QStringView(sql).mid(i, text.size()) == text) {
                    end = i + text.size();
                    break;
                }
            }
        } else {
            t.kind = Kind::Other;
        }
        t.length = end - i;
        tokens.push_back(t);
        i = end;
    }
    return tokens;
}

QStringList SplitSqlStatements(const QString &sql, SqlSyntax syntax)
{
    QStringList statements;
    qsizetype start = 0;
    bool something = false;
    const std::vector<SqlToken> tokens = TokenizeSql(sql, syntax);
    for (const SqlToken &t : tokens) {
        if (t.kind == Kind::Semicolon) {
            if (something)
                statements.append(sql.mid(start, t.begin - start));
            start = t.begin + t.length;
            something = false;
        } else if (!t.isSpace()) {
            something = true;
        }
    }
    if (something)
        statements.append(sql.mid(start));
    return statements;
}

QString SqlTokenName(QStringView token)
{
    if (token.isEmpty())
        return QString();
    const QChar open = token.front();
    QChar close;
    if (open == u'"' || open == u'`' || open == u'\'')
        close = open;
    else if (open == u'[')
        close = u']';
    else
        return token.toString();
    QStringView inner = token.mid(1);
    if (!inner.isEmpty() && inner.back() == close)
        inner.chop(1);
    QString name = inner.toString();
    if (open != u'[')
        name.replace(QString(2, close), QString(close));
    return name;
}
