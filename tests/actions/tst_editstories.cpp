#include "controls/TdbButton.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbEdit.h"
#include "controls/TdbEditCount.h"
#include "controls/TdbStringGridEx.h"
#include "platform/SqliteConnection.h"

#include "FormDriver.h"
#include "StatementRecorder.h"
#include "StoryApplication.h"

#include <QDialog>
#include <QtTest>

// Editing records as a user does, on a small clinic: what a save writes, and the rows it
// leaves, when nothing changed, when a number is typed the user's way, when a record went
// away meanwhile, and when links are chosen (or not) in grids and dictionary forms.

namespace {

const QByteArray kTables = "[Cities]\nisdictionary=1\n-name=TEXT\n"
                           "[Goods]\n-title=TEXT\n"
                           "[Patients]\n-name=TEXT\n_weight=REAL\n*record_count=INTEGER\n"
                           ">id_Goods=INTEGER\n>id_Cities=INTEGER\n"
                           "[Visits]\n>id_Patients=INTEGER\n_note=TEXT\n"
                           "[Streets]\n^id_Cities=Cities\n_name=TEXT\n"
                           "[Stock]\n_qty=INTEGER\n";

const QByteArray kForms =
    "<main><frmMain>"
    "<TdbStringGrid Name=\"gridPatients\" dbGeneralTable=\"Patients\" "
    "dbListFields=\"Patients.name\" dbListFieldsNames=\"Name\" dbAutoExecute=\"True\" "
    "dbSortField=\"[Patients].id\"/>"
    "<TdbButton Name=\"btnOpen\" dbActionType=\"adbShowRecord\" dbFormName=\"frmPatient\" "
    "dbResultControl=\"gridPatients\"/>"
    "<TdbButton Name=\"btnNew\" dbActionType=\"adbNewRecord\" dbFormName=\"frmPatient\" "
    "dbGeneralTable=\"Patients\"/>"
    "<TdbButton Name=\"btnNewTyped\" dbActionType=\"adbNewRecord\" dbFormName=\"frmTyped\" "
    "dbGeneralTable=\"Patients\"/>"
    "<TdbButton Name=\"btnVisit\" dbActionType=\"adbShowForm\" dbFormName=\"frmVisit\"/>"
    "<TdbComboBox Name=\"cbCity\" dbForeignKey=\"Patients.id_Cities\" dbField=\"name\"/>"
    "<TdbButton Name=\"btnCity\" dbActionType=\"adbShowRecord\" dbResultControl=\"cbCity\" "
    "dbFormName=\"frmCity\"/>"
    "<TdbEdit Name=\"edQty\" dbTable=\"Stock\" dbField=\"qty\"/>"
    "<TdbButton Name=\"btnTake\" dbActionType=\"adbSQL\" "
    "dbSQL=\"UPDATE Stock SET qty=0-{edQty} WHERE id=1\"/>"
    "</frmMain>"
    "<frmPatient>"
    "<TdbEdit Name=\"edName\" dbTable=\"Patients\" dbField=\"name\"/>"
    "<TdbEdit Name=\"edWeight\" dbTable=\"Patients\" dbField=\"weight\"/>"
    "<TdbEditCount Name=\"edCard\" dbTable=\"Patients\" dbBeginValue=\"1000\" ReadOnly=\"True\"/>"
    "<TdbStringGrid Name=\"gridGoods\" dbGeneralTable=\"Goods\" dbListFields=\"Goods.title\" "
    "dbListFieldsNames=\"Title\" dbAutoExecute=\"True\" dbSortField=\"[Goods].id\"/>"
    "<TdbStringGrid Name=\"gridVisits\" dbGeneralTable=\"Visits\" dbListFields=\"Visits.note\" "
    "dbListFieldsNames=\"Note\"/>"
    "<TdbButton Name=\"btnNewVisit\" dbActionType=\"adbNewRecord\" dbFormName=\"frmVisit\" "
    "dbGeneralTable=\"Visits\"/>"
    "<TdbButton Name=\"btnSave\" dbActionType=\"adbSaveRecord\" dbGeneralTable=\"Patients\" "
    "dbListControls=\"edName,edWeight,edCard,gridGoods\"/>"
    "<TdbButton Name=\"btnClose\" dbActionType=\"adbCloseForm\"/>"
    "</frmPatient>"
    "<frmTyped>"
    "<TdbEdit Name=\"edTypedName\" dbTable=\"Patients\" dbField=\"name\"/>"
    "<TdbEditCount Name=\"edTyped\" dbTable=\"Patients\" ReadOnly=\"False\"/>"
    "<TdbButton Name=\"btnSaveTyped\" dbActionType=\"adbSaveRecord\" dbGeneralTable=\"Patients\" "
    "dbListControls=\"edTypedName,edTyped\"/>"
    "</frmTyped>"
    "<frmVisit>"
    "<TdbEdit Name=\"edNote\" dbTable=\"Visits\" dbField=\"note\"/>"
    "<TdbButton Name=\"btnSaveVisit\" dbActionType=\"adbSaveRecord\" dbGeneralTable=\"Visits\" "
    "dbListControls=\"edNote\"/>"
    "<TdbButton Name=\"btnCloseVisit\" dbActionType=\"adbCloseForm\"/>"
    "</frmVisit>"
    "<frmCity>"
    "<TdbEdit Name=\"edCityName\" dbTable=\"Cities\" dbField=\"name\"/>"
    "<TdbButton Name=\"btnNewStreet\" dbActionType=\"adbNewRecord\" dbFormName=\"frmStreet\" "
    "dbGeneralTable=\"Streets\"/>"
    "<TdbButton Name=\"btnSaveCity\" dbActionType=\"adbSaveRecord\" dbGeneralTable=\"Cities\" "
    "dbListControls=\"edCityName\"/>"
    "<TdbButton Name=\"btnCloseCity\" dbActionType=\"adbCloseForm\"/>"
    "</frmCity>"
    "<frmStreet>"
    "<TdbEdit Name=\"edStreet\" dbTable=\"Streets\" dbField=\"name\"/>"
    "<TdbButton Name=\"btnSaveStreet\" dbActionType=\"adbSaveRecord\" dbGeneralTable=\"Streets\" "
    "dbListControls=\"edStreet\"/>"
    "</frmStreet>"
    "</main>";

struct Clinic : StoryApplication
{
    Clinic()
        : StoryApplication(kTables,
                           "INSERT INTO Cities (id, name) VALUES (1, 'Boston');"
                           "INSERT INTO Goods (id, title) VALUES (3, 'Tea'), (4, 'Milk');"
                           "INSERT INTO Patients (id, name, weight, record_count, id_Goods) "
                           "VALUES (1, 'Adams', 70.0, 1000, 3), (2, 'Baker', 61.5, 1005, NULL);"
                           "INSERT INTO Stock (id, qty) VALUES (1, 10), (2, 10)",
                           kForms)
    {
    }
    // Opens a patient from the main grid and acts on the form while it is shown (the form
    // must open: the driver outlives the call otherwise).
    bool openPatient(int id, const std::function<void()> &act)
    {
        on<TdbStringGridEx>("frmMain", "gridPatients")->setDbItemID(id);
        bool opened = false;
        whenFormShown(
            "frmPatient", [&](QWidget *) { act(); }, &opened);
        click("frmMain", "btnOpen");
        return opened;
    }
    // The same database as another user has it.
    void elsewhere(const char *sql)
    {
        SqliteConnection other;
        other.open(app.dir.path("sqlite.db"));
        other.execute(QString::fromLatin1(sql));
    }
};

} // namespace

class tst_EditStories : public QObject
{
    Q_OBJECT

private slots:
    void savingUnchangedKeepsTheCardNumber();
    void emptyCounterDoesNotStopTheNumbering();
    void decimalCommaOnUpdateStoresANumber();
    void storedRealShownAsTyped_data();
    void storedRealShownAsTyped();
    void recordDeletedBeforeOpening();
    void recordDeletedWhileOpen();
    void pickerGridWithoutLinkChoosesNothing();
    void newRecordPickerGridChoosesNothing();
    void plainNewRecordHasNoLeftOverParent();
    void newChildOfADictionaryRecord();
    void typedNegativeNumberInAnSqlButton();
};

void tst_EditStories::savingUnchangedKeepsTheCardNumber()
{
    Clinic c;
    StatementRecorder recorder(c.db());
    QVERIFY(c.openPatient(1, [&] {
        QCOMPARE(c.on<TdbEditCount>("frmPatient", "edCard")->text(), QStringLiteral("1000"));
        c.click("frmPatient", "btnSave");
    }));
    QCOMPARE(recorder.starting("UPDATE"),
             QStringList{"UPDATE [Patients] SET [name]='Adams',[weight]=70,record_count=1000,"
                         "id_Goods=3 WHERE id = 1"});
    QCOMPARE(c.text("SELECT group_concat(record_count) FROM (SELECT record_count FROM Patients "
                    "ORDER BY id)"),
             QStringLiteral("1000,1005"));
}

void tst_EditStories::emptyCounterDoesNotStopTheNumbering()
{
    Clinic c;
    // A record saved by an older version with an empty counter.
    c.db().execute("INSERT INTO Patients (id, name, record_count) VALUES (3, 'Old', '')");
    StatementRecorder recorder(c.db());
    whenFormShown("frmTyped", [&](QWidget *) {
        c.on<TdbEdit>("frmTyped", "edTypedName")->setDbText("Davis");
        // The counter offers the next number; the user clears it.
        c.on<TdbEditCount>("frmTyped", "edTyped")->clear();
        c.click("frmTyped", "btnSaveTyped");
    });
    c.click("frmMain", "btnNewTyped");
    QCOMPARE(recorder.starting("INSERT"),
             QStringList{"INSERT INTO [Patients] ([name],record_count) VALUES ('Davis',NULL);"});
    QCOMPARE(c.text("SELECT typeof(record_count) FROM Patients WHERE name='Davis'"),
             QStringLiteral("null"));

    // The next card number follows the highest number, whatever else the column holds.
    QString shown;
    whenFormShown("frmPatient", [&](QWidget *) {
        shown = c.on<TdbEditCount>("frmPatient", "edCard")->text();
        c.on<TdbEdit>("frmPatient", "edName")->setDbText("Evans");
        c.click("frmPatient", "btnSave");
    });
    c.click("frmMain", "btnNew");
    QCOMPARE(shown, QStringLiteral("1006"));
    QCOMPARE(c.text("SELECT record_count FROM Patients WHERE name='Evans'"),
             QStringLiteral("1006"));
}

void tst_EditStories::decimalCommaOnUpdateStoresANumber()
{
    Clinic c;
    StatementRecorder recorder(c.db());
    QVERIFY(c.openPatient(2, [&] {
        c.on<TdbEdit>("frmPatient", "edWeight")->setDbText("91,5");
        c.click("frmPatient", "btnSave");
    }));
    QCOMPARE(recorder.starting("UPDATE").value(0),
             QStringLiteral("UPDATE [Patients] SET [name]='Baker',[weight]=91.5,"
                            "record_count=1005,id_Goods=NULL WHERE id = 2"));
    QCOMPARE(c.text("SELECT typeof(weight) FROM Patients WHERE id=2"), QStringLiteral("real"));
    QCOMPARE(c.text("SELECT sum(weight) FROM Patients"), QStringLiteral("161.5"));
}

void tst_EditStories::storedRealShownAsTyped_data()
{
    QTest::addColumn<QString>("stored"); // an SQL literal
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole number") << "70.0"
                                  << "70";
    QTest::newRow("integer into a REAL column") << "3"
                                                << "3";
    QTest::newRow("fraction") << "61.5"
                              << "61.5";
    QTest::newRow("tenth") << "0.1"
                           << "0.1";
    QTest::newRow("negative") << "-3.25"
                              << "-3.25";
    QTest::newRow("older text with a comma") << "'12,5'"
                                             << "12.5";
}

void tst_EditStories::storedRealShownAsTyped()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    Clinic c;
    c.db().execute("UPDATE Patients SET weight=" + stored + " WHERE id=1");
    QString text;
    QVERIFY(c.openPatient(1, [&] {
        text = c.on<TdbEdit>("frmPatient", "edWeight")->dbText();
        c.click("frmPatient", "btnClose");
    }));
    QCOMPARE(text, shown);
}

void tst_EditStories::recordDeletedBeforeOpening()
{
    Clinic c;
    // Adams was opened and closed; then another user deleted Baker, still listed here.
    QVERIFY(c.openPatient(1, [&] { c.click("frmPatient", "btnClose"); }));
    c.elsewhere("DELETE FROM Patients WHERE id=2");
    StatementRecorder recorder(c.db());
    // Should the form open, the user types a name and saves it.
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (!QApplication::activeModalWidget())
            return;
        opened = true;
        c.on<TdbEdit>("frmPatient", "edName")->setDbText("Overwritten");
        c.click("frmPatient", "btnSave");
        if (QWidget *still = QApplication::activeModalWidget())
            still->close();
    });
    c.on<TdbStringGridEx>("frmMain", "gridPatients")->setDbItemID(2);
    c.click("frmMain", "btnOpen");
    QCoreApplication::processEvents();
    QVERIFY(!opened);
    QCOMPARE(c.app.dialogs.messages(), QStringList{"The record no longer exists."});
    QCOMPARE(c.app.dialogs.shown.last().caption, QStringLiteral("Error"));
    QVERIFY(recorder.starting("UPDATE").isEmpty());
    QCOMPARE(c.text("SELECT group_concat(name) FROM Patients"), QStringLiteral("Adams"));
}

void tst_EditStories::recordDeletedWhileOpen()
{
    Clinic c;
    StatementRecorder recorder(c.db());
    bool stayedOpen = false;
    QString typed;
    QVERIFY(c.openPatient(2, [&] {
        c.elsewhere("DELETE FROM Patients WHERE id=2");
        c.on<TdbEdit>("frmPatient", "edName")->setDbText("Baker-Smith");
        c.click("frmPatient", "btnSave");
        stayedOpen = c.form("frmPatient")->widget()->isVisible();
        // The refused save holds no lock: another user writes at once.
        c.elsewhere("INSERT INTO Stock (qty) VALUES (1)");
        typed = c.on<TdbEdit>("frmPatient", "edName")->dbText();
        c.click("frmPatient", "btnClose");
    }));
    QCOMPARE(recorder.starting("UPDATE").size(), 1);
    QVERIFY(recorder.starting("UPDATE").first().endsWith(" WHERE id = 2"));
    QCOMPARE(c.app.dialogs.messages(), QStringList{"The record no longer exists."});
    QVERIFY(stayedOpen);
    QCOMPARE(typed, QStringLiteral("Baker-Smith"));
    // Nothing saved: the form reported no table and the main grid was not refreshed.
    QVERIFY(c.form("frmPatient")->Hint.isEmpty());
    QCOMPARE(c.text("SELECT group_concat(name) FROM Patients"), QStringLiteral("Adams"));
}

void tst_EditStories::pickerGridWithoutLinkChoosesNothing()
{
    Clinic c;
    qint64 chosenForAdams = -2;
    QVERIFY(c.openPatient(1, [&] {
        chosenForAdams = c.on<TdbStringGridEx>("frmPatient", "gridGoods")->dbItemID();
        c.click("frmPatient", "btnClose");
    }));
    QCOMPARE(chosenForAdams, 3);
    StatementRecorder recorder(c.db());
    qint64 chosenForBaker = -2;
    QVERIFY(c.openPatient(2, [&] {
        chosenForBaker = c.on<TdbStringGridEx>("frmPatient", "gridGoods")->dbItemID();
        c.click("frmPatient", "btnSave");
    }));
    QCOMPARE(chosenForBaker, -1);
    QVERIFY(recorder.starting("UPDATE").value(0).contains(",id_Goods=NULL WHERE id = 2"));
    QCOMPARE(c.text("SELECT typeof(id_Goods) FROM Patients WHERE id=2"), QStringLiteral("null"));
}

void tst_EditStories::newRecordPickerGridChoosesNothing()
{
    Clinic c;
    StatementRecorder recorder(c.db());
    qint64 chosen = -2;
    whenFormShown("frmPatient", [&](QWidget *) {
        auto *goods = c.on<TdbStringGridEx>("frmPatient", "gridGoods");
        QCOMPARE(goods->RowCount(), 3);
        chosen = goods->dbItemID();
        c.on<TdbEdit>("frmPatient", "edName")->setDbText("Clark");
        c.click("frmPatient", "btnSave");
    });
    c.click("frmMain", "btnNew");
    QCOMPARE(chosen, -1);
    QCOMPARE(recorder.starting("INSERT"),
             QStringList{"INSERT INTO [Patients] ([name],record_count) VALUES ('Clark',1006);"});
    QCOMPARE(c.text("SELECT typeof(id_Goods) FROM Patients WHERE name='Clark'"),
             QStringLiteral("null"));
}

void tst_EditStories::plainNewRecordHasNoLeftOverParent()
{
    Clinic c;
    // A visit started from Adams's form and cancelled.
    bool visitOpened = false;
    QVERIFY(c.openPatient(1, [&] {
        whenFormShown(
            "frmVisit", [&](QWidget *) { c.click("frmVisit", "btnCloseVisit"); }, &visitOpened);
        c.click("frmPatient", "btnNewVisit");
        c.click("frmPatient", "btnClose");
    }));
    QVERIFY(visitOpened);
    // A walk-in visit through the plain form belongs to no patient.
    StatementRecorder recorder(c.db());
    whenFormShown("frmVisit", [&](QWidget *) {
        c.on<TdbEdit>("frmVisit", "edNote")->setDbText("walk-in");
        c.click("frmVisit", "btnSaveVisit");
    });
    c.click("frmMain", "btnVisit");
    QCOMPARE(recorder.starting("INSERT"),
             QStringList{"INSERT INTO [Visits] ([note]) VALUES ('walk-in');"});
    QCOMPARE(c.text("SELECT typeof(id_Patients) FROM Visits WHERE note='walk-in'"),
             QStringLiteral("null"));
}

void tst_EditStories::newChildOfADictionaryRecord()
{
    Clinic c;
    c.on<TdbComboBox>("frmMain", "cbCity")->setDbItemID(1);
    StatementRecorder recorder(c.db());
    bool streetOpened = false;
    bool cityStayedOpen = false;
    whenFormShown("frmCity", [&](QWidget *city) {
        whenFormShown(
            "frmStreet",
            [&](QWidget *) {
                c.on<TdbEdit>("frmStreet", "edStreet")->setDbText("Elm Street");
                c.click("frmStreet", "btnSaveStreet");
            },
            &streetOpened);
        c.click("frmCity", "btnNewStreet");
        cityStayedOpen = city->isVisible();
        c.click("frmCity", "btnCloseCity");
    });
    c.click("frmMain", "btnCity");
    QVERIFY(streetOpened);
    QVERIFY(cityStayedOpen);
    QVERIFY(c.app.dialogs.shown.isEmpty());
    // The city was not saved again: only the street was written, linked to it.
    QVERIFY(recorder.starting("UPDATE").isEmpty());
    QCOMPARE(recorder.starting("INSERT"),
             QStringList{"INSERT INTO [Streets] ([name],id_Cities) VALUES ('Elm Street',1);"});
    QCOMPARE(c.text("SELECT id_Cities FROM Streets WHERE name='Elm Street'"), QStringLiteral("1"));
}

void tst_EditStories::typedNegativeNumberInAnSqlButton()
{
    Clinic c;
    StatementRecorder recorder(c.db());
    c.on<TdbEdit>("frmMain", "edQty")->setDbText("-3");
    c.click("frmMain", "btnTake");
    QVERIFY(c.app.dialogs.errors().isEmpty());
    QCOMPARE(recorder.starting("UPDATE"), QStringList{"UPDATE Stock SET qty=0-(-3) WHERE id=1"});
    QCOMPARE(c.text("SELECT group_concat(qty) FROM (SELECT qty FROM Stock ORDER BY id)"),
             QStringLiteral("3,10"));
}

QTEST_MAIN(tst_EditStories)
#include "tst_editstories.moc"
