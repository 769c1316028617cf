#include "platform/SqliteConnection.h"
#include "report/data/DataBinding.h"
#include "report/data/ReportDataSet.h"

#include <QTemporaryDir>
#include <QTest>

using namespace report;

Q_DECLARE_METATYPE(report::ReportValue)

class TestReportDataSet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keepsSqliteTypes_data();
    void keepsSqliteTypes();
    void everyRowInSeveralPasses();
    void columnsByNameIgnoringCase();
    void emptyResult();
    void fromPlainRows();
    void aliases_data();
    void aliases();
    void storedDateTimes_data();
    void storedDateTimes();

private:
    QTemporaryDir FDir;
    std::unique_ptr<SqliteConnection> FDb;
};

void TestReportDataSet::initTestCase()
{
    FDb = std::make_unique<SqliteConnection>();
    FDb->open(FDir.filePath(QStringLiteral("report.db")));
    FDb->execute(QStringLiteral(
        "DROP TABLE IF EXISTS t;"
        "CREATE TABLE t (id INTEGER PRIMARY KEY, Name TEXT, code VARCHAR(10), qty INTEGER,"
        " price REAL, note TEXT, photo BLOB, amount NUMERIC);"
        "INSERT INTO t VALUES (1, 'Widget', '007', 3, 2.5, NULL, x'89504E47', 10);"
        "INSERT INTO t VALUES (2, 'Bolt', '12', 'many', 70, 'n', NULL, 1.25);"
        "INSERT INTO t VALUES (3, '15', '-4', -9, -0.5, '', x'', 'x');"));
}

void TestReportDataSet::keepsSqliteTypes_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<ReportValue>("expected");

    QTest::newRow("integer key") << 0 << "id" << ReportValue::fromInteger(1);
    QTest::newRow("text") << 0 << "Name" << ReportValue::fromText("Widget");
    QTest::newRow("text of digits in a text column") << 2 << "Name" << ReportValue::fromText("15");
    QTest::newRow("leading zeros stay text") << 0 << "code" << ReportValue::fromText("007");
    QTest::newRow("varchar digits stay text") << 1 << "code" << ReportValue::fromText("12");
    QTest::newRow("integer") << 0 << "qty" << ReportValue::fromInteger(3);
    QTest::newRow("negative integer") << 2 << "qty" << ReportValue::fromInteger(-9);
    QTest::newRow("text in an integer column") << 1 << "qty" << ReportValue::fromText("many");
    QTest::newRow("real") << 0 << "price" << ReportValue::fromReal(2.5);
    QTest::newRow("whole real stays real") << 1 << "price" << ReportValue::fromReal(70);
    QTest::newRow("null") << 0 << "note" << ReportValue();
    QTest::newRow("empty text is not null") << 2 << "note" << ReportValue::fromText("");
    QTest::newRow("blob") << 0 << "photo" << ReportValue::fromBlob(QByteArray("\x89PNG"));
    QTest::newRow("null blob") << 1 << "photo" << ReportValue();
    QTest::newRow("numeric integer") << 0 << "amount" << ReportValue::fromInteger(10);
    QTest::newRow("numeric real") << 1 << "amount" << ReportValue::fromReal(1.25);
    QTest::newRow("expression column") << 0 << "twice" << ReportValue::fromInteger(6);
}

void TestReportDataSet::keepsSqliteTypes()
{
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(ReportValue, expected);
    auto result = FDb->query(QStringLiteral("SELECT *, qty * 2 AS twice FROM t ORDER BY id"));
    const ReportDataSet data = ReportDataSet::fromResult(*result);
    const ReportValue &v = data.value(row, data.columnIndex(column));
    QCOMPARE(int(v.type()), int(expected.type()));
    QCOMPARE(v, expected);
}

void TestReportDataSet::everyRowInSeveralPasses()
{
    auto result = FDb->query(QStringLiteral("SELECT id FROM t ORDER BY id"));
    ReportDataSet data = ReportDataSet::fromResult(*result);
    result.reset(); // the data set does not need the result any more
    QCOMPARE(data.rowCount(), 3);
    for (int pass = 0; pass < 2; ++pass) {
        QList<qint64> ids;
        for (data.first(); !data.eof(); data.next())
            ids << data.field(QStringLiteral("id")).integer();
        QCOMPARE(ids, (QList<qint64>{1, 2, 3}));
    }
    data.next(); // past the end stays at the end
    QVERIFY(data.eof());
    QVERIFY(data.field(QStringLiteral("id")).isNull());
    data.setRecNo(1);
    QCOMPARE(data.field(QStringLiteral("id")).integer(), 2);
}

void TestReportDataSet::columnsByNameIgnoringCase()
{
    auto result = FDb->query(QStringLiteral("SELECT Name, qty AS \"Количество\" FROM t"));
    const ReportDataSet data = ReportDataSet::fromResult(*result);
    QCOMPARE(data.columnNames(), (QStringList{"Name", "Количество"}));
    QCOMPARE(data.columnIndex(QStringLiteral("NAME")), 0);
    QCOMPARE(data.columnIndex(QStringLiteral("name")), 0);
    QCOMPARE(data.columnIndex(QStringLiteral("количество")), 1);
    QCOMPARE(data.columnIndex(QStringLiteral("missing")), -1);
    QVERIFY(!data.hasField(QStringLiteral("missing")));
    QVERIFY(data.value(0, 5).isNull());
    QVERIFY(data.value(-1, 0).isNull());
}

void TestReportDataSet::emptyResult()
{
    auto result = FDb->query(QStringLiteral("SELECT * FROM t WHERE id > 100"));
    const ReportDataSet data = ReportDataSet::fromResult(*result);
    QVERIFY(data.isEmpty());
    QVERIFY(data.eof());
    QCOMPARE(data.columnCount(), 8); // the columns are known without rows
}

void TestReportDataSet::fromPlainRows()
{
    ReportDataSet data({QStringLiteral("a"), QStringLiteral("b")},
                       {{ReportValue::fromInteger(1)}, // a short row reads NULL beyond its end
                        {ReportValue::fromInteger(2), ReportValue::fromText("x")}});
    QCOMPARE(data.rowCount(), 2);
    QVERIFY(data.value(0, 1).isNull());
    QCOMPARE(data.value(1, 1).text(), QStringLiteral("x"));
    QVERIFY(ReportDataSet().isEmpty());
}

void TestReportDataSet::aliases_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QStringList>("declared");
    QTest::addColumn<bool>("meansReport");
    QTest::newRow("Report itself") << "Report" << QStringList{"Orders", "Items"} << true;
    QTest::newRow("Report ignoring case") << "REPORT" << QStringList{} << true;
    QTest::newRow("the one declared set") << "Orders" << QStringList{"Orders"} << true;
    QTest::newRow("one declared set, another alias")
        << "frxDBDataset1" << QStringList{"Orders"} << true;
    QTest::newRow("two declared sets") << "Orders" << QStringList{"Orders", "Items"} << false;
    QTest::newRow("none declared") << "Orders" << QStringList{} << false;
}

void TestReportDataSet::aliases()
{
    QFETCH(QString, alias);
    QFETCH(QStringList, declared);
    QFETCH(bool, meansReport);
    QCOMPARE(DataBinding(declared).isBound(alias), meansReport);
}

void TestReportDataSet::storedDateTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<double>("days");
    QTest::newRow("stored date") << "2024-03-05 00:00:00.000" << true << 45356.0;
    QTest::newRow("date alone") << "2024-03-05" << true << 45356.0;
    QTest::newRow("noon") << "2024-03-05 12:00" << true << 45356.5;
    QTest::newRow("stored time") << "1899-12-30 06:00:00.000" << true << 0.25;
    QTest::newRow("with T") << "2024-03-05T18:00:00" << true << 45356.75;
    QTest::newRow("milliseconds") << "2024-03-05 06:00:00.5" << true << 45356.25 + 0.5 / 86400;
    QTest::newRow("not a date") << "05.03.2024" << false << 0.0;
    QTest::newRow("trailing text") << "2024-03-05 06:00:00.000 UTC" << false << 0.0;
    QTest::newRow("hour without minutes") << "2024-03-05 06" << false << 0.0;
    QTest::newRow("impossible hour") << "2024-03-05 25:00" << false << 0.0;
    QTest::newRow("impossible day") << "2024-02-30" << false << 0.0;
    QTest::newRow("text") << "soon" << false << 0.0;
}

void TestReportDataSet::storedDateTimes()
{
    QFETCH(QString, text);
    QFETCH(bool, reads);
    QFETCH(double, days);
    double got = -1;
    QCOMPARE(parseStoredDateTime(text, &got), reads);
    if (reads) {
        QCOMPARE(got, days);
        QCOMPARE(delphiDays(fromDelphiDays(got)), days);
    }
}

QTEST_GUILESS_MAIN(TestReportDataSet)
#include "tst_reportdataset.moc"
