#include "controls/TdbStringGridEx.h"
#include "forms/LoadForms.h"
#include "forms/TdbForm.h"
#include "platform/EngineError.h"
#include "project/DatabaseCreation.h"
#include "search/SearchExecutor.h"
#include "search/SqlGrid.h"

#include "RecordingEvents.h"
#include "TestProject.h"

#include <QtTest>

namespace {

const QByteArray kTables = "[Customers]\r\n-Name=TEXT\r\n_City=TEXT\r\n_Phone=TEXT\r\n"
                           "_Born=DATE\r\n_Vip=BOOLEAN\r\n";

// One customers table with four rows, and a main form holding one grid, built as the
// program builds them; the grid fills through the search executor.
struct Fixture
{
    TestProject test;
    RecordingEvents events;
    TdbForm main{&events};
    SearchExecutor executor;
    TdbStringGridEx *grid = nullptr;

    explicit Fixture(const QByteArray &settings = QByteArray())
    {
        Project &p = *test.project;
        test.dir.write("tables.ini", kTables);
        test.dir.write("settings.ini", settings);
        p.schema().LoadSchemaLists(test.dir.path("tables.ini"));
        p.schema().LoadUpperCaseExclusions(test.dir.path("settings.ini"));
        p.connection().open(test.dir.path("sqlite.db"));
        for (const QString &statement : BuildCreateTableStatements(test.dir.path("tables.ini")))
            p.connection().execute(statement);
        p.connection().execute("INSERT INTO Customers (id, Name, City, Phone, Born, Vip) VALUES "
                               "(7, 'Smith', 'МОСКВА', '555-01', '1980-02-03 00:00:00.000', 1),"
                               "(3, 'Adams', 'Paris', '555-02', NULL, 0),"
                               "(12, 'Brown', 'ÉCOLE', NULL, NULL, NULL),"
                               "(5, 'Ortega', 'Lima', '555-04', NULL, 1)");

        main.setProject(&p);
        p.addForm(&main);
        test.dir.writeText("forms.xml",
                           QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>"
                                          "<frmMain><TdbStringGrid Name=\"grid\"/></frmMain>"
                                          "</main>"));
        LoadForms(main, test.dir.path("forms.xml"), p, events);
        executor.attachTo(p);
        grid = main.findComponentAs<TdbStringGridEx>("grid");
    }
    ~Fixture() { test.project->removeForm(&main); }

    void run(const QString &sql, const QString &names, const QString &table = QString())
    {
        grid->dbSQL = sql;
        grid->dbListFieldsNames = names;
        grid->dbGeneralTable = table;
        grid->dbSQLExecute();
    }

    QStringList titles() const
    {
        QStringList result;
        for (int c = 0; c < grid->ColCount(); ++c)
            result.append(grid->cell(c, 0));
        return result;
    }
    // The data rows, cells joined by '|'.
    QStringList rows() const
    {
        QStringList result;
        for (int r = 1; r < grid->RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->ColCount(); ++c)
                cells.append(grid->cell(c, r));
            result.append(cells.join(u'|'));
        }
        return result;
    }
};

} // namespace

class tst_SqlGrid : public QObject
{
    Q_OBJECT

private slots:
    void tableNameOfStatement_data();
    void tableNameOfStatement();
    void fill_data();
    void fill();
    void displayCaseFollowsTheDerivedTable_data();
    void displayCaseFollowsTheDerivedTable();
    void fewerNamesKeepEarlierTitles();
    void refillKeepsSelectedRowAcrossHiddenColumns();
    void statementErrorLeavesClearedGrid();
    void numbersToTheRight();
    void everyStatementOfTheTextRuns_data();
    void everyStatementOfTheTextRuns();
};

void tst_SqlGrid::tableNameOfStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("table");
    QTest::newRow("plain") << "SELECT id, Name FROM Customers ORDER BY Name"
                           << "Customers";
    QTest::newRow("statement's letter case kept") << "select * FrOm CusTomers"
                                                  << "CusTomers";
    QTest::newRow("brackets stay") << "SELECT id FROM [Customers] WHERE id>1"
                                   << "[Customers]";
    QTest::newRow("trailing comma stays") << "SELECT 1 FROM Customers, Orders"
                                          << "Customers,";
    QTest::newRow("line breaks are blanks") << "SELECT id\r\nFROM\r\nCustomers"
                                            << "Customers";
    QTest::newRow("only TABs around the keyword") << "SELECT id FROM\tCustomers"
                                                  << "";
    QTest::newRow("long run of blanks") << "SELECT id FROM      Customers"
                                        << "Customers";
    // Each shortening is one pass: eleven blanks come down to two, so no word follows.
    QTest::newRow("eleven blanks leave two") << "SELECT id FROM           Customers"
                                             << "";
    QTest::newRow("no FROM") << "SELECT 1"
                             << "";
    QTest::newRow("FROM at the end") << "SELECT id FROM "
                                     << "";
    QTest::newRow("FROM inside a word") << "SELECT fromage FROMCustomers"
                                        << "";
    // A letter whose lower case is longer must not shift the position of the keyword.
    QTest::newRow("non-ASCII before the keyword")
        << QStringLiteral("SELECT 'İİ' AS x FROM Customers") << "Customers";
}

void tst_SqlGrid::tableNameOfStatement()
{
    QFETCH(QString, sql);
    QFETCH(QString, table);
    QCOMPARE(search::TableNameOfStatement(sql), table);
}

void tst_SqlGrid::fill_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("expectedTable");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("worked example")
        << "SELECT id, Name, City FROM Customers ORDER BY Name"
        << "delete_col,Name,City"
        << ""
        << "Customers" << QStringList{"Name", "City"}
        << QStringList{"Adams|Paris", "Brown|ÉCOLE", "Ortega|Lima", "Smith|Москва"}
        << QStringList{"3", "12", "5", "7"};
    QTest::newRow("bracketed FROM") << "SELECT id, Name FROM [Customers] WHERE id<6 ORDER BY id"
                                    << ""
                                    << ""
                                    << "[Customers]" << QStringList{"id", "Name"}
                                    << QStringList{"3|Adams", "5|Ortega"} << QStringList{"3", "5"};
    QTest::newRow("two adjacent hidden columns")
        << "SELECT Name, id, City, Phone FROM Customers ORDER BY Name"
        << "Name,delete_col,delete_col,Phone"
        << ""
        << "Customers" << QStringList{"Name", "Phone"}
        << QStringList{"Adams|555-02", "Brown|", "Ortega|555-04", "Smith|555-01"}
        << QStringList{"3", "12", "5", "7"};
    QTest::newRow("hidden title is case-sensitive")
        << "SELECT id, Name FROM Customers WHERE id=3"
        << "Delete_col,Name"
        << ""
        << "Customers" << QStringList{"Delete_col", "Name"} << QStringList{"3|Adams"}
        << QStringList{"3"};
    QTest::newRow("ID in capitals gives the ids")
        << "SELECT Name, id AS ID FROM Customers WHERE id>5 ORDER BY id"
        << ""
        << ""
        << "Customers" << QStringList{"Name", "ID"} << QStringList{"Smith|7", "Brown|12"}
        << QStringList{"7", "12"};
    QTest::newRow("no id column") << "SELECT Name FROM Customers WHERE id=7"
                                  << ""
                                  << ""
                                  << "Customers" << QStringList{"Name"} << QStringList{"Smith"}
                                  << QStringList{};
    QTest::newRow("grid's own table stays") << "SELECT id, Name FROM Customers WHERE id=7"
                                            << ""
                                            << "Orders.id_Customers"
                                            << "Orders.id_Customers" << QStringList{"id", "Name"}
                                            << QStringList{"7|Smith"} << QStringList{"7"};
    QTest::newRow("REAL values as typed, texts as stored")
        << "SELECT id, 70.0 AS a, 61.5 AS b, 0.1 AS c, id / 4.0 AS d, '70.0' AS e "
           "FROM Customers WHERE id=5"
        << ""
        << ""
        << "Customers" << QStringList{"id", "a", "b", "c", "d", "e"}
        << QStringList{"5|70|61.5|0.1|1.25|70.0"} << QStringList{"5"};
    QTest::newRow("dates and flags as stored")
        << "SELECT id, Born, Vip FROM Customers WHERE id IN (3, 7) ORDER BY id"
        << ""
        << ""
        << "Customers" << QStringList{"id", "Born", "Vip"}
        << QStringList{"3||0", "7|1980-02-03 00:00:00.000|1"} << QStringList{"3", "7"};
    QTest::newRow("nothing found")
        << "SELECT id, Name FROM Customers WHERE id=99"
        << "Key,Name"
        << ""
        << "Customers" << QStringList{"Key", "Name"} << QStringList{"|"} << QStringList{};
}

void tst_SqlGrid::fill()
{
    QFETCH(QString, sql);
    QFETCH(QString, names);
    QFETCH(QString, table);
    QFETCH(QString, expectedTable);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, ids);

    Fixture f;
    f.run(sql, names, table);
    QCOMPARE(f.grid->dbGeneralTable, expectedTable);
    QCOMPARE(f.titles(), titles);
    QCOMPARE(f.rows(), rows);
    QCOMPARE(f.grid->dbListId, ids);
    QVERIFY(f.grid->dbIfUsed);
    // The statement stays for the grid's next refresh.
    QCOMPARE(f.grid->dbSQL, sql);
    f.grid->setRow(1);
    QCOMPARE(f.grid->dbItemID(), ids.isEmpty() ? -1 : ids.first().toInt());
}

void tst_SqlGrid::displayCaseFollowsTheDerivedTable_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("city");
    QTest::newRow("shown capitalised") << QByteArray() << QStringLiteral("Москва");
    QTest::newRow("exempt field shown as stored")
        << QByteArray("[DisableUpperCase]\r\ncustomers.city=1\r\n") << QStringLiteral("МОСКВА");
}

void tst_SqlGrid::displayCaseFollowsTheDerivedTable()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, city);
    // The exemption names Customers.City: the table comes from the statement, the field
    // from the result column.
    Fixture f(settings);
    f.run("SELECT City FROM Customers WHERE id=7", "");
    QCOMPARE(f.grid->cell(0, 1), city);
}

void tst_SqlGrid::fewerNamesKeepEarlierTitles()
{
    Fixture f;
    f.run("SELECT id, Name, City FROM Customers", "A,B,C");
    f.run("SELECT id, Name, City FROM Customers", "Key");
    QCOMPARE(f.titles(), (QStringList{"Key", "B", "C"}));
}

void tst_SqlGrid::refillKeepsSelectedRowAcrossHiddenColumns()
{
    Fixture f;
    const QString sql = QStringLiteral("SELECT id, Name FROM Customers ORDER BY Name");
    f.run(sql, "delete_col,Name");
    f.grid->setRow(3);
    QCOMPARE(f.grid->dbItemID(), 5);
    f.run(sql, "delete_col,Name");
    QCOMPARE(f.grid->Row(), 3);
    QCOMPARE(f.grid->dbItemID(), 5);
    // Fewer rows: the selection moves to the last one.
    f.run("SELECT id, Name FROM Customers WHERE id<6 ORDER BY Name", "delete_col,Name");
    QCOMPARE(f.grid->Row(), 2);
    QCOMPARE(f.grid->dbItemID(), 5);
}

void tst_SqlGrid::statementErrorLeavesClearedGrid()
{
    Fixture f;
    f.run("SELECT id, Name FROM Customers", "Key,Name");
    QCOMPARE(f.grid->RowCount(), 5);
    f.grid->dbSQL = QStringLiteral("SELECT id, Nonsense FROM Customers");
    QVERIFY_THROWS_EXCEPTION(SqlError, f.grid->dbSQLExecute());
    QCOMPARE(f.titles(), (QStringList{"Key", "Name"}));
    QCOMPARE(f.rows(), QStringList{"|"});
    QVERIFY(f.grid->dbListId.isEmpty());
}

// A column that brings numbers and nothing else shows them to the right; one that brings
// a text among them, or none at all, stays on the left.
void tst_SqlGrid::numbersToTheRight()
{
    Fixture f;
    f.run(QStringLiteral("SELECT id, Name, id * 1.5, Vip, CASE WHEN id > 5 THEN id ELSE 'few' END,"
                         " NULL FROM Customers ORDER BY id"),
          QString());
    QStringList sides;
    for (int c = 0; c < f.grid->ColCount(); ++c) {
        const QVariant a =
            f.grid->model()->data(f.grid->model()->index(0, c), Qt::TextAlignmentRole);
        sides.append(Qt::Alignment(a.toInt()) & Qt::AlignRight ? QStringLiteral("right")
                                                               : QStringLiteral("left"));
    }
    QCOMPARE(sides, QStringList({"right", "left", "right", "right", "left", "left"}));
}

void tst_SqlGrid::everyStatementOfTheTextRuns_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expectedTable");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("namesAfterwards"); // every name, by id, once the text ran

    QTest::newRow("a change, then the list")
        << "UPDATE Customers SET Name='Adamson' WHERE id=3; "
           "SELECT id, Name FROM Customers WHERE id<6 ORDER BY id"
        << "Customers" << QStringList{"3|Adamson", "5|Ortega"} << "Adamson,Ortega,Smith,Brown";
    // The list is read before the statements after it change the table.
    QTest::newRow("the list, then a change")
        << "SELECT id, Name FROM Customers WHERE id<6 ORDER BY id; "
           "DELETE FROM Customers WHERE id=5"
        << "Customers" << QStringList{"3|Adams", "5|Ortega"} << "Adams,Smith,Brown";
    // The table of the rows is the one their statement reads, not the first one named.
    QTest::newRow("a table made by the text itself")
        << "CREATE TEMP TABLE Picked (n INTEGER);\nDELETE FROM Picked;\n"
           "INSERT INTO Picked SELECT id FROM Customers WHERE Vip=1;\n"
           "SELECT id, Name FROM Customers WHERE id IN (SELECT n FROM Picked) ORDER BY id;\n"
           "DROP TABLE Picked;"
        << "Customers" << QStringList{"5|Ortega", "7|Smith"} << "Adams,Ortega,Smith,Brown";
}

void tst_SqlGrid::everyStatementOfTheTextRuns()
{
    QFETCH(QString, sql);
    QFETCH(QString, expectedTable);
    QFETCH(QStringList, rows);
    QFETCH(QString, namesAfterwards);
    Fixture f;
    f.run(sql, "");
    QCOMPARE(f.rows(), rows);
    QCOMPARE(f.grid->dbGeneralTable, expectedTable);
    QCOMPARE(f.test.project->connection()
                 .query("SELECT group_concat(Name) FROM (SELECT Name FROM Customers ORDER BY id)")
                 ->asText(0),
             namesAfterwards);
}

QTEST_MAIN(tst_SqlGrid)
#include "tst_sqlgrid.moc"
