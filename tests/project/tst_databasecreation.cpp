#include "platform/EngineError.h"
#include "platform/SqliteConnection.h"
#include "project/DatabaseCreation.h"

#include "Engines.h"
#include "TempProject.h"
#include "platform/PostgresDialect.h"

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
    void serverStatements_data();
    void serverStatements();
    void serverKeepsWhatSqliteKeeps();
    void refusedSchema_data();
    void refusedSchema();
    void creationIsAllOrNothing_data();
    void creationIsAllOrNothing();
    void twoProgramsStartingOnANewFile_data();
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
    QTest::newRow("only isdictionary")
        << QByteArray("[T]\nisdictionary=1\n") << "CREATE TABLE [T] (id INTEGER PRIMARY KEY ASC); ";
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
    const QStringList statements =
        BuildCreateTableStatements(dir.path(QStringLiteral("tables.ini")));
    QCOMPARE(statements, QStringList{expected});
}

void tst_DatabaseCreation::oneStatementPerSection()
{
    TempProject dir;
    dir.write(QStringLiteral("tables.ini"), "[A]\n[B]\nisdictionary=0\n[C]\n_x=TEXT\n");
    const QStringList statements =
        BuildCreateTableStatements(dir.path(QStringLiteral("tables.ini")));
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
    const QString expected =
        QStringLiteral("CREATE TABLE [T] (id INTEGER PRIMARY KEY ASC, [a] %1, [b] TEXT); ")
            .arg(type);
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
    // Values and names that would end the column, the list or the statement, on either
    // database.
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("message");
    // Each row once for each database.
    struct WithIni
    {
        QString name;
        QByteArray ini;
        void operator<<(const QString &message) const { newEngineRows(name, ini, message); }
    };
    struct Named
    {
        QString name;
        WithIni operator<<(const QByteArray &ini) const { return {name, ini}; }
    };
    const auto newRow = [](const char *name) { return Named{QString::fromUtf8(name)}; };
    const auto notAType = [](const char *key, const char *type) {
        return QStringLiteral("tables.ini, section [T], key \"%1\": \"%2\" is not a column type.")
            .arg(QLatin1String(key), QString::fromUtf8(type));
    };
    newRow("opening bracket swallows the next column")
        << QByteArray("[T]\n_a=[x\n_b=TEXT\n") << notAType("_a", "[x");
    newRow("comma adds a column") << QByteArray("[T]\n_a=TEXT, [z] TEXT\n")
                                  << notAType("_a", "TEXT, [z] TEXT");
    newRow("statement of its own") << QByteArray("[T]\n_a=TEXT); DROP TABLE U; --\n")
                                   << notAType("_a", "TEXT); DROP TABLE U; --");
    newRow("line comment") << QByteArray("[T]\n-a=TEXT --\n") << notAType("-a", "TEXT --");
    newRow("block comment") << QByteArray("[T]\n_a=TEXT /*\n") << notAType("_a", "TEXT /*");
    newRow("unclosed list") << QByteArray("[T]\n_a=VARCHAR(20\n") << notAType("_a", "VARCHAR(20");
    newRow("extra parenthesis") << QByteArray("[T]\n_a=VARCHAR(20))\n")
                                << notAType("_a", "VARCHAR(20))");
    newRow("three numbers") << QByteArray("[T]\n_a=NUMERIC(1,2,3)\n")
                            << notAType("_a", "NUMERIC(1,2,3)");
    newRow("word in the list") << QByteArray("[T]\n_a=CHAR(n)\n") << notAType("_a", "CHAR(n)");
    newRow("quotes inside") << QByteArray("[T]\n_a=TE'XT\n") << notAType("_a", "TE'XT");
    newRow("semicolon") << QByteArray("[T]\n_a=TEXT;\n") << notAType("_a", "TEXT;");
    newRow("list alone") << QByteArray("[T]\n_a=(20)\n") << notAType("_a", "(20)");
    newRow("bracket in a field name")
        << QByteArray("[T]\n_a] TEXT, [b=TEXT\n")
        << "tables.ini, section [T], key \"_a] TEXT, [b\": a field name cannot hold \"]\" or a "
           "NUL character.";
    // A NUL used to leave the statement splitting on the same byte for ever.
    newRow("NUL in a field name")
        << QByteArray("[T]\n_a\0b=TEXT\n", 14)
        << QStringLiteral("tables.ini, section [T], key \"_a%1b\": a field name cannot hold \"]\" "
                          "or a NUL character.")
               .arg(QChar(u'\0'));
    newRow("NUL in a type")
        << QByteArray("[T]\n_a=TE\0XT\n", 13)
        << QStringLiteral("tables.ini, section [T], key \"_a\": \"TE%1XT\" is not a column type.")
               .arg(QChar(u'\0'));
    newRow("NUL in a table name") << QByteArray("[A\0B]\n_a=TEXT\n", 14)
                                  << "The SQL text holds a NUL character at position 16";
    newRow("link to more than a table")
        << QByteArray("[T]\n^id_A=A(id) ON DELETE SET NULL, CHECK(0)\n")
        << "tables.ini, section [T], key \"^id_A\": \"A(id) ON DELETE SET NULL, CHECK(0)\" is "
           "not the name of a table.";
    newRow("link field of two words")
        << QByteArray("[T]\n^id A=A\n")
        << "tables.ini, section [T], key \"^id A\": a link field name must be one word.";
}

void tst_DatabaseCreation::refusedSchema()
{
    QFETCH(Engine, engine);
    QFETCH(QByteArray, ini);
    QFETCH(QString, message);
    SKIP_ENGINE_WITHOUT_SERVER(engine);
    TempProject dir;
    dir.write(QStringLiteral("tables.ini"), "[U]\n_u=TEXT\n" + ini);
    const EngineDatabase database(engine, dir.folder());
    const auto db = database.open();
    try {
        CreateDatabaseTables(*db, dir.path(QStringLiteral("tables.ini")));
        QFAIL("the schema was taken");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), message);
    }
    QVERIFY(DatabaseHasNoTables(*db));
}

void tst_DatabaseCreation::creationIsAllOrNothing_data()
{
    // The third table repeats a column name, which only the database finds out.
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("message");
    QTest::newRow("SQLite") << Engine::Sqlite << "duplicate column name: z";
    QTest::newRow("PostgreSQL") << Engine::Postgres << "column \"z\" specified more than once";
}

void tst_DatabaseCreation::creationIsAllOrNothing()
{
    QFETCH(Engine, engine);
    QFETCH(QString, message);
    SKIP_ENGINE_WITHOUT_SERVER(engine);
    TempProject dir;
    dir.write(QStringLiteral("tables.ini"), "[A]\n_x=TEXT\n[B]\n_y=TEXT\n[C]\n_z=TEXT\n-z=TEXT\n");
    const EngineDatabase database(engine, dir.folder());
    const auto db = database.open();
    try {
        CreateDatabaseTables(*db, dir.path(QStringLiteral("tables.ini")));
        QFAIL("the duplicate column was taken");
    } catch (const SqlError &e) {
        QCOMPARE(e.message(), message);
    }
    QVERIFY(DatabaseHasNoTables(*db));
    // The connection is usable afterwards: no transaction was left open.
    dir.write(QStringLiteral("tables.ini"), "[A]\n_x=TEXT\n[B]\n_y=TEXT\n");
    CreateDatabaseTables(*db, dir.path(QStringLiteral("tables.ini")));
    QCOMPARE(db->query(db->dialect().tableCountQuery())->asInteger(0), 2);
    QVERIFY(!DatabaseHasNoTables(*db));
}

void tst_DatabaseCreation::twoProgramsStartingOnANewFile_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::newRow("SQLite") << Engine::Sqlite;
    QTest::newRow("PostgreSQL") << Engine::Postgres;
}

void tst_DatabaseCreation::twoProgramsStartingOnANewFile()
{
    // Two users start the program on a new database at the same moment: both find no table
    // and both create. The second one's creation must find the first one's tables, not fail
    // with "table already exists" at start-up.
    QFETCH(Engine, engine);
    SKIP_ENGINE_WITHOUT_SERVER(engine);
    TempProject dir;
    dir.write(QStringLiteral("tables.ini"), "[A]\n_x=TEXT\n[B]\n_y=TEXT\n");
    const QString tables = dir.path(QStringLiteral("tables.ini"));
    const EngineDatabase database(engine, dir.folder());
    const auto first = database.open();
    const auto second = database.open();
    QVERIFY(DatabaseHasNoTables(*first));
    QVERIFY(DatabaseHasNoTables(*second));
    CreateDatabaseTables(*first, tables);
    CreateDatabaseTables(*second, tables);
    QCOMPARE(second->query(second->dialect().tableCountQuery())->asInteger(0), 2);
    QVERIFY(!second->inTransaction());
}

void tst_DatabaseCreation::serverStatements_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("expected");

    const QString id = QStringLiteral("id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    QTest::newRow("worked example")
        << QByteArray("[Orders]\r\n-date=DATE\r\n^id_Customers=Customers\r\n_photo=IMAGE\r\n"
                      "*record_count=INTEGER\r\n%total=price*qty\r\n")
        << QStringList{"CREATE TABLE \"Orders\" (" + id +
                           ", \"date\" text NOT NULL, "
                           "\"id_Customers\" bigint NOT NULL, \"photo\" bytea, \"photo_filename\" "
                           "text, \"record_count\" bigint); ",
                       "ALTER TABLE \"Orders\" ADD FOREIGN KEY (\"id_Customers\") REFERENCES "
                       "\"Customers\" (id) ON DELETE CASCADE DEFERRABLE"};
    // What SQLite keeps in a column of each type, the server keeps in its column.
    QTest::newRow("types by what SQLite keeps in them")
        << QByteArray("[T]\n_a=INTEGER\n_b=REAL\n_c=TIME\n_d=BOOLEAN\n_e=VARCHAR(20)\n"
                      "_f=NUMERIC(10,2)\n_g=DOUBLE PRECISION\n_h=UNSIGNED BIG INT(8)\n"
                      "_i=date\n_j=MONEY\n_k=\n_l=BLOB\n-m=FILE\n")
        << QStringList{"CREATE TABLE \"T\" (" + id +
                       ", \"a\" bigint, \"b\" double precision, "
                       "\"c\" text, \"d\" bigint, \"e\" text, \"f\" numeric, \"g\" double "
                       "precision, \"h\" bigint, \"i\" text, \"j\" text, \"k\" text, \"l\" "
                       "bytea, \"l_filename\" text, \"m\" bytea NOT NULL, \"m_filename\" "
                       "text NOT NULL); "};
    QTest::newRow("links after every table")
        << QByteArray("[L]\n^id_A=A\n>id_B=B\n+id_C=\n[A]\n")
        << QStringList{"CREATE TABLE \"L\" (" + id +
                           ", \"id_A\" bigint NOT NULL, \"id_B\" "
                           "bigint, \"id_C\" bigint NOT NULL); ",
                       "CREATE TABLE \"A\" (" + id + "); ",
                       "ALTER TABLE \"L\" ADD FOREIGN KEY (\"id_A\") REFERENCES \"A\" (id) ON "
                       "DELETE CASCADE DEFERRABLE"};
}

void tst_DatabaseCreation::serverStatements()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, expected);
    TempProject dir;
    dir.write(QStringLiteral("tables.ini"), ini);
    const PostgresDialect dialect;
    const QStringList statements =
        BuildCreateTableStatements(dir.path(QStringLiteral("tables.ini")), dialect);
    QCOMPARE(statements.mid(0, expected.size()), expected);
    QCOMPARE(statements.mid(expected.size()), dialect.schemaExtras());
}

void tst_DatabaseCreation::serverKeepsWhatSqliteKeeps()
{
    SKIP_WITHOUT_TEST_SERVER();
    TempProject dir;
    dir.copyExample(QStringLiteral("trade"));
    const EngineDatabase database(Engine::Postgres, dir.folder());
    const auto db = database.open();
    CreateDatabaseTables(*db, dir.path(QStringLiteral("tables.ini")));
    const auto types = db->query(
        "SELECT string_agg(column_name || ' ' || data_type, ', ' ORDER BY ordinal_position) "
        "FROM information_schema.columns WHERE table_name = 'Customers'");
    QCOMPARE(types->asText(0),
             QStringLiteral("id bigint, name text, phone text, id_Cities bigint, birthday text, "
                            "call_time text, created text, vip bigint, discount double "
                            "precision, photo bytea, photo_filename text, contract bytea, "
                            "contract_filename text, notes text, record_count bigint"));
    // Ids are handed out; an order goes with its customer (a "^" link), a city's customers
    // keep their link to it (a ">" link, no constraint).
    db->execute("INSERT INTO \"Countries\" (name) VALUES ('France');"
                "INSERT INTO \"Cities\" (name, \"id_Countries\") VALUES ('Lille', 1);"
                "INSERT INTO \"Customers\" (name, \"id_Cities\") VALUES ('Baker', 1), ('Smith', 1);"
                "INSERT INTO \"Orders\" (\"id_Customers\", qty) VALUES (1, 3), (2, 4)");
    db->execute("DELETE FROM \"Customers\" WHERE id = 1; DELETE FROM \"Cities\" WHERE id = 1");
    QCOMPARE(db->query("SELECT string_agg(\"id_Customers\" || ':' || qty, ',') FROM \"Orders\"")
                 ->asText(0),
             QStringLiteral("2:4"));
    QCOMPARE(db->query("SELECT \"id_Cities\" FROM \"Customers\"")->asInteger(0), 1);
    QVERIFY_THROWS_EXCEPTION(SqlError,
                             db->execute("INSERT INTO \"Orders\" (\"id_Customers\") VALUES (9)"));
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
