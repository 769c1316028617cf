#include "platform/EngineError.h"
#include "platform/SqliteConnection.h"
#include "project/DatabaseCreation.h"

#include "TempProject.h"

#include <QtTest>

class tst_DatabaseCreation : public QObject
{
    Q_OBJECT

private slots:
    void statements_data();
    void statements();
    void oneStatementPerSection();
    void columnTypesThatRun_data();
    void columnTypesThatRun();
    void refusedSchema_data();
    void refusedSchema();
    void creationIsAllOrNothing();
    void twoProgramsStartingOnANewFile();
    void databaseWithoutTables_data();
    void databaseWithoutTables();
};

void tst_DatabaseCreation::statements_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("expected");

    QTest::newRow("worked example")
        << QByteArray("[Orders]\r\n-date=DATE\r\n^id_Customers=Customers\r\n_photo=IMAGE\r\n"
                      "*record_count=INTEGER\r\n%total=price*qty\r\n")
        << "CREATE TABLE [Orders] (id INTEGER PRIMARY KEY ASC, [date] TEXT NOT NULL, "
           "[id_Customers] INTEGER NOT NULL, [photo] BLOB, [photo_filename] TEXT, "
           "[record_count] INTEGER, FOREIGN KEY(id_Customers) REFERENCES Customers(id) ON "
           "DELETE CASCADE); ";
    QTest::newRow("only isdictionary") << QByteArray("[T]\nisdictionary=1\n")
                                       << "CREATE TABLE [T] (id INTEGER PRIMARY KEY ASC); ";
    QTest::newRow("required file field")
        << QByteArray("[Docs]\n-scan=FILE\n")
        << "CREATE TABLE [Docs] (id INTEGER PRIMARY KEY ASC, [scan] BLOB NOT NULL, "
           "[scan_filename] TEXT NOT NULL); ";
    QTest::newRow("lower-case type not mapped")
        << QByteArray("[T]\n_d=date\n")
        << "CREATE TABLE [T] (id INTEGER PRIMARY KEY ASC, [d] date); ";
    QTest::newRow("every type")
        << QByteArray("[T]\n_a=TEXT\n_b=INTEGER\n_c=REAL\n_d=TIME\n_e=DATETIME\n_f=BOOLEAN\n"
                      "_g=MONEY\n")
        << "CREATE TABLE [T] (id INTEGER PRIMARY KEY ASC, [a] TEXT, [b] INTEGER, [c] REAL, "
           "[d] TEXT, [e] TEXT, [f] INTEGER, [g] MONEY); ";
    QTest::newRow("links: optional, required, value ignored")
        << QByteArray("[T]\n>id_A=whatever\n+id_B=\n")
        << "CREATE TABLE [T] (id INTEGER PRIMARY KEY ASC, [id_A] INTEGER, "
           "[id_B] INTEGER NOT NULL); ";
    QTest::newRow("unprefixed key and calculated field give no column")
        << QByteArray("[T]\nplain=TEXT\n%c=1+1\n")
        << "CREATE TABLE [T] (id INTEGER PRIMARY KEY ASC); ";
    QTest::newRow("two cascades in key order")
        << QByteArray("[L]\n^id_A=A\n_n=TEXT\n^id_B=B\n")
        << "CREATE TABLE [L] (id INTEGER PRIMARY KEY ASC, [id_A] INTEGER NOT NULL, [n] TEXT, "
           "[id_B] INTEGER NOT NULL, FOREIGN KEY(id_A) REFERENCES A(id) ON DELETE CASCADE, "
           "FOREIGN KEY(id_B) REFERENCES B(id) ON DELETE CASCADE); ";
}

void tst_DatabaseCreation::statements()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, expected);
    TempProject dir;
    dir.write(QStringLiteral("tables.ini"), ini);
    const QStringList statements = BuildCreateTableStatements(dir.path(QStringLiteral("tables.ini")));
    QCOMPARE(statements, QStringList{expected});
}

void tst_DatabaseCreation::oneStatementPerSection()
{
    TempProject dir;
    dir.write(QStringLiteral("tables.ini"), "[A]\n[B]\nisdictionary=0\n[C]\n_x=TEXT\n");
    const QStringList statements = BuildCreateTableStatements(dir.path(QStringLiteral("tables.ini")));
    QCOMPARE(statements.size(), 3);
    QVERIFY(statements[0].startsWith(QStringLiteral("CREATE TABLE [A] ")));
    QVERIFY(statements[2].startsWith(QStringLiteral("CREATE TABLE [C] ")));
    QVERIFY(BuildCreateTableStatements(dir.path(QStringLiteral("missing.ini"))).isEmpty());
}

void tst_DatabaseCreation::columnTypesThatRun_data()
{
    // Types SQLite takes as one type are written exactly as they stand.
    QTest::addColumn<QString>("type");
    QTest::newRow("length") << "VARCHAR(20)";
    QTest::newRow("precision and scale") << "NUMERIC(10,2)";
    QTest::newRow("blanks in the list") << "NUMERIC ( 10 , 2 )";
    QTest::newRow("two words") << "DOUBLE PRECISION";
    QTest::newRow("three words and a list") << "UNSIGNED BIG INT(8)";
    QTest::newRow("signed and decimal numbers") << "DECIMAL(+10.5,-2)";
    QTest::newRow("Cyrillic word") << "Деньги";
    QTest::newRow("no type at all") << "";
}

void tst_DatabaseCreation::columnTypesThatRun()
{
    QFETCH(QString, type);
    TempProject dir;
    dir.writeText(QStringLiteral("tables.ini"), QStringLiteral("[T]\n_a=%1\n_b=TEXT\n").arg(type));
    const QString expected = QStringLiteral(
        "CREATE TABLE [T] (id INTEGER PRIMARY KEY ASC, [a] %1, [b] TEXT); ").arg(type);
    QCOMPARE(BuildCreateTableStatements(dir.path(QStringLiteral("tables.ini"))),
             QStringList{expected});
    SqliteConnection db;
    db.open(QStringLiteral(":memory:"));
    CreateDatabaseTables(db, dir.path(QStringLiteral("tables.ini")));
    auto columns = db.query(QStringLiteral("SELECT name FROM pragma_table_info('T')"));
    QStringList names;
    for (; !columns->eof(); columns->next())
        names.append(columns->asText(0));
    QCOMPARE(names, (QStringList{"id", "a", "b"}));
}

void tst_DatabaseCreation::refusedSchema_data()
{
    // Values and names that would end the column, the list or the statement.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("message");
    const auto notAType = [](const char *key, const char *type) {
        return QStringLiteral("tables.ini, section [T], key \"%1\": \"%2\" is not a column type.")
            .arg(QLatin1String(key), QString::fromUtf8(type));
    };
    QTest::newRow("opening bracket swallows the next column")
        << QByteArray("[T]\n_a=[x\n_b=TEXT\n") << notAType("_a", "[x");
    QTest::newRow("comma adds a column")
        << QByteArray("[T]\n_a=TEXT, [z] TEXT\n") << notAType("_a", "TEXT, [z] TEXT");
    QTest::newRow("statement of its own")
        << QByteArray("[T]\n_a=TEXT); DROP TABLE U; --\n") << notAType("_a", "TEXT); DROP TABLE U; --");
    QTest::newRow("line comment") << QByteArray("[T]\n-a=TEXT --\n") << notAType("-a", "TEXT --");
    QTest::newRow("block comment") << QByteArray("[T]\n_a=TEXT /*\n") << notAType("_a", "TEXT /*");
    QTest::newRow("unclosed list") << QByteArray("[T]\n_a=VARCHAR(20\n") << notAType("_a", "VARCHAR(20");
    QTest::newRow("extra parenthesis")
        << QByteArray("[T]\n_a=VARCHAR(20))\n") << notAType("_a", "VARCHAR(20))");
    QTest::newRow("three numbers") << QByteArray("[T]\n_a=NUMERIC(1,2,3)\n")
                                   << notAType("_a", "NUMERIC(1,2,3)");
    QTest::newRow("word in the list") << QByteArray("[T]\n_a=CHAR(n)\n") << notAType("_a", "CHAR(n)");
    QTest::newRow("quotes inside") << QByteArray("[T]\n_a=TE'XT\n") << notAType("_a", "TE'XT");
    QTest::newRow("semicolon") << QByteArray("[T]\n_a=TEXT;\n") << notAType("_a", "TEXT;");
    QTest::newRow("list alone") << QByteArray("[T]\n_a=(20)\n") << notAType("_a", "(20)");
    QTest::newRow("bracket in a field name")
        << QByteArray("[T]\n_a] TEXT, [b=TEXT\n")
        << "tables.ini, section [T], key \"_a] TEXT, [b\": a field name cannot hold \"]\" or a "
           "NUL character.";
    // A NUL used to leave the statement splitting on the same byte for ever.
    QTest::newRow("NUL in a field name")
        << QByteArray("[T]\n_a\0b=TEXT\n", 14)
        << QStringLiteral("tables.ini, section [T], key \"_a%1b\": a field name cannot hold \"]\" "
                          "or a NUL character.").arg(QChar(u'\0'));
    QTest::newRow("NUL in a type")
        << QByteArray("[T]\n_a=TE\0XT\n", 13)
        << QStringLiteral("tables.ini, section [T], key \"_a\": \"TE%1XT\" is not a column type.")
               .arg(QChar(u'\0'));
    QTest::newRow("NUL in a table name")
        << QByteArray("[A\0B]\n_a=TEXT\n", 14)
        << "The SQL text holds a NUL character at position 16";
    QTest::newRow("link to more than a table")
        << QByteArray("[T]\n^id_A=A(id) ON DELETE SET NULL, CHECK(0)\n")
        << "tables.ini, section [T], key \"^id_A\": \"A(id) ON DELETE SET NULL, CHECK(0)\" is "
           "not the name of a table.";
    QTest::newRow("link field of two words")
        << QByteArray("[T]\n^id A=A\n")
        << "tables.ini, section [T], key \"^id A\": a link field name must be one word.";
}

void tst_DatabaseCreation::refusedSchema()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, message);
    TempProject dir;
    dir.write(QStringLiteral("tables.ini"), "[U]\n_u=TEXT\n" + ini);
    SqliteConnection db;
    db.open(QStringLiteral(":memory:"));
    try {
        CreateDatabaseTables(db, dir.path(QStringLiteral("tables.ini")));
        QFAIL("the schema was taken");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), message);
    }
    QVERIFY(DatabaseHasNoTables(db));
}

void tst_DatabaseCreation::creationIsAllOrNothing()
{
    // The third table repeats a column name, which only SQLite finds out.
    TempProject dir;
    dir.write(QStringLiteral("tables.ini"), "[A]\n_x=TEXT\n[B]\n_y=TEXT\n[C]\n_z=TEXT\n-z=TEXT\n");
    SqliteConnection db;
    db.open(dir.path(QStringLiteral("shop.db")));
    try {
        CreateDatabaseTables(db, dir.path(QStringLiteral("tables.ini")));
        QFAIL("the duplicate column was taken");
    } catch (const SqlError &e) {
        QCOMPARE(e.message(), QStringLiteral("duplicate column name: z"));
    }
    QVERIFY(DatabaseHasNoTables(db));
    // The connection is usable afterwards: no transaction was left open.
    dir.write(QStringLiteral("tables.ini"), "[A]\n_x=TEXT\n[B]\n_y=TEXT\n");
    CreateDatabaseTables(db, dir.path(QStringLiteral("tables.ini")));
    QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM sqlite_master"))->asInteger(0), 2);
    QVERIFY(!DatabaseHasNoTables(db));
}

void tst_DatabaseCreation::twoProgramsStartingOnANewFile()
{
    // Two users start the program on a new database at the same moment: both find no table
    // and both create. The second one's creation must find the first one's tables, not fail
    // with "table already exists" at start-up.
    TempProject dir;
    dir.write(QStringLiteral("tables.ini"), "[A]\n_x=TEXT\n[B]\n_y=TEXT\n");
    const QString tables = dir.path(QStringLiteral("tables.ini"));
    SqliteConnection first, second;
    first.open(dir.path(QStringLiteral("shop.db")));
    second.open(dir.path(QStringLiteral("shop.db")));
    QVERIFY(DatabaseHasNoTables(first));
    QVERIFY(DatabaseHasNoTables(second));
    CreateDatabaseTables(first, tables);
    CreateDatabaseTables(second, tables);
    QCOMPARE(second.query(QStringLiteral("SELECT group_concat(name) FROM sqlite_master"))
                 ->asText(0),
             QStringLiteral("A,B"));
    QVERIFY(!second.inTransaction());
}

void tst_DatabaseCreation::databaseWithoutTables_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("noTables");
    QTest::newRow("new database") << "" << true;
    QTest::newRow("a view alone") << "CREATE VIEW V AS SELECT 1" << true;
    QTest::newRow("a table") << "CREATE TABLE Other (v)" << false;
    QTest::newRow("an empty table and its index")
        << "CREATE TABLE A (v); CREATE INDEX i ON A (v)" << false;
}

void tst_DatabaseCreation::databaseWithoutTables()
{
    QFETCH(QString, sql);
    QFETCH(bool, noTables);
    SqliteConnection db;
    db.open(QStringLiteral(":memory:"));
    if (!sql.isEmpty())
        db.execute(sql);
    QCOMPARE(DatabaseHasNoTables(db), noTables);
}

QTEST_GUILESS_MAIN(tst_DatabaseCreation)
#include "tst_databasecreation.moc"
