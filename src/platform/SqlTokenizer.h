#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// One token of an SQL text, as SQLite's own tokenizer tells them apart.
struct SqlToken
{
    enum class Kind
    {
        Space,
        Comment,      // -- to the end of the line, or /* ... */
        Word,         // a keyword or a bare name: letters, digits, "_", "$", any non-ASCII
        Number,       // 12, 1.5, .5, 1e3, 0x1F
        String,       // '...' with '' inside
        QuotedName,   // "..." with "" inside: a name, or for SQLite a text where no name fits
        BracketName,  // [...]
        BacktickName, // `...` with `` inside
        Blob,         // X'...'
        Parameter,    // ?, ?1, :name, @name, $name
        Operator,     // || == != <> <= >= << >> -> ->> and + - * / % & | ~ < > = !
        Open,
        Close,
        Comma,
        Dot,
        Semicolon,
        Other
    };
    Kind kind = Kind::Other;
    qsizetype begin = 0;
    qsizetype length = 0;
    // A quoted token or a block comment without its closing character(s): the text ended.
    bool unclosed = false;

    QStringView text(const QString &sql) const { return QStringView(sql).mid(begin, length); }
    bool isSpace() const { return kind == Kind::Space || kind == Kind::Comment; }
};

// Whose grammar a text follows. PostgreSQL's own texts (the engine's statements for a
// server) have $tag$...$tag$ literals and nested block comments, and no [...] or `...` names.
enum class SqlSyntax
{
    Sqlite,
    Postgres
};

// Every token of sql in order; together they cover the whole text.
std::vector<SqlToken> TokenizeSql(const QString &sql, SqlSyntax syntax = SqlSyntax::Sqlite);

// The statements of a text, each without the ";" that ends it: split only at a ";" outside
// every literal, quoted name and comment. Statements holding nothing but blanks and
// comments are left out.
QStringList SplitSqlStatements(const QString &sql, SqlSyntax syntax = SqlSyntax::Sqlite);

// The name a quoted token stands for: the text inside its quotes, a doubled quote as one.
// A bare word comes back as it is.
QString SqlTokenName(QStringView token);
