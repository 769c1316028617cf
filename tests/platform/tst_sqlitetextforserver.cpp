#include "platform/SqlNames.h"
#include "platform/SqliteTextForServer.h"

#include <QtTest>

// Texts written for SQLite as a server that keeps the letter case of quoted names reads them:
// names get the database's spelling, double-quoted words that name nothing become texts,
// and what a typed value brings in stays a literal.

class tst_SqliteTextForServer : public QObject
{
    Q_OBJECT

private slots:
    void translated_data();
    void translated();
};

void tst_SqliteTextForServer::translated_data()
{
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("server");

    QTest::newRow("bare names in any letter case")
        << "SELECT name, total FROM orders o JOIN customers ON o.id_customers = customers.id"
        << "SELECT \"Name\", \"Total\" FROM \"Orders\" o JOIN \"Customers\" ON "
           "o.\"id_Customers\" = \"Customers\".\"id\"";
    QTest::newRow("bracketed and backticked names")
        << "SELECT [Orders].[Total], `Order Lines`.qty FROM [orders], `Order Lines`"
        << "SELECT \"Orders\".\"Total\", \"Order Lines\".\"Qty\" FROM \"Orders\", "
           "\"Order Lines\"";
    QTest::newRow("a bracketed name the database lacks keeps its spelling")
        << "SELECT [No Such] FROM [Orders]"
        << "SELECT \"No Such\" FROM \"Orders\"";
    QTest::newRow("a double-quoted name") << "SELECT \"total\" FROM Orders"
                                          << "SELECT \"Total\" FROM \"Orders\"";
    QTest::newRow("a double-quoted word that names nothing is a text")
        << "SELECT * FROM Orders WHERE Date >= \"2024-05-01\" AND Note = \"it's\""
        << "SELECT * FROM \"Orders\" WHERE \"Date\" >= '2024-05-01' AND \"Note\" = 'it''s'";
    QTest::newRow("aliases keep the spelling SQLite gives the result")
        << "SELECT sum(Total) AS total, count(*) AS \"Count\" FROM Orders ORDER BY total"
        << "SELECT sum(\"Total\") AS \"total\", count(*) AS \"Count\" FROM \"Orders\" "
           "ORDER BY \"Total\"";
    QTest::newRow("the type of a cast is no alias")
        << "SELECT CAST(total AS REAL) AS real, CAST((1) AS text) FROM Orders"
        << "SELECT CAST(\"Total\" AS REAL) AS \"real\", CAST((1) AS text) FROM \"Orders\"";
    QTest::newRow("function calls and keywords stay")
        << "select ifnull(Note, 'none'), date('now') from Orders where id in (1, 2)"
        << "select ifnull(\"Note\", 'none'), public.date('now') from \"Orders\" where \"id\" in "
           "(1, 2)";
    QTest::newRow("case-blind LIKE, == and a blob")
        << "SELECT id FROM Orders WHERE Note LIKE 'a%' AND Total == 3 AND Pic = X'0A1b'"
        << "SELECT \"id\" FROM \"Orders\" WHERE \"Note\" ILIKE 'a%' AND \"Total\" = 3 AND "
           "\"Pic\" = '\\x0A1b'::bytea";
    QTest::newRow("literals and comments are left alone")
        << "SELECT 'orders [Total] \"x\"' -- total \"y\"\nFROM Orders /* [Note] */"
        << "SELECT 'orders [Total] \"x\"' -- total \"y\"\nFROM \"Orders\" /* [Note] */";
    QTest::newRow("a quote inside a name cannot end it") << "SELECT [a\"b] FROM Orders"
                                                         << "SELECT \"a\"\"b\" FROM \"Orders\"";
    QTest::newRow("parameters stay") << "UPDATE Orders SET Pic = :pic WHERE id = 1"
                                     << "UPDATE \"Orders\" SET \"Pic\" = :pic WHERE \"id\" = 1";
}

void tst_SqliteTextForServer::translated()
{
    QFETCH(QString, sqlite);
    QFETCH(QString, server);

    SqlNames names;
    for (const char *column : {"id", "Date", "Total", "Note", "Pic", "id_Customers"})
        names.add(QStringLiteral("Orders"), QString::fromLatin1(column));
    for (const char *column : {"id", "Name"})
        names.add(QStringLiteral("Customers"), QString::fromLatin1(column));
    names.add(QStringLiteral("Order Lines"), QStringLiteral("Qty"));
    QCOMPARE(SqliteTextForServer(sqlite, names), server);
}

QTEST_GUILESS_MAIN(tst_SqliteTextForServer)
#include "tst_sqlitetextforserver.moc"
