#include "platform/ServerAddress.h"
#include "platform/SqlTokenizer.h"

#include <QtTest>

// Where one statement of a text ends and the next begins, for SQLite's grammar and for the
// server's; and a server's address read from its URI and written back.

class tst_SqlTokenizer : public QObject
{
    Q_OBJECT

private slots:
    void statementsEndOnlyAtTheirSemicolon_data();
    void statementsEndOnlyAtTheirSemicolon();
    void quotedNamesLoseTheirQuotes_data();
    void quotedNamesLoseTheirQuotes();
    void serverAddressesRoundTrip_data();
    void serverAddressesRoundTrip();
    void filePathsAndBrokenUrisAreNoAddresses();
};

void tst_SqlTokenizer::statementsEndOnlyAtTheirSemicolon_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<QStringList>("statements");

    QTest::newRow("two") << "SELECT 1; SELECT 2;" << false << QStringList{"SELECT 1", " SELECT 2"};
    QTest::newRow("in literals and names")
        << "SELECT ';', \";\", [;], `;` FROM t; DELETE FROM t" << false
        << QStringList{"SELECT ';', \";\", [;], `;` FROM t", " DELETE FROM t"};
    QTest::newRow("doubled quotes") << "SELECT 'it''s;'; SELECT \"a\"\";\"" << false
                                    << QStringList{"SELECT 'it''s;'", " SELECT \"a\"\";\""};
    QTest::newRow("comments") << "SELECT 1 -- ; not here\n; /* ; */ ; -- only a comment" << false
                              << QStringList{"SELECT 1 -- ; not here\n"};
    QTest::newRow("an unclosed literal runs to the end")
        << "SELECT 'a; SELECT 2" << false << QStringList{"SELECT 'a; SELECT 2"};
    QTest::newRow("blank statements go")
        << " ;;\n; SELECT 1 ;  " << false << QStringList{" SELECT 1 "};
    QTest::newRow("a server's dollar quotes")
        << "CREATE FUNCTION f() RETURNS int AS $body$ SELECT 1; $body$ LANGUAGE sql; SELECT $1"
        << true
        << QStringList{"CREATE FUNCTION f() RETURNS int AS $body$ SELECT 1; $body$ LANGUAGE sql",
                       " SELECT $1"};
    QTest::newRow("a server's nested comments")
        << "SELECT /* a /* ; */ ; */ 1; SELECT 2" << true
        << QStringList{"SELECT /* a /* ; */ ; */ 1", " SELECT 2"};
    QTest::newRow("a server's brackets are no names")
        << "SELECT a[1]; SELECT ']'" << true << QStringList{"SELECT a[1]", " SELECT ']'"};
}

void tst_SqlTokenizer::statementsEndOnlyAtTheirSemicolon()
{
    QFETCH(QString, text);
    QFETCH(bool, postgres);
    QFETCH(QStringList, statements);
    QCOMPARE(SplitSqlStatements(text, postgres ? SqlSyntax::Postgres : SqlSyntax::Sqlite),
             statements);
}

void tst_SqlTokenizer::quotedNamesLoseTheirQuotes_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("name");

    QTest::newRow("double quotes") << "\"a\"\"b\""
                                   << "a\"b";
    QTest::newRow("brackets") << "[a]]"
                              << "a]";
    QTest::newRow("backticks") << "`a``b`"
                               << "a`b";
    QTest::newRow("bare") << "Orders"
                          << "Orders";
    QTest::newRow("unclosed") << "\"abc"
                              << "abc";
}

void tst_SqlTokenizer::quotedNamesLoseTheirQuotes()
{
    QFETCH(QString, token);
    QFETCH(QString, name);
    QCOMPARE(SqlTokenName(token), name);
}

void tst_SqlTokenizer::serverAddressesRoundTrip_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("written");

    QTest::newRow("every part") << "postgresql://clerk@db.office.lan:5432/trade"
                                << "db.office.lan:5432/trade"
                                << "postgresql://clerk@db.office.lan:5432/trade";
    QTest::newRow("a password is left out") << "postgres://clerk:secret@db/trade?sslmode=require"
                                            << "db/trade"
                                            << "postgresql://clerk@db/trade?sslmode=require";
    QTest::newRow("a socket folder") << "postgresql:///trade?host=/run/postgresql&port=5433"
                                     << "/run/postgresql:5433/trade"
                                     << "postgresql://:5433/trade?host=%2Frun%2Fpostgresql";
    QTest::newRow("characters that need encoding")
        << "postgresql://%D0%B1%D1%83%D1%85@[::1]/%D1%82 %40"
        << "::1/т @"
        << "postgresql://%D0%B1%D1%83%D1%85@[::1]/%D1%82%20%40";
}

void tst_SqlTokenizer::serverAddressesRoundTrip()
{
    QFETCH(QString, uri);
    QFETCH(QString, shown);
    QFETCH(QString, written);
    const std::optional<ServerAddress> address = ServerAddress::fromUri(uri);
    QVERIFY(address);
    QCOMPARE(address->shown(), shown);
    QCOMPARE(address->toUri(), written);
    QCOMPARE(ServerAddress::fromUri(written)->toUri(), written);
}

void tst_SqlTokenizer::filePathsAndBrokenUrisAreNoAddresses()
{
    QVERIFY(!ServerAddress::fromUri("/mnt/office/sqlite.db"));
    QVERIFY(!ServerAddress::fromUri("host=db dbname=trade"));
    QVERIFY(!ServerAddress::fromUri("postgresql://clerk@[::1/trade"));
}

QTEST_GUILESS_MAIN(tst_SqlTokenizer)
#include "tst_sqltokenizer.moc"
