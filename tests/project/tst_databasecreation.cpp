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

QTEST_GUILESS_MAIN(tst_DatabaseCreation)
#include "tst_databasecreation.moc"
