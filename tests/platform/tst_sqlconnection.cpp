#include "platform/EngineError.h"
#include "platform/SqlTransaction.h"
#include "platform/SqliteConnection.h"

#include "ReadOnlyDatabase.h"
#include "TempProject.h"

#include <QtTest>

#include <chrono>
#include <functional>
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
    void nulEndsTheTextWithAnError_data();
    void nulEndsTheTextWithAnError();
    void executeSingleRunsExactlyOneStatement_data();
    void executeSingleRunsExactlyOneStatement();
    void queryRunsExactlyOneStatement_data();
    void queryRunsExactlyOneStatement();
    void designerTextAnswersTheLastRows_data();
    void designerTextAnswersTheLastRows();
    void vanishedDatabaseFileIsNamed_data();
    void vanishedDatabaseFileIsNamed();
    void lockHeldLongerThanTheWaitIsNamed_data();
    void lockHeldLongerThanTheWaitIsNamed();
    void readOnlyDatabaseIsNamed_data();
    void readOnlyDatabaseIsNamed();
};

Q_DECLARE_METATYPE(ReadOnlyDatabase::Way)

void tst_SqlConnection::openCreatesMissingFileWithForeignKeysOn()
{
    TempProject dir;
    SqliteConnection db;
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
    QTest::newRow("syntax") << "SELEC 1"
                            << "near \"SELEC\": syntax error";
    QTest::newRow("missing table") << "SELECT * FROM nowhere"
                                   << "no such table: nowhere";
    QTest::newRow("constraint") << "INSERT INTO T (name) VALUES (NULL)"
                                << "NOT NULL constraint failed: T.name";
}

void tst_SqlConnection::errorsCarrySqliteText()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    SqliteConnection db;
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
    SqliteConnection db;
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
    SqliteConnection db;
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
    SqliteConnection db;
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
    SqliteConnection first, second;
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

void tst_SqlConnection::nulEndsTheTextWithAnError_data()
{
    // SQLite reads a text only up to a NUL: a list of statements with one in it must fail
    // at once (it used to spin for ever), a single statement must not lose what follows.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("position");
    const QChar nul(u'\0');
    QTest::newRow("between statements")
        << "list" << QStringLiteral("CREATE TABLE A (v);") + nul + "CREATE TABLE B (v)" << 20;
    QTest::newRow("first character") << "list" << nul + QStringLiteral("CREATE TABLE A (v)") << 1;
    QTest::newRow("last character") << "list" << QStringLiteral("CREATE TABLE A (v);") + nul << 20;
    QTest::newRow("inside a literal")
        << "list" << QStringLiteral("CREATE TABLE A (v); INSERT INTO A VALUES ('a") + nul + "b')"
        << 45;
    QTest::newRow("one statement")
        << "single" << QStringLiteral("CREATE TABLE A (v)") + nul + "; DROP" << 19;
    QTest::newRow("with blobs") << "blobs" << QStringLiteral("CREATE TABLE A (v)") + nul << 19;
    QTest::newRow("query") << "query" << QStringLiteral("SELECT 1") + nul + " UNION SELECT 2" << 9;
}

void tst_SqlConnection::nulEndsTheTextWithAnError()
{
    QFETCH(QString, how);
    QFETCH(QString, sql);
    QFETCH(int, position);
    SqliteConnection db;
    db.open(":memory:");
    try {
        if (how == u"list")
            db.execute(sql);
        else if (how == u"single")
            db.executeSingle(sql);
        else if (how == u"blobs")
            db.execute(sql, SqlBlobParams{});
        else
            db.query(sql);
        QFAIL("no error");
    } catch (const SqlError &e) {
        QCOMPARE(e.message(),
                 QStringLiteral("The SQL text holds a NUL character at position %1").arg(position));
    }
    // Nothing of the text ran, not even what came before the NUL.
    QCOMPARE(db.query("SELECT count(*) FROM sqlite_master")->asInteger(0), 0);
}

void tst_SqlConnection::executeSingleRunsExactlyOneStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("error"); // empty: it runs
    QTest::newRow("one statement") << "CREATE TABLE A (v)"
                                   << "";
    QTest::newRow("blanks and semicolons after it") << "CREATE TABLE A (v); ;\r\n\t;"
                                                    << "";
    QTest::newRow("a second statement")
        << "CREATE TABLE A (v); CREATE TABLE B (v)"
        << "The SQL text goes on after its statement: CREATE TABLE B (v)";
    QTest::newRow("a comment after it") << "CREATE TABLE A (v); -- note"
                                        << "The SQL text goes on after its statement: -- note";
    QTest::newRow("no statement") << " ; "
                                  << "not an SQL statement";
    QTest::newRow("SQLite's own error") << "CREATE TABLE A (v, v)"
                                        << "duplicate column name: v";
}

void tst_SqlConnection::executeSingleRunsExactlyOneStatement()
{
    QFETCH(QString, sql);
    QFETCH(QString, error);
    SqliteConnection db;
    db.open(":memory:");
    try {
        db.executeSingle(sql);
        QVERIFY2(error.isEmpty(), "no error");
    } catch (const SqlError &e) {
        QCOMPARE(e.message(), error);
    }
    // The first statement runs only when the whole text is one.
    const qint64 tables = db.query("SELECT count(*) FROM sqlite_master")->asInteger(0);
    QCOMPARE(tables, error.isEmpty() ? 1 : 0);
}

void tst_SqlConnection::queryRunsExactlyOneStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("error"); // empty: it answers 1
    QTest::newRow("one statement") << "SELECT 1"
                                   << "";
    QTest::newRow("semicolons and blanks after it") << "SELECT 1; ;\n"
                                                    << "";
    QTest::newRow("a comment after it") << "SELECT 1; -- one\n/* or */"
                                        << "";
    QTest::newRow("a second statement")
        << "SELECT 1; DELETE FROM T"
        << "The SQL text goes on after its statement: DELETE FROM T";
}

void tst_SqlConnection::queryRunsExactlyOneStatement()
{
    // The engine's own statements are one each; anything after one would be lost unseen.
    QFETCH(QString, sql);
    QFETCH(QString, error);
    SqliteConnection db;
    db.open(":memory:");
    db.execute("CREATE TABLE T (v INTEGER); INSERT INTO T VALUES (1)");
    try {
        QCOMPARE(db.query(sql)->asInteger(0), 1);
        QVERIFY2(error.isEmpty(), "no error");
    } catch (const SqlError &e) {
        QCOMPARE(e.message(), error);
    }
    QCOMPARE(db.query("SELECT count(*) FROM T")->asInteger(0), 1);
}

void tst_SqlConnection::designerTextAnswersTheLastRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("rows");  // the answer's rows, values joined by ',' and ';'
    QTest::addColumn<QString>("table"); // T once the text ran
    const QString log = QStringLiteral("CREATE TABLE L (v TEXT); ");
    QTest::newRow("one query") << "SELECT v FROM T ORDER BY v"
                               << "1;2"
                               << "1,2";
    QTest::newRow("a change, then rows")
        << "UPDATE T SET v = v * 10; SELECT v, v + 1 FROM T ORDER BY v"
        << "10,11;20,21"
        << "10,20";
    QTest::newRow("rows, then a change: read before it")
        << "SELECT v FROM T ORDER BY v; DELETE FROM T WHERE v = 1; -- done"
        << "1;2"
        << "2";
    QTest::newRow("the last of several queries") << "SELECT 0; SELECT v FROM T WHERE v = 2;"
                                                 << "2"
                                                 << "1,2";
    QTest::newRow("semicolons in literals, names and comments")
        << "SELECT 'a;b' AS \"x;y\", [c;d] FROM (SELECT 1 AS [c;d]) -- ; DELETE FROM T\n"
           "/* ; DELETE FROM T; */"
        << "a;b,1"
        << "1,2";
    QTest::newRow("a trigger body is one statement")
        << log + "CREATE TEMP TRIGGER tr AFTER INSERT ON L BEGIN "
                 "UPDATE T SET v = v + 1; INSERT INTO T VALUES (new.v); END;\n"
                 "INSERT INTO L VALUES (7); SELECT v FROM T ORDER BY v"
        << "2;3;7"
        << "2,3,7";
    QTest::newRow("a table the text makes itself")
        << log + "INSERT INTO L SELECT v FROM T; SELECT count(*) FROM L"
        << "2"
        << "1,2";
    QTest::newRow("no statement with rows") << "UPDATE T SET v = 0; DELETE FROM T WHERE 0"
                                            << ""
                                            << "0,0";
}

void tst_SqlConnection::designerTextAnswersTheLastRows()
{
    QFETCH(QString, sql);
    QFETCH(QString, rows);
    QFETCH(QString, table);
    SqliteConnection db;
    db.open(":memory:");
    db.execute("CREATE TABLE T (v INTEGER); INSERT INTO T VALUES (1), (2)");
    const std::unique_ptr<SqlResult> result = db.queryStatements(sql);
    QStringList read;
    for (; !result->eof(); result->next()) {
        QStringList values;
        for (int c = 0; c < result->fieldCount(); ++c)
            values.append(result->asText(c));
        read.append(values.join(u','));
    }
    QCOMPARE(read.join(u';'), rows);
    QCOMPARE(db.query("SELECT group_concat(v) FROM (SELECT v FROM T ORDER BY v)")->asText(0),
             table);
}

void tst_SqlConnection::vanishedDatabaseFileIsNamed_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::newRow("file deleted") << "delete"
                                  << "";
    QTest::newRow("folder removed") << "folder"
                                    << "";
    QTest::newRow("file renamed") << "rename"
                                  << "";
    QTest::newRow("file deleted, text of the language") << "delete"
                                                        << "Файл базы не найден.";
}

void tst_SqlConnection::vanishedDatabaseFileIsNamed()
{
    // The engine holds the file open; SQLite refuses writes to a file that is gone as
    // "attempt to write a readonly database", which sends the user the wrong way.
    QFETCH(QString, how);
    QFETCH(QString, text);
    TempProject dir;
    QVERIFY(QDir(dir.folder()).mkdir("data"));
    const QString path = dir.path("data/shop.db");
    SqliteConnection db;
    db.open(path);
    if (!text.isEmpty()) {
        PlatformTexts texts = PlatformTexts::english();
        texts.databaseNotFound = text;
        db.setTexts(texts);
    }
    db.execute("CREATE TABLE T (v INTEGER); INSERT INTO T VALUES (1)");
    if (how == u"delete")
        QVERIFY(QFile::remove(path));
    else if (how == u"folder")
        QVERIFY(QDir(dir.path("data")).removeRecursively());
    else
        QVERIFY(QFile::rename(path, dir.path("data/moved.db")));

    const QString expected =
        (text.isEmpty() ? QStringLiteral("The database file is not found.") : text) + u'\n' + path;
    const auto failsNamingTheFile = [&](const std::function<void()> &write) {
        try {
            write();
            QFAIL("the write succeeded");
        } catch (const SqlError &e) {
            QCOMPARE(e.message(), expected);
        }
    };
    failsNamingTheFile([&] { db.execute("INSERT INTO T VALUES (2)"); });
    failsNamingTheFile([&] { db.execute("UPDATE T SET v = :b", {{"b", QByteArray("x")}}); });
    failsNamingTheFile([&] { db.executeSingle("DELETE FROM T"); });
}

void tst_SqlConnection::lockHeldLongerThanTheWaitIsNamed_data()
{
    // What the other program holds, and what this one does meanwhile.
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("action");
    QTest::newRow("write while another writes") << "exclusive"
                                                << "insert";
    QTest::newRow("picture while another writes") << "exclusive"
                                                  << "blobs";
    QTest::newRow("read while another writes") << "exclusive"
                                               << "query";
    QTest::newRow("transaction start while another writes") << "exclusive"
                                                            << "transaction";
    QTest::newRow("transaction start while another saves") << "reserved"
                                                           << "transaction";
    // The commit must wait for the other program's reading to end.
    QTest::newRow("commit while another reads") << "reading"
                                                << "commit";
}

void tst_SqlConnection::lockHeldLongerThanTheWaitIsNamed()
{
    // A program that keeps the file locked (stuck, or in the middle of a long job): this one
    // waits its whole busy timeout, then says what happened and which file it is, in place
    // of SQLite's bare "database is locked".
    QFETCH(QString, held);
    QFETCH(QString, action);
    TempProject dir;
    const QString path = dir.path("shop.db");
    SqliteConnection db, other;
    db.open(path);
    db.execute("CREATE TABLE T (v); INSERT INTO T VALUES (1), (2)");
    other.open(path);
    std::unique_ptr<SqlResult> reading;
    if (held == u"reading")
        reading = other.query("SELECT v FROM T"); // on its first row, holding the file
    else
        other.execute(held == u"exclusive" ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
    constexpr int wait = 300;
    db.setBusyTimeout(wait);

    QElapsedTimer waited;
    waited.start();
    try {
        if (action == u"insert") {
            db.execute("INSERT INTO T VALUES (3)");
        } else if (action == u"blobs") {
            db.execute("INSERT INTO T VALUES (:b)", {{"b", QByteArray("x")}});
        } else if (action == u"query") {
            db.query("SELECT count(*) FROM T");
        } else if (action == u"transaction") {
            SqlTransaction transaction(db);
        } else {
            SqlTransaction transaction(db);
            db.execute("INSERT INTO T VALUES (3)");
            waited.start();
            transaction.commit();
        }
        QFAIL("no error");
    } catch (const SqlError &e) {
        QCOMPARE(e.message(), QStringLiteral("The database is locked by another program and was "
                                             "not freed within 0.3\u00a0s. Try again later.\n") +
                                  path);
    }
    QVERIFY2(waited.elapsed() >= wait, "failed without waiting");
    // Nothing of it stayed, and once the other program lets go the same work goes through.
    QVERIFY(!db.inTransaction());
    reading.reset();
    other.rollbackQuietly();
    db.execute("INSERT INTO T VALUES (3)");
    QCOMPARE(other.query("SELECT count(*) FROM T")->asInteger(0), 3);
}

void tst_SqlConnection::readOnlyDatabaseIsNamed_data()
{
    QTest::addColumn<ReadOnlyDatabase::Way>("way");
    QTest::newRow("read-only file") << ReadOnlyDatabase::Way::File;
    QTest::newRow("read-only folder") << ReadOnlyDatabase::Way::Folder;
    QTest::newRow("read-only disk") << ReadOnlyDatabase::Way::Disk;
}

void tst_SqlConnection::readOnlyDatabaseIsNamed()
{
    // SQLite opens a file it cannot write for reading only and says no more than "attempt to
    // write a readonly database" at the first write, naming neither the file nor the cause.
    QFETCH(ReadOnlyDatabase::Way, way);
    TempProject dir;
    const ReadOnlyDatabase file(way, dir.folder(), "shop.db",
                                "CREATE TABLE T (v); INSERT INTO T VALUES (1)");
    if (!file.ready())
        QSKIP(qPrintable(file.reason()));
    SqliteConnection db;
    db.open(file.path());
    QCOMPARE(db.query("SELECT count(*) FROM T")->asInteger(0), 1);

    const QString expected = QStringLiteral("The database file cannot be written: the file, its "
                                            "folder or its disk is read-only.\n") +
                             file.path();
    const auto failsNamingTheFile = [&](const std::function<void()> &write) {
        try {
            write();
            QFAIL("the write succeeded");
        } catch (const SqlError &e) {
            QCOMPARE(e.message(), expected);
        }
    };
    failsNamingTheFile([&] { db.execute("INSERT INTO T VALUES (2)"); });
    failsNamingTheFile([&] { db.execute("UPDATE T SET v = :b", {{"b", QByteArray("x")}}); });
    failsNamingTheFile([&] {
        SqlTransaction transaction(db);
        db.executeSingle("DELETE FROM T");
        transaction.commit();
    });
    QVERIFY(!db.inTransaction());
    QCOMPARE(db.query("SELECT count(*) FROM T")->asInteger(0), 1);
}

QTEST_GUILESS_MAIN(tst_SqlConnection)
#include "tst_sqlconnection.moc"
