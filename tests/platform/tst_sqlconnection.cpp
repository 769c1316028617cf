#include "platform/EngineError.h"
#include "platform/SqlConnection.h"

#include "TempProject.h"

#include <QtTest>

#include <chrono>
#include <thread>

class tst_SqlConnection : public QObject
{
    Q_OBJECT

private slots:
    void openCreatesMissingFileWithForeignKeysOn();
    void errorsCarrySqliteText_data();
    void errorsCarrySqliteText();
    void resultSetOperations();
    void namedBlobParameters();
    void severalStatementsRunInOrder();
    void secondWriterWaitsForTheFirst();
};

void tst_SqlConnection::openCreatesMissingFileWithForeignKeysOn()
{
    TempProject dir;
    SqlConnection db;
    db.open(dir.path("new.db"));
    QVERIFY(dir.exists("new.db"));
    QCOMPARE(db.query("PRAGMA foreign_keys")->asInteger(0), 1);
    db.execute("CREATE TABLE P (id INTEGER PRIMARY KEY); CREATE TABLE C (id INTEGER PRIMARY "
               "KEY, p INTEGER NOT NULL, FOREIGN KEY(p) REFERENCES P(id) ON DELETE CASCADE)");
    db.execute("INSERT INTO P VALUES (1); INSERT INTO C VALUES (10, 1)");
    db.execute("DELETE FROM P WHERE id=1");
    QCOMPARE(db.query("SELECT count(*) FROM C")->asInteger(0), 0);
}

void tst_SqlConnection::errorsCarrySqliteText_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::newRow("syntax") << "SELEC 1" << "near \"SELEC\": syntax error";
    QTest::newRow("missing table") << "SELECT * FROM nowhere" << "no such table: nowhere";
    QTest::newRow("constraint") << "INSERT INTO T (name) VALUES (NULL)"
                                << "NOT NULL constraint failed: T.name";
}

void tst_SqlConnection::errorsCarrySqliteText()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    SqlConnection db;
    db.open(":memory:");
    db.execute("CREATE TABLE T (id INTEGER PRIMARY KEY, name TEXT NOT NULL)");
    try {
        db.execute(sql);
        QFAIL("no error");
    } catch (const SqlError &e) {
        QCOMPARE(e.message(), message);
    }
}

void tst_SqlConnection::resultSetOperations()
{
    SqlConnection db;
    db.open(":memory:");
    db.execute("CREATE TABLE T (id INTEGER PRIMARY KEY, Name TEXT, d DATE, n REAL)");
    QVERIFY(db.query("SELECT * FROM T")->isEmpty());
    db.execute("INSERT INTO T VALUES (1, 'Иван', '2014-03-05', NULL), (2, 'b', NULL, 2.5)");
    auto r = db.query("SELECT id, Name, d, n FROM T ORDER BY id");
    QVERIFY(!r->isEmpty());
    QCOMPARE(r->fieldCount(), 4);
    QCOMPARE(r->fieldName(1), QStringLiteral("Name"));
    QCOMPARE(r->columnIndex("name"), 1);
    QCOMPARE(r->declaredType(2), QStringLiteral("DATE"));
    QCOMPARE(r->asText(1), QStringLiteral("Иван"));
    QVERIFY(r->isNull(3));
    r->next();
    QCOMPARE(r->asInteger(0), 2);
    QCOMPARE(r->asText(3), QStringLiteral("2.5"));
    r->next();
    QVERIFY(r->eof());
}

void tst_SqlConnection::namedBlobParameters()
{
    SqlConnection db;
    db.open(":memory:");
    db.execute("CREATE TABLE T (id INTEGER PRIMARY KEY, photo BLOB, doc BLOB)");
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    db.execute("INSERT INTO T (photo, doc) VALUES (:photo, :doc)",
               {{"photo", bytes}, {":doc", QByteArray()}});
    auto r = db.query("SELECT photo, doc, typeof(doc) FROM T");
    QCOMPARE(r->asBlob(0), bytes);
    QVERIFY(r->isNull(1));
    QCOMPARE(r->asText(2), QStringLiteral("null"));
}

void tst_SqlConnection::severalStatementsRunInOrder()
{
    SqlConnection db;
    db.open(":memory:");
    db.execute("CREATE TABLE T (v INTEGER); INSERT INTO T VALUES (1);\n -- note\n"
               "UPDATE T SET v = v * 10; INSERT INTO T VALUES (2);");
    QCOMPARE(db.query("SELECT group_concat(v) FROM T")->asText(0), QStringLiteral("10,2"));
}

void tst_SqlConnection::secondWriterWaitsForTheFirst()
{
    // Two users of one file: the second write waits for the first one's transaction to end
    // instead of failing at once with "database is locked".
    TempProject dir;
    SqlConnection first, second;
    first.open(dir.path("shared.db"));
    second.open(dir.path("shared.db"));
    first.execute("CREATE TABLE T (v INTEGER)");
    first.execute("BEGIN IMMEDIATE; INSERT INTO T VALUES (1)");
    std::thread other([&first] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        first.execute("COMMIT");
    });
    second.execute("INSERT INTO T VALUES (2)");
    other.join();
    QCOMPARE(first.query("SELECT count(*) FROM T")->asInteger(0), 2);
}

QTEST_GUILESS_MAIN(tst_SqlConnection)
#include "tst_sqlconnection.moc"
