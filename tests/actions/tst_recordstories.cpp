#include "controls/TdbButton.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbEdit.h"
#include "controls/TdbStringGridEx.h"

#include "FormDriver.h"
#include "StoryApplication.h"

#include <QDialog>
#include <QtTest>

namespace {

const QByteArray kTables = "[Cities]\nisdictionary=1\n-name=TEXT\n"
                           "[Customers]\n-name=TEXT\n>id_Cities=INTEGER\n"
                           "[Orders]\n^id_Customers=Customers\n-item=TEXT\n"
                           "[Lines]\n^id_Orders=Orders\n_qty=INTEGER\n";

const QByteArray kForms =
    "<main>"
    "<frmMain>"
    "<TdbStringGrid Name=\"gridCustomers\" dbGeneralTable=\"Customers\" "
    "dbListFields=\"Customers.name\" dbListFieldsNames=\"Name\" dbAutoExecute=\"True\" "
    "dbSortField=\"[Customers].[name]\" dbSortAsc=\"True\"/>"
    "<TdbButton Name=\"btnOpen\" dbActionType=\"adbShowRecord\" dbFormName=\"frmCustomer\" "
    "dbResultControl=\"gridCustomers\"/>"
    "<TdbButton Name=\"btnOpenWrongCase\" dbActionType=\"adbShowForm\" dbFormName=\"frmcustomer\"/>"
    "<TdbButton Name=\"btnNothing\" dbActionType=\"adbNone\" dbFormName=\"frmCustomer\"/>"
    "<TdbButton Name=\"btnNew\" dbActionType=\"adbNewRecord\" dbFormName=\"frmCustomer\" "
    "dbGeneralTable=\"Customers\"/>"
    "<TdbButton Name=\"btnDelete\" dbActionType=\"adbDelete\" dbResultControl=\"gridCustomers\" "
    "dbConfirmDelete=\"True\"/>"
    "<TdbComboBox Name=\"cbCity\" dbForeignKey=\"Customers.id_Cities\" dbField=\"name\"/>"
    "<TdbButton Name=\"btnCity\" dbActionType=\"adbShowRecord\" dbResultControl=\"cbCity\" "
    "dbFormName=\"frmCity\"/>"
    "<TdbButton Name=\"btnSql\" dbActionType=\"adbSQL\" dbSQL=\"UPDATE Customers SET name = "
    "&quot;{cbCity}&quot; WHERE name = &quot;x&quot;;\\r\\nDELETE FROM Lines\"/>"
    "</frmMain>"
    "<frmCustomer>"
    "<TdbEdit Name=\"edName\" dbTable=\"Customers\" dbField=\"name\"/>"
    "<TdbComboBox Name=\"cbCustCity\" dbForeignKey=\"Customers.id_Cities\" dbField=\"name\"/>"
    "<TdbStringGrid Name=\"gridOrders\" dbGeneralTable=\"Orders\" dbListFields=\"Orders.item\" "
    "dbListFieldsNames=\"Item\"/>"
    "<TdbButton Name=\"btnNewOrder\" dbActionType=\"adbNewRecord\" dbFormName=\"frmOrder\" "
    "dbGeneralTable=\"Orders\"/>"
    "<TdbButton Name=\"btnSave\" dbActionType=\"adbSaveRecord\" dbGeneralTable=\"Customers\" "
    "dbListControls=\"edName,cbCustCity\"/>"
    "<TdbButton Name=\"btnClose\" dbActionType=\"adbCloseForm\"/>"
    "</frmCustomer>"
    "<frmOrder>"
    "<TdbEdit Name=\"edItem\" dbTable=\"Orders\" dbField=\"item\" dbDefaultValue=\"tea\"/>"
    "<TdbButton Name=\"btnSaveOrder\" dbActionType=\"adbSaveRecord\" dbGeneralTable=\"Orders\" "
    "dbListControls=\"edItem\"/>"
    "</frmOrder>"
    "<frmCity>"
    "<TdbEdit Name=\"edCityName\" dbTable=\"Cities\" dbField=\"name\"/>"
    "<TdbButton Name=\"btnSaveCity\" dbActionType=\"adbSaveRecord\" dbGeneralTable=\"Cities\" "
    "dbListControls=\"edCityName\"/>"
    "</frmCity>"
    "</main>";

struct Office : StoryApplication
{
    // Rows exist before the start, so the start-up fills grids and combos with them.
    Office()
        : StoryApplication(kTables,
                           "INSERT INTO Cities (id, name) VALUES (1, 'Boston'), (2, 'Chicago');"
                           "INSERT INTO Customers (id, name, id_Cities) VALUES (1, 'Adams', 1), "
                           "(2, 'Baker', 2);"
                           "INSERT INTO Orders (id, id_Customers, item) VALUES (10, 2, 'coffee'), "
                           "(11, 1, 'milk');"
                           "INSERT INTO Lines (id_Orders, qty) VALUES (10, 1), (10, 2), (11, 5)",
                           kForms)
    {
    }
    TdbStringGridEx *customers() { return on<TdbStringGridEx>("frmMain", "gridCustomers"); }
};

} // namespace

class tst_RecordStories : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openChangeSave();
    void closingWithoutSavingRefreshesNothing();
    void newOrderFromTheCustomersForm();
    void newChildOfARecordStillBeingCreated();
    void refusedOwnerSaveOpensNothing();
    void deleteAsksAndCascades();
    void showRecordNeedsARow();
    void dictionaryRecordFromACombo();
    void formLookupsAreExact();
    void sqlButtonRunsEveryStatement();
};

void tst_RecordStories::initTestCase()
{
    Office office;
    QVERIFY2(office.app.dialogs.shown.isEmpty(),
             qPrintable(office.app.dialogs.shown.value(0).text));
    QCOMPARE(office.customers()->RowCount(), 3);
}

void tst_RecordStories::openChangeSave()
{
    Office o;
    o.customers()->setDbItemID(2);
    whenFormShown("frmCustomer", [&](QWidget *) {
        auto *name = o.on<TdbEdit>("frmCustomer", "edName");
        QCOMPARE(name->dbText(), QStringLiteral("Baker"));
        name->end(false);
        QTest::keyClicks(name, " & Sons");
        o.click("frmCustomer", "btnSave");
    });
    o.click("frmMain", "btnOpen");
    QVERIFY(o.app.dialogs.shown.isEmpty());
    QCOMPARE(o.db().query("SELECT name FROM Customers WHERE id=2")->asText(0),
             QStringLiteral("Baker & Sons"));
    // The main grid shows the table the form saved.
    QCOMPARE(o.customers()->cell(0, 2), QStringLiteral("Baker & Sons"));
}

void tst_RecordStories::closingWithoutSavingRefreshesNothing()
{
    Office o;
    o.db().execute("UPDATE Customers SET name='Changed elsewhere' WHERE id=1");
    o.customers()->setDbItemID(1);
    whenFormShown("frmCustomer", [&](QWidget *) { o.click("frmCustomer", "btnClose"); });
    o.click("frmMain", "btnOpen");
    QCOMPARE(o.customers()->cell(0, 1), QStringLiteral("Adams"));
}

void tst_RecordStories::newOrderFromTheCustomersForm()
{
    Office o;
    o.customers()->setDbItemID(1);
    bool orderOpened = false;
    whenFormShown("frmCustomer", [&](QWidget *) {
        // The customer's form lists the customer's orders.
        QCOMPARE(o.on<TdbStringGridEx>("frmCustomer", "gridOrders")->dbListId, QStringList{"11"});
        whenFormShown(
            "frmOrder",
            [&](QWidget *) {
                QCOMPARE(o.on<TdbEdit>("frmOrder", "edItem")->dbText(), QStringLiteral("tea"));
                o.click("frmOrder", "btnSaveOrder");
            },
            &orderOpened);
        o.click("frmCustomer", "btnNewOrder");
        QCOMPARE(o.on<TdbStringGridEx>("frmCustomer", "gridOrders")->RowCount(), 3);
        o.click("frmCustomer", "btnClose");
    });
    o.click("frmMain", "btnOpen");
    QVERIFY(orderOpened);
    QCOMPARE(o.count("SELECT count(*) FROM Orders WHERE item='tea' AND id_Customers=1"), 1);
}

void tst_RecordStories::newChildOfARecordStillBeingCreated()
{
    Office o;
    bool orderOpened = false;
    whenFormShown("frmCustomer", [&](QWidget *form) {
        o.on<TdbEdit>("frmCustomer", "edName")->setDbText("Clark");
        whenFormShown(
            "frmOrder",
            [&](QWidget *) {
                // The customer was stored first, and the form stayed open.
                QCOMPARE(o.count("SELECT count(*) FROM Customers WHERE name='Clark'"), 1);
                QVERIFY(form->isVisible());
                o.click("frmOrder", "btnSaveOrder");
            },
            &orderOpened);
        o.click("frmCustomer", "btnNewOrder");
        o.click("frmCustomer", "btnClose");
    });
    o.click("frmMain", "btnNew");
    QVERIFY(orderOpened);
    QCOMPARE(o.count("SELECT count(*) FROM Orders o JOIN Customers c ON c.id = o.id_Customers "
                     "WHERE c.name='Clark' AND o.item='tea'"),
             1);
    QCOMPARE(o.count("SELECT count(*) FROM Customers"), 3);
}

void tst_RecordStories::refusedOwnerSaveOpensNothing()
{
    Office o;
    bool orderOpened = false;
    whenFormShown("frmCustomer", [&](QWidget *) {
        whenFormShown(
            "frmOrder", [&](QWidget *w) { static_cast<QDialog *>(w)->reject(); }, &orderOpened);
        // Nothing typed: the owner save refuses, so no order may be linked to anything.
        o.click("frmCustomer", "btnNewOrder");
        o.click("frmCustomer", "btnClose");
    });
    o.click("frmMain", "btnNew");
    QVERIFY(!orderOpened);
    QCOMPARE(o.app.dialogs.messages(), QStringList{QStringLiteral("No data to add.")});
    QCOMPARE(o.count("SELECT count(*) FROM Orders"), 2);
}

void tst_RecordStories::deleteAsksAndCascades()
{
    Office o;
    o.customers()->setDbItemID(2);
    o.app.dialogs.answers = {DialogService::Answer::No};
    o.click("frmMain", "btnDelete");
    QCOMPARE(o.app.dialogs.shown.size(), 1);
    QCOMPARE(o.app.dialogs.shown[0].text,
             QStringLiteral("Are you sure you want to delete the record?"));
    QCOMPARE(o.app.dialogs.shown[0].caption, QStringLiteral("Confirm"));
    QCOMPARE(o.app.dialogs.shown[0].icon, DialogService::Icon::Question);
    QCOMPARE(o.count("SELECT count(*) FROM Customers"), 2);

    o.app.dialogs.answers = {DialogService::Answer::Yes};
    o.click("frmMain", "btnDelete");
    QCOMPARE(o.count("SELECT count(*) FROM Customers WHERE id=2"), 0);
    QCOMPARE(o.count("SELECT count(*) FROM Orders WHERE id=10"), 0);
    QCOMPARE(o.count("SELECT count(*) FROM Lines"), 1);
    QCOMPARE(o.customers()->dbListId, QStringList{"1"});
}

void tst_RecordStories::showRecordNeedsARow()
{
    Office o;
    o.db().execute("DELETE FROM Customers");
    o.customers()->dbExecute();
    o.click("frmMain", "btnOpen");
    QCOMPARE(o.app.dialogs.messages(),
             QStringList{QStringLiteral("Entry to edit is not selected")});
    o.click("frmMain", "btnDelete");
    QCOMPARE(o.app.dialogs.shown.last().text,
             QStringLiteral("Entry to be deleted is not selected."));
    QCOMPARE(o.app.dialogs.shown.last().caption, QStringLiteral("Information"));
}

void tst_RecordStories::dictionaryRecordFromACombo()
{
    Office o;
    auto *city = o.on<TdbComboBox>("frmMain", "cbCity");
    city->setDbItemID(2);
    whenFormShown("frmCity", [&](QWidget *) {
        o.on<TdbEdit>("frmCity", "edCityName")->setDbText("Chicago IL");
        o.click("frmCity", "btnSaveCity");
    });
    o.click("frmMain", "btnCity");
    QCOMPARE(city->dbItemID(), 2);
    QCOMPARE(city->currentText(), QStringLiteral("Chicago IL"));
    // Every combo fed by the dictionary was reloaded.
    auto *other = o.on<TdbComboBox>("frmCustomer", "cbCustCity");
    QVERIFY(other->itemIDs().contains("2"));
    QCOMPARE(other->itemText(other->findText("Chicago IL")), QStringLiteral("Chicago IL"));
}

void tst_RecordStories::formLookupsAreExact()
{
    Office o;
    bool opened = false;
    whenFormShown(
        "frmCustomer", [](QWidget *w) { static_cast<QDialog *>(w)->reject(); }, &opened);
    o.click("frmMain", "btnOpenWrongCase");
    o.click("frmMain", "btnNothing");
    QTest::qWait(50);
    QVERIFY(!opened);
}

void tst_RecordStories::sqlButtonRunsEveryStatement()
{
    Office o;
    o.db().execute("INSERT INTO Customers (name) VALUES ('x')");
    o.on<TdbComboBox>("frmMain", "cbCity")->setDbItemID(1);
    o.click("frmMain", "btnSql");
    QVERIFY(o.app.dialogs.errors().isEmpty());
    QCOMPARE(o.count("SELECT count(*) FROM Customers WHERE name='1'"), 1);
    QCOMPARE(o.count("SELECT count(*) FROM Lines"), 0);
}

QTEST_MAIN(tst_RecordStories)
#include "tst_recordstories.moc"
