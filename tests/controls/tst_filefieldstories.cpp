/*
 * Runs a small application from its table and form definitions and follows a file control through
 * whole user stories: a record is opened from a grid, its file fields are looked at or changed,
 * and the record is saved. Office sets up the files, starts the application and inserts one order;
 * its open method shows the order's form and runs the test's steps while that form is up. The
 * database is read back afterwards, so the checks cover the load and save of the record as well as
 * the control.
 */
#include "controls/TdbButton.h"
#include "controls/TdbEdit.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbStringGridEx.h"

#include "FormDriver.h"
#include "TestApplication.h"

#include <QDir>
#include <QtTest>

namespace {

// A table named with an SQL keyword, so that every statement must bracket it.
const QByteArray kTables = "[Order]\n-name=TEXT\n_contract=FILE\n_plan=FILE\n_archive=FILE\n";

// fileContract has no dbType and so stores its bytes, the default mode. btnSave lists all four
// controls, and a control missing from that list would not be written.
const QByteArray kForms =
    "<main><frmMain>"
    "<TdbStringGrid Name=\"grid\" dbGeneralTable=\"Order\" dbListFields=\"Order.name\" "
    "dbListFieldsNames=\"Name\" dbAutoExecute=\"True\"/>"
    "<TdbButton Name=\"btnOpen\" dbActionType=\"adbShowRecord\" dbFormName=\"frmOrder\" "
    "dbResultControl=\"grid\"/>"
    "</frmMain><frmOrder>"
    "<TdbEdit Name=\"edName\" dbTable=\"Order\" dbField=\"name\"/>"
    "<TdbFileToDatabase Name=\"fileContract\" dbTable=\"Order\" dbField=\"contract\"/>"
    "<TdbFileToDatabase Name=\"filePlan\" dbTable=\"Order\" dbField=\"plan\" "
    "dbType=\"tflLinkFile\"/>"
    "<TdbFileToDatabase Name=\"fileArchive\" dbTable=\"Order\" dbField=\"archive\" "
    "dbType=\"tflLinkFolder\"/>"
    "<TdbButton Name=\"btnSave\" dbActionType=\"adbSaveRecord\" dbGeneralTable=\"Order\" "
    "dbListControls=\"edName,fileContract,filePlan,fileArchive\"/>"
    "</frmOrder></main>";

// One order whose contract is stored and whose plan and archive are linked, under the
// names given (as another machine may have written them).
struct Office
{
    TestApplication app;
    explicit Office(const QString &contractName = QStringLiteral("C:\\Docs\\old.pdf"),
                    const QString &planName = QStringLiteral("C:\\Plans\\plan.odt"),
                    const QString &archiveName = QStringLiteral("/srv/archive"))
    {
        app.dir.write("tables.ini", kTables);
        app.dir.write("forms.xml", kForms);
        app.start();
        // The names are bound as UTF-8 and exactly as given, backslashes included, so the control
        // meets them as another system would have left them.
        app.project->connection().execute(
            "INSERT INTO [Order] (id, name, contract, contract_filename, plan_filename, "
            "archive_filename) VALUES (7, 'first', :contract, :contractName, :planName, "
            ":archiveName)",
            {{":contract", "the old contract"},
             {":contractName", contractName.toUtf8()},
             {":planName", planName.toUtf8()},
             {":archiveName", archiveName.toUtf8()}});
        // The order was inserted after the application started, so the grid is filled again before
        // open selects row 7 in it.
        grid()->dbExecute();
    }
    TdbStringGridEx *grid() { return app.main->findComponentAs<TdbStringGridEx>("grid"); }
    template <typename T> T *on(const char *name)
    {
        return app.project->findForm("frmOrder")->findComponentAs<T>(name);
    }
    // Opens order 7, lets the story act on its form, and closes the form if still open.
    bool open(const std::function<void()> &act)
    {
        grid()->setDbItemID(7);
        bool opened = false;
        // Registered before the click, since the click is what shows the form. The callback holds
        // references to act and opened, which stay valid while this call runs.
        whenFormShown(
            "frmOrder",
            [&](QWidget *form) {
                act();
                if (form->isVisible())
                    form->close();
            },
            &opened);
        app.main->findComponentAs<TdbButton>("btnOpen")->click();
        return opened;
    }
    // Also serves for text columns, which come back as their UTF-8 bytes; callers compare them
    // with toUtf8().
    QByteArray column(const char *name)
    {
        return app.project->connection()
            .query(QStringLiteral("SELECT [%1] FROM [Order] WHERE id=7").arg(name))
            ->asBlob(0);
    }
};

} // namespace

class tst_FileFieldStories : public QObject
{
    Q_OBJECT

private slots:
    void reloadedFilesShowTheirNames_data();
    void reloadedFilesShowTheirNames();
    void chosenFileIsSavedAfterTheStoredOneWasUsed_data();
    void chosenFileIsSavedAfterTheStoredOneWasUsed();
};

void tst_FileFieldStories::reloadedFilesShowTheirNames_data()
{
    QTest::addColumn<QString>("contract");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("contractShown");
    QTest::addColumn<QString>("planShown");
    QTest::newRow("written here") << "/home/ann/contract.pdf"
                                  << "/srv/plans/plan.odt"
                                  << "contract.pdf"
                                  << "plan.odt";
    // The plan's name is a network path, \\office\plans\plan.odt. Its leading double backslash
    // must not disturb the search for the last separator.
    QTest::newRow("written on Windows") << "C:\\Docs\\contract.pdf"
                                        << "\\\\office\\plans\\plan.odt"
                                        << "contract.pdf"
                                        << "plan.odt";
}

void tst_FileFieldStories::reloadedFilesShowTheirNames()
{
    QFETCH(QString, contract);
    QFETCH(QString, plan);
    Office o(contract, plan);
    // A failing comparison returns from the lambda and not from the test, so open still closes the
    // form and the lines after it still run.
    const bool opened = o.open([&] {
        QTEST(o.on<TdbFileToDatabase>("fileContract")->text(), "contractShown");
        QTEST(o.on<TdbFileToDatabase>("filePlan")->text(), "planShown");
        // A folder shows its whole path.
        QCOMPARE(o.on<TdbFileToDatabase>("fileArchive")->text(), QStringLiteral("/srv/archive"));
        // The edit shows the short name, but the full stored name is kept beside it.
        QCOMPARE(o.on<TdbFileToDatabase>("fileContract")->dbFileName, contract);
    });
    QVERIFY(opened);
    QCOMPARE(o.app.dialogs.errors(), QStringList());
}

void tst_FileFieldStories::chosenFileIsSavedAfterTheStoredOneWasUsed_data()
{
    QTest::addColumn<bool>("saveCopy");
    QTest::newRow("after opening the stored file") << false;
    QTest::newRow("after saving the stored file elsewhere") << true;
}

// Choosing, looking at the stored file and saving share one control. If the middle step replaced
// the pending name or cleared its changed mark, the save would keep the old contract.
void tst_FileFieldStories::chosenFileIsSavedAfterTheStoredOneWasUsed()
{
    QFETCH(bool, saveCopy);
    Office o;
    o.app.dir.write("new.pdf", "the new contract");
    const QString chosen = o.app.dir.path("new.pdf");
    const QString elsewhere = o.app.dir.path("copy.pdf");
    // The left button takes the first answer. The second is used just when the stored file is
    // saved elsewhere.
    o.app.dialogs.fileAnswers = {chosen, elsewhere};

    const bool opened = o.open([&] {
        auto *contract = o.on<TdbFileToDatabase>("fileContract");
        contract->LeftButtonClick();
        // The user looks at the stored version before saving the new one.
        if (saveCopy)
            contract->mniSaveFileClick();
        else
            contract->mniRunFileClick();
        o.on<TdbButton>("btnSave")->click();
    });

    QVERIFY(opened);
    QCOMPARE(o.app.dialogs.errors(), QStringList());
    // Bytes and name are checked separately because they lie in two columns, and a save that wrote
    // one without the other would leave them describing different files.
    QCOMPARE(o.column("contract"), QByteArray("the new contract"));
    QCOMPARE(o.column("contract_filename"), chosen.toUtf8());
    // What the user looked at was the stored version, under its stored name.
    const QString copy = saveCopy ? elsewhere : QDir::temp().filePath("old.pdf");
    QFile looked(copy);
    QVERIFY(looked.open(QIODevice::ReadOnly));
    QCOMPARE(looked.readAll(), QByteArray("the old contract"));
    if (!saveCopy) {
        QCOMPARE(o.app.shell.opened, QStringList{copy});
        // The opened copy lies in the temporary folder and not in the application's own, so the
        // test removes it itself. QFile closes the file before removing it.
        looked.remove();
    }
}

QTEST_MAIN(tst_FileFieldStories)
#include "tst_filefieldstories.moc"
