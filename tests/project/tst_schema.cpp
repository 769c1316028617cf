#include "project/Schema.h"

#include "TempProject.h"

#include <QtTest>

class tst_Schema : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void schemaEntries_data();
    void schemaEntries();
    void dictionaryFlag_data();
    void dictionaryFlag();
    void fieldQueries();
    void tableColumnList();
    void expandCalcFields_data();
    void expandCalcFields();
    void joinTableList_data();
    void joinTableList();
    void missingOrGarbageFiles_data();
    void missingOrGarbageFiles();
    void upperCaseExclusions();

private:
    Schema load(const QByteArray &tablesIni);
    std::unique_ptr<TempProject> m_dir;
};

void tst_Schema::init()
{
    m_dir = std::make_unique<TempProject>();
}

Schema tst_Schema::load(const QByteArray &tablesIni)
{
    m_dir->write(QStringLiteral("tables.ini"), tablesIni);
    Schema schema;
    schema.LoadSchemaLists(m_dir->path(QStringLiteral("tables.ini")));
    return schema;
}

void tst_Schema::schemaEntries_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("schemaFields");
    QTest::addColumn<QStringList>("calcFields");

    QTest::newRow("required plain field")
        << QByteArray("[Goods]\n-price=REAL\n") << QStringList{"Goods=price=REAL"} << QStringList{};
    QTest::newRow("cascading link keeps no target")
        << QByteArray("[Orders]\n^id_Customers=Customers\n")
        << QStringList{"Orders=id_Customers=INTEGER"} << QStringList{};
    QTest::newRow("links of every kind")
        << QByteArray("[O]\n+id_A=x\n>id_B=\n^id_C=C\n")
        << QStringList{"O=id_A=INTEGER", "O=id_B=INTEGER", "O=id_C=INTEGER"} << QStringList{};
    QTest::newRow("calculated field")
        << QByteArray("[Orders]\n%total=price*qty\n") << QStringList{"Orders=total=price*qty"}
        << QStringList{"Orders.total=price*qty"};
    QTest::newRow("calculated field named with a prefix character")
        << QByteArray("[Orders]\n%_sum=a+b\n") << QStringList{"Orders=sum=a+b"}
        << QStringList{"Orders._sum=a+b"};
    QTest::newRow("isdictionary skipped, other case is a field")
        << QByteArray("[A]\nisdictionary=1\n[B]\nIsDictionary=1\n")
        << QStringList{"B=IsDictionary=1"} << QStringList{};
    QTest::newRow("counter and unprefixed key")
        << QByteArray("[T]\n*record_count=INTEGER\nplain=TEXT\n")
        << QStringList{"T=record_count=INTEGER", "T=plain=TEXT"} << QStringList{};
    QTest::newRow("type holding equals signs")
        << QByteArray("[T]\n%flag=a^equally^b\n_x=\"TEXT\"\n")
        << QStringList{"T=flag=a^equally^b", "T=x=TEXT"} << QStringList{"T.flag=a^equally^b"};
    QTest::newRow("file order across sections")
        << QByteArray("[B]\n_b=TEXT\n[A]\n_a=INTEGER\n_c=DATE\n")
        << QStringList{"B=b=TEXT", "A=a=INTEGER", "A=c=DATE"} << QStringList{};
}

void tst_Schema::schemaEntries()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, schemaFields);
    QFETCH(QStringList, calcFields);
    const Schema schema = load(ini);
    QCOMPARE(schema.SchemaFields, schemaFields);
    QCOMPARE(schema.CalcFields, calcFields);
}

void tst_Schema::dictionaryFlag_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("dictionary");
    QTest::newRow("one") << QByteArray("[T]\nisdictionary=1\n") << "T" << true;
    QTest::newRow("key in other case") << QByteArray("[T]\nIsDictionary=1\n") << "T" << true;
    QTest::newRow("section in other case") << QByteArray("[T]\nisdictionary=1\n") << "t" << true;
    QTest::newRow("hexadecimal") << QByteArray("[T]\nisdictionary=0x10\n") << "T" << true;
    QTest::newRow("zero") << QByteArray("[T]\nisdictionary=0\n") << "T" << false;
    QTest::newRow("not an integer") << QByteArray("[T]\nisdictionary=yes\n") << "T" << false;
    QTest::newRow("absent") << QByteArray("[T]\n_a=TEXT\n") << "T" << false;
    QTest::newRow("unknown table") << QByteArray("[T]\nisdictionary=1\n") << "U" << false;
}

void tst_Schema::dictionaryFlag()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, table);
    QFETCH(bool, dictionary);
    QCOMPARE(load(ini).IsDictionaryTable(table), dictionary);
}

void tst_Schema::fieldQueries()
{
    const Schema schema = load("[Persons]\n_name=TEXT\n_photo=IMAGE\n_name=INTEGER\n"
                               "[Orders]\n%total=price*qty\n");
    QVERIFY(schema.SchemaHasField("Persons", "name"));
    QVERIFY(!schema.SchemaHasField("persons", "name")); // exact comparison
    QCOMPARE(schema.SchemaFieldType("Persons", "photo"), QStringLiteral("IMAGE"));
    QCOMPARE(schema.SchemaFieldType("Persons", "name"), QStringLiteral("TEXT"));
    // A miss after a hit gives empty text, nothing left from the previous answer.
    QCOMPARE(schema.SchemaFieldType("Persons", "missing"), QString());
    QVERIFY(schema.IsCalcField("Orders.total"));
    QVERIFY(!schema.IsCalcField("Orders.price"));
}

void tst_Schema::tableColumnList()
{
    const Schema schema =
        load("[Persons]\n_name=TEXT\n_photo=IMAGE\n-doc=FILE\n[Other]\n_x=TEXT\n");
    QCOMPARE(schema.TableColumnList("Persons"),
             QStringLiteral("[Persons].[name],[Persons].[photo],[Persons].[photo_filename],"
                            "[Persons].[doc],[Persons].[doc_filename]"));
    QCOMPARE(schema.TableColumnList("Nobody"), QString());
}

void tst_Schema::expandCalcFields_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("qualified");
    QTest::addColumn<QString>("expected");
    QTest::newRow("qualified alias") << "[Orders].[date],[Orders].[total]" << true
                                     << "[Orders].[date],price*qty AS 'Orders.total'";
    QTest::newRow("short alias") << "[Orders].[date],[Orders].[total]" << false
                                 << "[Orders].[date],price*qty AS 'total'";
    QTest::newRow("equals marker") << "[Orders].[big]" << false << "a=b AS 'big'";
    QTest::newRow("line break marker")
        << "[Orders].[multi]" << false << "case when x then 1  else 0 end AS 'multi'";
    QTest::newRow("trailing comma removed") << "[Orders].[date]," << true << "[Orders].[date]";
    QTest::newRow("empty") << "" << true << "";
    QTest::newRow("bare name not expanded") << "total" << true << "total";
}

void tst_Schema::expandCalcFields()
{
    QFETCH(QString, list);
    QFETCH(bool, qualified);
    QFETCH(QString, expected);
    const Schema schema = load("[Orders]\n-date=DATE\n%total=price*qty\n%big=a^equally^b\n"
                               "%multi=case when x then 1\\r\\n else 0 end\n");
    QCOMPARE(schema.ExpandCalcFields(list, qualified), expected);
}

void tst_Schema::joinTableList_data()
{
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("worked example") << "Orders"
                                    << "Customers.name,Orders.date,Cities.name,Customers.phone"
                                    << QStringList{"Customers", "Cities"};
    QTest::newRow("case-insensitive duplicates keep first")
        << "Orders"
        << "goods.a,Goods.b,Agents.c" << QStringList{"Agents", "goods"};
    QTest::newRow("items without a point skipped") << "Orders"
                                                   << "name,Agents.x" << QStringList{"Agents"};
    QTest::newRow("only the main table") << "Orders"
                                         << "Orders.a,Orders.b" << QStringList{};
    QTest::newRow("two dictionaries") << "Orders"
                                      << "Cities.n,Countries.n,Agents.n,Zones.n"
                                      << QStringList{"Agents", "Zones", "Cities", "Countries"};
}

void tst_Schema::joinTableList()
{
    QFETCH(QString, main);
    QFETCH(QString, fields);
    QFETCH(QStringList, expected);
    const Schema schema = load("[Cities]\nisdictionary=1\n[Countries]\nisdictionary=1\n"
                               "[Customers]\n_name=TEXT\n[Agents]\n_n=TEXT\n[Zones]\n_n=TEXT\n");
    QCOMPARE(schema.JoinTableList(main, fields), expected);
}

void tst_Schema::missingOrGarbageFiles_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("present");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray("") << true;
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe[\x01\x02=\x03\n\x00", 11) << true;
    QTest::newRow("no equals") << QByteArray("[T]\njust text\n") << true;
    QTest::newRow("100 KB line") << QByteArray("[T]\n_x=") + QByteArray(100000, 'a') << true;
}

void tst_Schema::missingOrGarbageFiles()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, present);
    Schema schema;
    if (present) {
        schema = load(ini);
    } else {
        schema.LoadSchemaLists(m_dir->path(QStringLiteral("tables.ini")));
    }
    QVERIFY(!schema.IsDictionaryTable("T"));
    QVERIFY(schema.JoinTableList("A", "B.x").size() == 1);
    QCOMPARE(schema.CalcFields, QStringList());
    if (ini.size() > 100000)
        QCOMPARE(schema.SchemaFieldType("T", "x").size(), 100000);
}

void tst_Schema::upperCaseExclusions()
{
    m_dir->writeText(QStringLiteral("settings.ini"),
                     QStringLiteral("[Options]\nserver=x\n[DisableUpperCase]\nOrders.name=1\n"
                                    "goods.title=\n"));
    Schema schema;
    schema.LoadUpperCaseExclusions(m_dir->path(QStringLiteral("settings.ini")));
    QCOMPARE(schema.UpperCaseExclusions, (QStringList{"Orders.name", "goods.title"}));
    Schema none;
    none.LoadUpperCaseExclusions(m_dir->path(QStringLiteral("missing.ini")));
    QVERIFY(none.UpperCaseExclusions.isEmpty());
}

QTEST_GUILESS_MAIN(tst_Schema)
#include "tst_schema.moc"
