#include "actions/LoadStatement.h"
#include "platform/SqliteConnection.h"
#include "project/DatabaseCreation.h"
#include "project/Schema.h"

#include "TempProject.h"

#include <QtTest>

#include <memory>
#include <vector>

Q_DECLARE_METATYPE(std::vector<LoadField>)

namespace {

// Orders link to customers twice (the second time through a numbered column), to cities,
// which link to regions that orders do not reach, and to agents through a numbered column
// alone.
const QByteArray kTables = "[Orders]\n-date=DATE\n>id_Customers=INTEGER\n>id_Customers2=INTEGER\n"
                           "_note=TEXT\n>id_Cities=INTEGER\n>id_Agents2=INTEGER\n"
                           "%size=length(note)\n"
                           "[Agents]\n_name=TEXT\n"
                           "[Customers]\n_name=TEXT\n_phone=TEXT\n_photo=IMAGE\n_contract=FILE\n"
                           "[Cities]\n_name=TEXT\n>id_Regions=INTEGER\n"
                           "[Regions]\n_name=TEXT\n";

const QString kOrdersColumns =
    QStringLiteral("SELECT [Orders].[date],[Orders].[id_Customers],[Orders].[id_Customers2],"
                   "[Orders].[note],[Orders].[id_Cities],[Orders].[id_Agents2],"
                   "length(note) AS 'Orders.size'");

LoadField bound(const QString &table, const QString &field, bool withFileName = false)
{
    return LoadField{table, field, withFileName};
}

} // namespace

class tst_LoadStatement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void statement_data();
    void statement();

private:
    TempProject m_dir;
    Schema m_schema;
    SqliteConnection m_db;
};

void tst_LoadStatement::initTestCase()
{
    m_dir.write(QStringLiteral("tables.ini"), kTables);
    m_schema.LoadSchemaLists(m_dir.path(QStringLiteral("tables.ini")));
    m_db.open(m_dir.path(QStringLiteral("sqlite.db")));
    CreateDatabaseTables(m_db, m_dir.path(QStringLiteral("tables.ini")));
}

void tst_LoadStatement::statement_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<std::vector<LoadField>>("fields");
    QTest::addColumn<QString>("expected");

    QTest::newRow("worked example")
        << "Orders" << qint64(15) << std::vector{bound("Customers", "phone")}
        << kOrdersColumns + ",[Customers].[phone] AS \"Customers.phone\" FROM [Orders] "
                            "LEFT OUTER JOIN [Customers] ON [Orders].[id_Customers] = "
                            "[Customers].id WHERE [Orders].id=15";
    QTest::newRow("only the record's own fields")
        << "Orders" << qint64(3)
        << std::vector{bound("Orders", "date"), bound("Orders", "size"), bound("", "note")}
        << kOrdersColumns + " FROM [Orders] WHERE [Orders].id=3";
    QTest::newRow("no bound controls")
        << "Regions" << qint64(1) << std::vector<LoadField>{}
        << "SELECT [Regions].[name] FROM [Regions] WHERE [Regions].id=1";
    // Two controls on one column, the second in another letter case, give one item.
    QTest::newRow("one item per column")
        << "Orders" << qint64(3)
        << std::vector{bound("Customers", "phone"), bound("customers", "Phone")}
        << kOrdersColumns + ",[Customers].[phone] AS \"Customers.phone\" FROM [Orders] "
                            "LEFT OUTER JOIN [Customers] ON [Orders].[id_Customers] = "
                            "[Customers].id WHERE [Orders].id=3";
    // Pictures and files bring their file names; the columns and the joins are each in
    // alphabetical order, whatever the order of the controls.
    QTest::newRow("file names, sorted items")
        << "Orders" << qint64(7)
        << std::vector{bound("Customers", "photo", true), bound("Cities", "name"),
                       bound("Customers", "contract", true), bound("Customers", "name")}
        << kOrdersColumns + ",[Cities].[name] AS \"Cities.name\","
                            "[Customers].[contract] AS \"Customers.contract\","
                            "[Customers].[contract_filename] AS \"Customers.contract_filename\","
                            "[Customers].[name] AS \"Customers.name\","
                            "[Customers].[photo] AS \"Customers.photo\","
                            "[Customers].[photo_filename] AS \"Customers.photo_filename\" "
                            "FROM [Orders] "
                            "LEFT OUTER JOIN [Cities] ON [Orders].[id_Cities] = [Cities].id "
                            "LEFT OUTER JOIN [Customers] ON [Orders].[id_Customers] = "
                            "[Customers].id WHERE [Orders].id=7";
    // Regions are two links away, and agents are linked through a numbered column alone:
    // neither is joined, and their controls stay empty.
    QTest::newRow("tables the record does not link to")
        << "Orders" << qint64(2) << std::vector{bound("Regions", "name"), bound("Agents", "name")}
        << kOrdersColumns + " FROM [Orders] WHERE [Orders].id=2";
    QTest::newRow("an id beyond 32 bits")
        << "Regions" << qint64(5000000000) << std::vector<LoadField>{}
        << "SELECT [Regions].[name] FROM [Regions] WHERE [Regions].id=5000000000";
}

void tst_LoadStatement::statement()
{
    QFETCH(QString, table);
    QFETCH(qint64, id);
    QFETCH(std::vector<LoadField>, fields);
    QFETCH(QString, expected);

    const QString sql = BuildLoadStatement(table, id, fields, m_schema, m_db.dialect());
    QCOMPARE(sql, expected);
    // The database takes it, and each linked item comes back under the name its control
    // looks for.
    const std::unique_ptr<SqlResult> result = m_db.query(sql);
    QVERIFY(result->isEmpty());
    QStringList names;
    for (int c = 0; c < result->fieldCount(); ++c)
        names.append(result->fieldName(c));
    for (const LoadField &f : fields)
        if (f.table != table && sql.contains(u'[' + f.table + QStringLiteral("].[")))
            QVERIFY2(names.contains(f.table + u'.' + f.field), qPrintable(names.join(u',')));
}

QTEST_GUILESS_MAIN(tst_LoadStatement)
#include "tst_loadstatement.moc"
