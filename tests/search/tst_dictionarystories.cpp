/*
 * Plays one user's session over three forms and checks that changing a dictionary record leaves
 * the links on the forms already open as they were. Office starts the program with two customers
 * and three cities. The test opens a customer, from there its home city, renames and saves the
 * city, and then saves the customer. The forms nest: what happens on a form runs in a callback
 * given to whenFormShown before the click that opens it, and the outermost click returns when all
 * of it is over.
 */
#include "controls/TdbButton.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbEdit.h"
#include "controls/TdbStringGridEx.h"

#include "FormDriver.h"
#include "ProjectWithRows.h"

#include <QtTest>

namespace {

// Customers live in a city and were born in one; both combos list the Cities dictionary,
// and a button beside the home city opens that city's record.
const QByteArray kTables = "[Cities]\nisdictionary=1\n-name=TEXT\n"
                           "[Customers]\n-name=TEXT\n>id_Cities=INTEGER\n>id_Cities2=INTEGER\n";

// Each adbShowRecord button names a control in dbResultControl, and the record selected there is
// the one opened: a customer from the grid, a city from the cbHome combo. The default on cbBirth
// is what makes the test sharp, since a refill that lost the selection would put Boston there and
// the save would store it.
const QByteArray kForms =
    "<main>"
    "<frmMain>"
    "<TdbStringGrid Name=\"gridCustomers\" dbGeneralTable=\"Customers\" "
    "dbListFields=\"Customers.name\" dbListFieldsNames=\"Name\" dbAutoExecute=\"True\" "
    "dbSortField=\"[Customers].[name]\" dbSortAsc=\"True\"/>"
    "<TdbButton Name=\"btnOpen\" dbActionType=\"adbShowRecord\" dbFormName=\"frmCustomer\" "
    "dbResultControl=\"gridCustomers\"/>"
    "<TdbComboBox Name=\"cbCityFilter\" dbForeignKey=\"Customers.id_Cities\" dbField=\"name\"/>"
    "</frmMain>"
    "<frmCustomer>"
    "<TdbEdit Name=\"edName\" dbTable=\"Customers\" dbField=\"name\"/>"
    "<TdbComboBox Name=\"cbHome\" dbForeignKey=\"Customers.id_Cities\" dbField=\"name\" "
    "dbSort=\"True\"/>"
    "<TdbComboBox Name=\"cbBirth\" dbForeignKey=\"Customers.id_Cities2\" dbField=\"name\" "
    "dbSort=\"True\" dbDefaultID=\"1\"/>"
    "<TdbButton Name=\"btnHome\" dbActionType=\"adbShowRecord\" dbResultControl=\"cbHome\" "
    "dbFormName=\"frmCity\"/>"
    "<TdbButton Name=\"btnSave\" dbActionType=\"adbSaveRecord\" dbGeneralTable=\"Customers\" "
    "dbListControls=\"edName,cbHome,cbBirth\"/>"
    "</frmCustomer>"
    "<frmCity>"
    "<TdbEdit Name=\"edCityName\" dbTable=\"Cities\" dbField=\"name\"/>"
    "<TdbButton Name=\"btnSaveCity\" dbActionType=\"adbSaveRecord\" dbGeneralTable=\"Cities\" "
    "dbListControls=\"edCityName\"/>"
    "</frmCity>"
    "</main>";

// Baker's two cities (2 and 3) differ from each other and from the default, so a swapped or reset
// link is visible in the saved row. Adams is never opened and shows whether a save touches other
// customers.
struct Office
{
    TestApplication app;

    Office()
    {
        startWithRows(app, kTables,
                      "INSERT INTO Cities (id, name) VALUES (1, 'Boston'), (2, 'Chicago'), "
                      "(3, 'Denver');"
                      "INSERT INTO Customers (id, name, id_Cities, id_Cities2) VALUES "
                      "(1, 'Adams', 1, NULL), (2, 'Baker', 2, 3)",
                      kForms);
    }
    SqlConnection &db() { return app.project->connection(); }
    template <typename T> T *on(const char *form, const char *name)
    {
        return app.project->findForm(form)->findComponentAs<T>(QString::fromLatin1(name));
    }
    // Gives a customer as one text, such as "Baker 2/3". The ifnull calls are needed because
    // joining text with NULL in SQLite makes the whole result NULL. The id must exist.
    QString row(int id)
    {
        const auto r =
            db().query(QStringLiteral("SELECT name, ifnull(id_Cities, 'NULL') || '/' || "
                                      "ifnull(id_Cities2, 'NULL') FROM Customers WHERE id=%1")
                           .arg(id));
        return r->asText(0) + u' ' + r->asText(1);
    }
};

} // namespace

class tst_DictionaryStories : public QObject
{
    Q_OBJECT

private slots:
    void openFormsKeepTheirLinksWhenTheDictionaryChanges_data();
    void openFormsKeepTheirLinksWhenTheDictionaryChanges();
};

void tst_DictionaryStories::openFormsKeepTheirLinksWhenTheDictionaryChanges_data()
{
    QTest::addColumn<bool>("emptyBirthCity");
    QTest::addColumn<QString>("savedRow");
    QTest::newRow("links as loaded") << false << "Baker 2/3";
    // The empty item stays chosen, although the combo's default is the first city.
    QTest::newRow("a link the user emptied") << true << "Baker 2/NULL";
}

void tst_DictionaryStories::openFormsKeepTheirLinksWhenTheDictionaryChanges()
{
    QFETCH(bool, emptyBirthCity);
    Office o;
    // The user has a city chosen on the main window to search by.
    o.on<TdbComboBox>("frmMain", "cbCityFilter")->setDbItemID(3);
    // Selects Baker, the customer that btnOpen will show.
    o.on<TdbStringGridEx>("frmMain", "gridCustomers")->setDbItemID(2);

    bool cityOpened = false;
    whenFormShown("frmCustomer", [&](QWidget *) {
        // Makes sure the form loaded the stored link before anything changes. A failed QCOMPARE
        // leaves only this callback, but the test is still marked as failed.
        QCOMPARE(o.on<TdbComboBox>("frmCustomer", "cbBirth")->dbItemID(), 3);
        if (emptyBirthCity)
            o.on<TdbComboBox>("frmCustomer", "cbBirth")->setCurrentIndex(0);
        // From the customer's form the user opens the home city and corrects its name ...
        whenFormShown(
            "frmCity",
            [&](QWidget *) {
                // Turns "Chicago" into "Chicago MA". Saving it changes the table that all three
                // city combos list.
                auto *name = o.on<TdbEdit>("frmCity", "edCityName");
                name->setDbText(name->dbText() + QStringLiteral(" MA"));
                o.on<TdbButton>("frmCity", "btnSaveCity")->click();
            },
            &cityOpened);
        o.on<TdbButton>("frmCustomer", "btnHome")->click();
        // ... and then saves the customer, whose form stayed open all along.
        o.on<TdbButton>("frmCustomer", "btnSave")->click();
    });
    o.on<TdbButton>("frmMain", "btnOpen")->click();

    QVERIFY(cityOpened);
    // Compared as lists, so a dialog that did appear has its text in the failure report.
    QCOMPARE(o.app.dialogs.messages(), QStringList());
    QCOMPARE(o.app.dialogs.errors(), QStringList());
    // Exactly one city was renamed, so the save did not spread to the others.
    QVERIFY(o.db().query("SELECT count(*) FROM Cities WHERE name LIKE '% MA'")->asInteger(0) == 1);
    QTEST(o.row(2), "savedRow");
    QCOMPARE(o.row(1), QStringLiteral("Adams 1/NULL"));
    // The main window's filter still holds its city.
    QCOMPARE(o.on<TdbComboBox>("frmMain", "cbCityFilter")->dbItemID(), 3);
}

QTEST_MAIN(tst_DictionaryStories)
#include "tst_dictionarystories.moc"
