#include "controls/TdbComboBox.h"
#include "controls/TdbStringGridEx.h"
#include "forms/FormEvents.h"
#include "forms/LoadForms.h"
#include "forms/TdbForm.h"
#include "platform/EngineError.h"
#include "platform/SqliteDialect.h"
#include "project/DatabaseCreation.h"
#include "search/Dictionaries.h"
#include "search/SearchExecutor.h"

#include "SearchFixture.h"
#include "TestProject.h"

#include <QtTest>

#include <functional>

namespace {

// Countries, their regions and the regions' cities: each level points to the one above
// through the link column that the parent combo edits. Staff has a calculated initial.
const QByteArray kTables =
    "[Country]\r\nisdictionary=1\r\n-Name=TEXT\r\n"
    "[Region]\r\nisdictionary=1\r\n-Name=TEXT\r\n>id_Country=INTEGER\r\n"
    "[City]\r\nisdictionary=1\r\n-Name=TEXT\r\n>id_Region=INTEGER\r\n"
    "[Staff]\r\nisdictionary=1\r\n-LastName=TEXT\r\n-FirstName=TEXT\r\n"
    "%Badge=upper(substr(FirstName,1,1))\r\n"
    "[RingA]\r\n-Name=TEXT\r\n>id_RingB=INTEGER\r\n"
    "[RingB]\r\n-Name=TEXT\r\n>id_RingA=INTEGER\r\n"
    "[Product]\r\nisdictionary=1\r\n-Name=TEXT\r\n_Price=REAL\r\n"
    "[Customers]\r\n-Name=TEXT\r\n>id_Country=INTEGER\r\n>id_Region=INTEGER\r\n"
    ">id_City=INTEGER\r\n>id_Staff=INTEGER\r\n>id_Product=INTEGER\r\n";

const char *const kRows =
    "INSERT INTO Country (id, Name) VALUES (1, 'France'), (2, 'РОССИЯ'), (3, 'Germany');"
    "INSERT INTO Region (id, Name, id_Country) VALUES (10, 'Normandy', 1), (11, 'Brittany', 1),"
    " (20, 'Siberia', 2), (21, 'Ural', 2);"
    "INSERT INTO City (id, Name, id_Region) VALUES (40, 'Rouen', 10), (41, 'Caen', 10),"
    " (42, 'Omsk', 20), (43, 'Tomsk', 20), (44, 'Perm', 21), (45, 'Rennes', 11);"
    "INSERT INTO Staff (id, LastName, FirstName) VALUES (1, 'Smith', 'John'),"
    " (2, 'Adams', 'Zoe'), (3, 'Smith', 'Anna');"
    "INSERT INTO Product (id, Name, Price) VALUES (1, 'Lamp', 24.5), (2, 'Chair', 149.0),"
    " (3, 'Pen', '1,5');";

// The chain Country > Region > City on the main form, with the other dictionary combos
// beside it; a second form holds the same chain with its parent names in other letter
// cases.
const char *const kMainControls =
    "<TdbComboBox Name=\"cbCountry\" dbForeignKey=\"Customers.id_Country\" dbField=\"Name\" "
    "dbSort=\"True\"/>"
    "<TdbComboBox Name=\"cbRegion\" dbForeignKey=\"Customers.id_Region\" dbField=\"Name\" "
    "dbSort=\"True\" dbParentCombo=\"cbCountry\"/>"
    "<TdbComboBox Name=\"cbCity\" dbForeignKey=\"Customers.id_City\" dbField=\"Name\" "
    "dbSort=\"True\" dbParentCombo=\"cbRegion\"/>"
    "<TdbComboBox Name=\"cbCountryUnsorted\" dbForeignKey=\"Customers.id_Country\" "
    "dbField=\"Name\" dbDefaultID=\"3\"/>"
    "<TdbComboBox Name=\"cbCountryPastEnd\" dbForeignKey=\"Customers.id_Country\" "
    "dbField=\"Name\" dbDefaultID=\"9\"/>"
    "<TdbComboBox Name=\"cbStaff\" dbForeignKey=\"Customers.id_Staff\" "
    "dbField=\"{LastName} {FirstName}\" dbSort=\"True\"/>"
    "<TdbComboBox Name=\"cbBadge\" dbForeignKey=\"Customers.id_Staff\" "
    "dbField=\"{Badge} {FirstName}\" dbSort=\"True\"/>"
    "<TdbComboBox Name=\"cbBadgeOnly\" dbForeignKey=\"Customers.id_Staff\" "
    "dbField=\"{Badge}\" dbSort=\"True\"/>"
    "<TdbComboBox Name=\"cbPrice\" dbForeignKey=\"Customers.id_Product\" dbField=\"Price\"/>"
    "<TdbComboBox Name=\"cbProductPrice\" dbForeignKey=\"Customers.id_Product\" "
    "dbField=\"{Name} at {Price}\"/>"
    "<TdbComboBox Name=\"cbNoField\" dbForeignKey=\"Customers.id_Country\"/>"
    "<TdbComboBox Name=\"cbNoLink\" dbField=\"Name\"/>"
    "<TdbStringGrid Name=\"gridCountries\" dbGeneralTable=\"Country\" "
    "dbListFields=\"Country.Name\" dbSortField=\"Country.id\" dbSortAsc=\"True\" "
    "dbAutoExecute=\"True\"/>"
    "<TdbStringGrid Name=\"gridCountriesManual\" dbGeneralTable=\"Country\" "
    "dbListFields=\"Country.Name\"/>"
    "<TdbStringGrid Name=\"gridStaff\" dbGeneralTable=\"Staff\" "
    "dbListFields=\"Staff.LastName\" dbAutoExecute=\"True\"/>";

const char *const kOtherForm =
    "<frmCustomer>"
    "<TdbComboBox Name=\"cbCountry\" dbForeignKey=\"Customers.id_Country\" dbField=\"Name\"/>"
    "<TdbComboBox Name=\"cbRegion\" dbForeignKey=\"Customers.id_Region\" dbField=\"Name\" "
    "dbParentCombo=\"CBCOUNTRY\"/>"
    "<TdbComboBox Name=\"cbCity\" dbForeignKey=\"Customers.id_City\" dbField=\"Name\" "
    "dbParentCombo=\"cbregion\"/>"
    "</frmCustomer>";

struct Fixture : SearchFixture
{
    explicit Fixture(const QString &mainControls = QLatin1String(kMainControls))
    {
        load(kTables, kRows,
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                            "\n<main><frmMain>%1</frmMain>%2</main>")
                 .arg(mainControls, QLatin1String(kOtherForm)));
    }

    TdbComboBox *combo(const QString &name, const QString &form = QStringLiteral("frmMain"))
    {
        return test.project->findForm(form)->findComponentAs<TdbComboBox>(name);
    }
    TdbStringGridEx *grid(const QString &name)
    {
        return main.findComponentAs<TdbStringGridEx>(name);
    }
};

QStringList itemTexts(const TdbComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

QStringList gridColumn(const TdbStringGridEx *grid)
{
    QStringList cells;
    for (int r = 1; r < grid->RowCount(); ++r)
        cells.append(grid->cell(0, r));
    return cells;
}

} // namespace

class tst_Dictionaries : public QObject
{
    Q_OBJECT

private slots:
    void columnNames_data();
    void columnNames();
    void statements_data();
    void statements();
    void startUpFill_data();
    void startUpFill();
    void pickRefillsTheChainBelow();
    void linkedValueSelectsTheChainAbove_data();
    void linkedValueSelectsTheChainAbove();
    void parentNamesIgnoreCaseOnlyWalkingUp();
    void refillAfterChangeOfOneTable();
    void refillKeepsTheSelection_data();
    void refillKeepsTheSelection();
    void ringOfParentsEnds();
    void statementErrorLeavesComboEmpty_data();
    void statementErrorLeavesComboEmpty();
};

void tst_Dictionaries::columnNames_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("plain column") << "Name" << QStringList{"Name"};
    QTest::newRow("template") << "{LastName}, {FirstName} ({Phone})"
                              << QStringList{"LastName", "FirstName", "Phone"};
    QTest::newRow("closing brace first stops") << "}x{Name}" << QStringList{};
    QTest::newRow("unclosed brace ends the names") << "{Name} {First" << QStringList{"Name"};
    QTest::newRow("a lone closing brace") << "Name}" << QStringList{};
}

void tst_Dictionaries::columnNames()
{
    QFETCH(QString, field);
    QFETCH(QStringList, names);
    QCOMPARE(search::DictionaryColumnNames(field), names);
}

void tst_Dictionaries::statements_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("sort");
    QTest::addColumn<QString>("sql");
    QTest::newRow("sorted column") << "Country"
                                   << "Name" << true
                                   << "SELECT id, [Country].[Name] FROM [Country] "
                                      "ORDER BY [Country].[Name]";
    QTest::newRow("unsorted column")
        << "Country"
        << "Name" << false << "SELECT id, [Country].[Name] FROM [Country]";
    QTest::newRow("template sorted by its columns")
        << "Staff"
        << "{LastName} {FirstName}" << true
        << "SELECT id, [Staff].[LastName],[Staff].[FirstName] FROM [Staff] "
           "ORDER BY [Staff].[LastName],[Staff].[FirstName]";
    QTest::newRow("calculated column shown, not sorted")
        << "Staff"
        << "{Badge} {FirstName}" << true
        << "SELECT id, upper(substr(FirstName,1,1)) AS 'Badge',[Staff].[FirstName] "
           "FROM [Staff] ORDER BY [Staff].[FirstName]";
    QTest::newRow("only calculated columns: no ordering")
        << "Staff"
        << "{Badge}" << true << "SELECT id, upper(substr(FirstName,1,1)) AS 'Badge' FROM [Staff]";
}

void tst_Dictionaries::statements()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(bool, sort);
    QFETCH(QString, sql);
    Fixture f;
    QCOMPARE(
        search::DictionaryStatement(f.test.project->schema(), table, field, sort, SqliteDialect()),
        sql);
    QCOMPARE(search::ChildComboStatement("City", "Name", "id_Region", 10, true, SqliteDialect()),
             QStringLiteral("SELECT id,[Name] FROM [City] WHERE id_Region=10 ORDER BY [Name]"));
    QCOMPARE(search::ChildComboStatement("City", "Name", "id_Region", -1, false, SqliteDialect()),
             QStringLiteral("SELECT id,[Name] FROM [City] WHERE id_Region=-1"));
}

void tst_Dictionaries::startUpFill_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<int>("selected");

    const QString empty;
    QTest::newRow("sorted, empty item selected")
        << "cbCountry" << QStringList{empty, "France", "Germany", QStringLiteral("Россия")}
        << QStringList{"-1", "1", "3", "2"} << 0;
    QTest::newRow("unsorted, default index 3")
        << "cbCountryUnsorted" << QStringList{empty, "France", QStringLiteral("Россия"), "Germany"}
        << QStringList{"-1", "1", "2", "3"} << 3;
    QTest::newRow("default index past the end")
        << "cbCountryPastEnd" << QStringList{empty, "France", QStringLiteral("Россия"), "Germany"}
        << QStringList{"-1", "1", "2", "3"} << -1;
    QTest::newRow("template sorted by last, then first name")
        << "cbStaff" << QStringList{empty, "Adams Zoe", "Smith Anna", "Smith John"}
        << QStringList{"-1", "2", "3", "1"} << 0;
    QTest::newRow("calculated column left out of the ordering")
        << "cbBadge" << QStringList{empty, "A Anna", "J John", "Z Zoe"}
        << QStringList{"-1", "3", "1", "2"} << 0;
    QTest::newRow("only calculated columns come unordered")
        << "cbBadgeOnly" << QStringList{empty, "J", "Z", "A"} << QStringList{"-1", "1", "2", "3"}
        << 0;
    // A stored REAL reads as the user typed it, alone or in a template; a text kept in the
    // REAL column stays as stored.
    QTest::newRow("REAL column") << "cbPrice" << QStringList{empty, "24.5", "149", "1,5"}
                                 << QStringList{"-1", "1", "2", "3"} << 0;
    QTest::newRow("REAL in a template")
        << "cbProductPrice" << QStringList{empty, "Lamp at 24.5", "Chair at 149", "Pen at 1,5"}
        << QStringList{"-1", "1", "2", "3"} << 0;
    // These are cleared and stay empty.
    QTest::newRow("no field") << "cbNoField" << QStringList{} << QStringList{} << -1;
    QTest::newRow("no link name") << "cbNoLink" << QStringList{} << QStringList{} << -1;
    // A child is never filled here: what it held stays.
    QTest::newRow("child combo untouched")
        << "cbRegion" << QStringList{"left over"} << QStringList{"99"} << 0;
}

void tst_Dictionaries::startUpFill()
{
    QFETCH(QString, combo);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, ids);
    QFETCH(int, selected);

    Fixture f;
    TdbComboBox *box = f.combo(combo);
    QVERIFY(box);
    box->AddRecord(99, QStringLiteral("left over"));
    search::FillDictionaries(*f.test.project, QString());
    QCOMPARE(itemTexts(box), texts);
    QCOMPARE(box->itemIDs(), ids);
    QCOMPARE(box->currentIndex(), selected);
    QCOMPARE(box->dbItemID(), selected < 0 ? -1 : ids.at(selected).toInt());
}

void tst_Dictionaries::pickRefillsTheChainBelow()
{
    Fixture f;
    search::FillDictionaries(*f.test.project, QString());
    TdbComboBox *country = f.combo("cbCountry");
    TdbComboBox *region = f.combo("cbRegion");
    TdbComboBox *city = f.combo("cbCity");

    // The user picks France (the item after the empty one).
    QTest::keyClick(country, Qt::Key_Down);
    QCOMPARE(country->dbItemID(), 1);
    QCOMPARE(itemTexts(region), (QStringList{"Brittany", "Normandy"}));
    QCOMPARE(region->itemIDs(), (QStringList{"11", "10"}));
    QCOMPARE(region->currentIndex(), -1);
    QCOMPARE(city->count(), 0);

    QTest::keyClick(region, Qt::Key_Down);
    QCOMPARE(region->dbItemID(), 11);
    QCOMPARE(itemTexts(city), QStringList{"Rennes"});
    QTest::keyClick(region, Qt::Key_Down);
    QCOMPARE(region->dbItemID(), 10);
    QCOMPARE(itemTexts(city), (QStringList{"Caen", "Rouen"}));
    QCOMPARE(city->itemIDs(), (QStringList{"41", "40"}));
    QCOMPARE(city->currentIndex(), -1);

    // Germany has no regions; the cities below the refilled regions go as well.
    QTest::keyClick(country, Qt::Key_Down);
    QCOMPARE(country->dbItemID(), 3);
    QCOMPARE(region->count(), 0);
    QCOMPARE(city->count(), 0);
    QVERIFY2(f.events.error.isEmpty(), qPrintable(f.events.error));
}

void tst_Dictionaries::linkedValueSelectsTheChainAbove_data()
{
    QTest::addColumn<int>("cityId");
    QTest::addColumn<QStringList>("cities");
    QTest::addColumn<int>("selectedCity");
    QTest::addColumn<QStringList>("regions");
    QTest::addColumn<int>("selectedRegion");
    QTest::addColumn<int>("selectedCountry");

    QTest::newRow("city 42") << 42 << QStringList{"Omsk", "Tomsk"} << 42
                             << QStringList{"Siberia", "Ural"} << 20 << 2;
    QTest::newRow("city 45") << 45 << QStringList{"Rennes"} << 45
                             << QStringList{"Brittany", "Normandy"} << 11 << 1;
    // No such city: every level looks for the records of parent 0, and none has one.
    QTest::newRow("missing city") << 999 << QStringList{} << -1 << QStringList{} << -1 << -1;
}

void tst_Dictionaries::linkedValueSelectsTheChainAbove()
{
    QFETCH(int, cityId);
    QFETCH(QStringList, cities);
    QFETCH(int, selectedCity);
    QFETCH(QStringList, regions);
    QFETCH(int, selectedRegion);
    QFETCH(int, selectedCountry);

    Fixture f;
    search::FillDictionaries(*f.test.project, QString());
    TdbComboBox *country = f.combo("cbCountry");
    TdbComboBox *region = f.combo("cbRegion");
    TdbComboBox *city = f.combo("cbCity");
    search::SetLinkedComboBoxValue(city, cityId);

    QCOMPARE(itemTexts(city), cities);
    QCOMPARE(city->dbItemID(), selectedCity);
    QCOMPARE(itemTexts(region), regions);
    QCOMPARE(region->dbItemID(), selectedRegion);
    // The top of the chain keeps its dictionary and selects the country.
    QCOMPARE(country->count(), 4);
    QCOMPARE(country->dbItemID(), selectedCountry);
}

void tst_Dictionaries::parentNamesIgnoreCaseOnlyWalkingUp()
{
    Fixture f;
    // Every form is filled, the second one's top combo included.
    search::FillDictionaries(*f.test.project, QString());
    TdbComboBox *country = f.combo("cbCountry", "frmCustomer");
    TdbComboBox *region = f.combo("cbRegion", "frmCustomer");
    TdbComboBox *city = f.combo("cbCity", "frmCustomer");
    QCOMPARE(country->count(), 4);

    // Walking up, CBCOUNTRY and cbregion find their combos.
    search::SetLinkedComboBoxValue(city, 42);
    QCOMPARE(city->dbItemID(), 42);
    QCOMPARE(itemTexts(region), (QStringList{"Siberia", "Ural"}));
    QCOMPARE(region->dbItemID(), 20);
    QCOMPARE(country->dbItemID(), 2);

    // Walking down the names must match exactly, so no child is found.
    QCOMPARE(search::FindChildCombo(country), nullptr);
    QCOMPARE(search::FindChildCombo(f.combo("cbCountry")), f.combo("cbRegion"));
    search::OnComboChange(country);
    QCOMPARE(itemTexts(region), (QStringList{"Siberia", "Ural"}));
}

void tst_Dictionaries::refillAfterChangeOfOneTable()
{
    Fixture f;
    Project &p = *f.test.project;
    search::FillDictionaries(p, QString());
    // At start-up only grids without a table would match; these search later.
    QVERIFY(!f.grid("gridCountries")->dbIfUsed);

    TdbComboBox *country = f.combo("cbCountry");
    TdbComboBox *staff = f.combo("cbStaff");
    country->setDbItemID(3);
    staff->setDbItemID(2);
    p.connection().execute("INSERT INTO Country (id, Name) VALUES (4, 'Italy');"
                           "INSERT INTO Staff (id, LastName, FirstName) "
                           "VALUES (4, 'Baker', 'Al')");

    search::FillDictionaries(p, QStringLiteral("Country"));
    QCOMPARE(itemTexts(country),
             (QStringList{QString(), "France", "Germany", "Italy", QStringLiteral("Россия")}));
    // Germany is still there, so it stays selected.
    QCOMPARE(country->dbItemID(), 3);
    QCOMPARE(country->currentText(), QStringLiteral("Germany"));
    QCOMPARE(f.combo("cbCountry", "frmCustomer")->count(), 5);
    QCOMPARE(gridColumn(f.grid("gridCountries")),
             (QStringList{"France", QStringLiteral("Россия"), "Germany", "Italy"}));
    // Other tables, and grids that do not refill themselves, are left alone.
    QCOMPARE(staff->count(), 4);
    QCOMPARE(staff->dbItemID(), 2);
    QVERIFY(!f.grid("gridCountriesManual")->dbIfUsed);
    QVERIFY(!f.grid("gridStaff")->dbIfUsed);

    // The table name compares exactly.
    search::FillDictionaries(p, QStringLiteral("staff"));
    QCOMPARE(staff->count(), 4);
    search::FillDictionaries(p, QStringLiteral("Staff"));
    QCOMPARE(itemTexts(staff),
             (QStringList{QString(), "Adams Zoe", "Baker Al", "Smith Anna", "Smith John"}));
    QCOMPARE(gridColumn(f.grid("gridStaff")).size(), 4);
}

void tst_Dictionaries::refillKeepsTheSelection_data()
{
    // cbCountryUnsorted lists France (1), Россия (2), Germany (3) after its empty item, and
    // selects index 3 by default; Italy (4) comes last in the refill.
    QTest::addColumn<int>("before"); // index selected before the refill; -1: none
    QTest::addColumn<QString>("change");
    QTest::addColumn<qint64>("afterId");
    QTest::addColumn<QString>("afterText");
    QTest::newRow("record still there") << 2 << "" << qint64(2) << QStringLiteral("Россия");
    QTest::newRow("record renamed")
        << 1 << "UPDATE Country SET Name='FRANCE' WHERE id=1" << qint64(1) << "FRANCE";
    QTest::newRow("empty item chosen") << 0 << "" << qint64(-1) << "";
    QTest::newRow("record deleted: the default")
        << 1 << "DELETE FROM Country WHERE id=1" << qint64(4) << "Italy";
    QTest::newRow("nothing selected: the default") << -1 << "" << qint64(3) << "Germany";
}

void tst_Dictionaries::refillKeepsTheSelection()
{
    QFETCH(int, before);
    QFETCH(QString, change);
    Fixture f;
    Project &p = *f.test.project;
    search::FillDictionaries(p, QString());
    TdbComboBox *combo = f.combo("cbCountryUnsorted");
    combo->setCurrentIndex(before);
    p.connection().execute("INSERT INTO Country (id, Name) VALUES (4, 'Italy')");
    if (!change.isEmpty())
        p.connection().execute(change);

    search::FillDictionaries(p, QStringLiteral("Country"));

    QTEST(combo->dbItemID(), "afterId");
    QTEST(combo->currentText(), "afterText");
    QCOMPARE(combo->count(), change.startsWith(u"DELETE") ? 4 : 5);
}

void tst_Dictionaries::statementErrorLeavesComboEmpty_data()
{
    QTest::addColumn<QString>("controls");
    QTest::addColumn<bool>("atStartUp");
    QTest::newRow("field names no column")
        << "<TdbComboBox Name=\"cbBad\" dbForeignKey=\"Customers.id_Country\" "
           "dbField=\"Title\"/>"
        << true;
    QTest::newRow("template in a child combo")
        << "<TdbComboBox Name=\"cbParent\" dbForeignKey=\"Customers.id_Country\" "
           "dbField=\"Name\"/><TdbComboBox Name=\"cbBad\" dbForeignKey=\"Customers.id_Region\" "
           "dbField=\"{Name}\" dbParentCombo=\"cbParent\"/>"
        << false;
}

void tst_Dictionaries::statementErrorLeavesComboEmpty()
{
    QFETCH(QString, controls);
    QFETCH(bool, atStartUp);
    Fixture f(controls);
    TdbComboBox *bad = f.combo("cbBad");
    bad->AddRecord(99, QStringLiteral("left over"));
    if (atStartUp) {
        QVERIFY_THROWS_EXCEPTION(SqlError, search::FillDictionaries(*f.test.project, QString()));
    } else {
        search::FillDictionaries(*f.test.project, QString());
        TdbComboBox *parent = f.combo("cbParent");
        parent->setCurrentIndex(1);
        QVERIFY_THROWS_EXCEPTION(SqlError, search::OnComboChange(parent));
    }
    QCOMPARE(bad->count(), 0);
}

void tst_Dictionaries::ringOfParentsEnds()
{
    // Two combos naming each other as parent: the designer's mistake must not freeze the
    // program when one of them changes or a record selects through them.
    Fixture f(QStringLiteral(
        "<TdbComboBox Name=\"cbA\" dbForeignKey=\"Customers.id_RingA\" dbField=\"Name\" "
        "dbParentCombo=\"cbB\"/>"
        "<TdbComboBox Name=\"cbB\" dbForeignKey=\"Customers.id_RingB\" dbField=\"Name\" "
        "dbParentCombo=\"cbA\"/>"));
    // Each table links to the other, so every query of the walk is valid: without the
    // guard these calls never return and the test runner's time limit fails the test.
    int ended = 0;
    for (const auto &walk :
         {std::function<void()>([&] { search::OnComboChange(f.combo("cbA")); }),
          std::function<void()>([&] { search::SetLinkedComboBoxValue(f.combo("cbA"), 1); })}) {
        try {
            walk();
        } catch (const EngineError &) {
        }
        ++ended;
    }
    QCOMPARE(ended, 2);
}

QTEST_MAIN(tst_Dictionaries)
#include "tst_dictionaries.moc"
