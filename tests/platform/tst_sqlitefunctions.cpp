#include "Engines.h"
#include "TempProject.h"
#include "platform/SqlDialect.h"

#include <QtTest>

// The SQLite functions texts written for SQLite call, with the same results on a server,
// where the database's creation made them.

class tst_SqliteFunctions : public QObject
{
    Q_OBJECT

private slots:
    void sameResultOnBoth_data();
    void sameResultOnBoth();
};

void tst_SqliteFunctions::sameResultOnBoth_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("result"); // "NULL" for no value

    const auto row = [](const char *name, const char *expression, const char *result) {
        newEngineRows(QString::fromUtf8(name), QString::fromUtf8(expression),
                      QString::fromUtf8(result));
    };
    row("ifnull of NULL", "ifnull(NULL, 'none')", "none");
    row("ifnull of a value", "ifnull(7, 0)", "7");
    row("instr found", "instr('hello', 'll')", "3");
    row("instr not found", "instr('hello', 'z')", "0");
    row("typeof integer", "typeof(1)", "integer");
    row("typeof real", "typeof(1.5)", "real");
    row("typeof text", "typeof('a')", "text");
    row("typeof null", "typeof(NULL)", "null");
    row("substr", "substr('hello', 2, 3)", "ell");
    row("round of a real to places", "round(CAST(61.25 AS REAL), 1)", "61.3");
    row("group_concat",
        "(SELECT group_concat(x) FROM (SELECT 1 AS x UNION ALL SELECT NULL "
        "UNION ALL SELECT 3) AS t)",
        "1,3");
    row("group_concat with a separator",
        "(SELECT group_concat(x, '; ') FROM (SELECT 'a' AS x UNION ALL SELECT 'b') AS t)", "a; b");
    row("date of a stored date and time", "date('2024-05-01 13:45:00.000')", "2024-05-01");
    row("date a day later", "date('2024-02-28', '+1 day')", "2024-02-29");
    row("date at the start of the month", "date('2024-05-17', 'start of month')", "2024-05-01");
    row("date of a year later", "date('2023-03-01', '+1 year', '-1 day')", "2024-02-29");
    row("date of no date", "date('yesterday')", "NULL");
    row("date with a modifier SQLite lacks", "date('2024-05-01', '+1 fortnight')", "NULL");
    row("datetime drops the milliseconds", "datetime('2024-05-01 13:45:07.250')",
        "2024-05-01 13:45:07");
    row("datetime plus minutes", "datetime('2024-05-01', '+90 minutes')", "2024-05-01 01:30:00");
    row("datetime of a time alone", "datetime('12:30')", "2000-01-01 12:30:00");
    row("datetime of a Julian day", "datetime(2451545.0)", "2000-01-01 12:00:00");
    row("julianday", "julianday('2000-01-01 12:00:00')", "2451545.0");
    row("julianday of a day", "julianday('2024-05-01')", "2460431.5");
    row("strftime", "strftime('%Y/%m/%d %H:%M:%S', '2024-05-01 13:45:07')", "2024/05/01 13:45:07");
    row("strftime day of year and week", "strftime('%j %w %%', '2024-03-01')", "061 5 %");
    row("strftime seconds", "strftime('%s', '2024-05-01 00:00:00')", "1714521600");
    row("strftime fractional seconds", "strftime('%f', '2024-05-01 00:00:07.125')", "07.125");
}

void tst_SqliteFunctions::sameResultOnBoth()
{
    QFETCH(Engine, engine);
    QFETCH(QString, expression);
    QFETCH(QString, result);
    SKIP_ENGINE_WITHOUT_SERVER(engine);

    TempProject folder;
    EngineDatabase database(engine, folder.folder());
    std::unique_ptr<SqlConnection> db = database.open();
    for (const QString &statement : db->dialect().schemaExtras())
        db->executeSingle(statement);
    // As a button's statement runs: through the translation of texts written for SQLite.
    auto rows = db->queryStatements(QStringLiteral("SELECT ") + expression);
    QVERIFY(!rows->eof());
    QString value;
    if (rows->isNull(0))
        value = QStringLiteral("NULL");
    else if (rows->isReal(0))
        value = QString::number(rows->asReal(0), 'f', 1);
    else
        value = rows->asText(0);
    QCOMPARE(value, result);
}

QTEST_GUILESS_MAIN(tst_SqliteFunctions)
#include "tst_sqlitefunctions.moc"
