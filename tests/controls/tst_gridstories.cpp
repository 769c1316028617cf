#include "controls/GridModel.h"
#include "controls/TdbButton.h"
#include "controls/TdbEdit.h"
#include "controls/TdbStringGridEx.h"

#include "FormDriver.h"
#include "ProjectWithRows.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QtTest>

namespace {

const QByteArray kTables = "[Customers]\n-name=TEXT\n";

const QByteArray kForms =
    "<main><frmMain>"
    "<TdbStringGrid Name=\"grid\" dbGeneralTable=\"Customers\" dbListFields=\"Customers.name\" "
    "dbListFieldsNames=\"Name\" dbAutoExecute=\"True\" dbSortField=\"[Customers].[name]\" "
    "dbSortAsc=\"True\" Width=\"300\" Height=\"200\"/>"
    "<TdbButton Name=\"btnOpen\" dbActionType=\"adbShowRecord\" dbFormName=\"frmCustomer\" "
    "dbResultControl=\"grid\"/>"
    "<TdbButton Name=\"btnDelete\" dbActionType=\"adbDelete\" dbResultControl=\"grid\"/>"
    "</frmMain><frmCustomer>"
    "<TdbEdit Name=\"edName\" dbTable=\"Customers\" dbField=\"name\"/>"
    "</frmCustomer></main>";

// Three customers listed by name: Adams (1), Baker (2), Clark (3).
struct Office
{
    TestApplication app;
    Office()
    {
        startWithRows(app, kTables,
                      "INSERT INTO Customers (id, name) VALUES (1, 'Adams'), (2, 'Baker'), "
                      "(3, 'Clark')",
                      kForms);
        app.main->widget()->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.main->widget()));
    }
    TdbStringGridEx *grid() { return app.main->findComponentAs<TdbStringGridEx>("grid"); }
    void click(const char *button) { app.main->findComponentAs<TdbButton>(button)->click(); }
    QStringList names()
    {
        QStringList result;
        auto rows = app.project->connection().query("SELECT name FROM Customers ORDER BY id");
        for (; !rows->eof(); rows->next())
            result.append(rows->asText(0));
        return result;
    }
    // Puts the highlight where the story says, with the current cell left on row 1.
    void highlight(const QString &how)
    {
        TdbStringGridEx *g = grid();
        g->setRow(1);
        g->setFocus();
        const QStringList parts = how.split(u' ');
        if (parts.at(0) == u"accessible") {
            // As a screen reader or a UI robot selects a row.
            QAccessibleInterface *table = QAccessible::queryAccessibleInterface(g);
            QVERIFY(table && table->tableInterface());
            QVERIFY(table->tableInterface()->selectRow(parts.at(1).toInt() - 1));
        } else if (parts.at(0) == u"ctrl-click") {
            const int row = parts.at(1).toInt();
            QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              g->visualRect(g->gridModel()->index(row - 1, 0)).center());
        } else if (parts.at(0) == u"none") {
            g->clearSelection();
        }
    }
};

} // namespace

class tst_GridStories : public QObject
{
    Q_OBJECT

private slots:
    void deleteTakesTheHighlightedRecord_data();
    void deleteTakesTheHighlightedRecord();
    void openTakesTheHighlightedRecord_data();
    void openTakesTheHighlightedRecord();
    void openWithoutAHighlightedRow();
};

void tst_GridStories::deleteTakesTheHighlightedRecord_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("row selected through accessibility")
        << "accessible 3" << QStringList{"Adams", "Baker"} << QStringList{};
    QTest::newRow("another row Ctrl+clicked")
        << "ctrl-click 2" << QStringList{"Adams", "Clark"} << QStringList{};
    QTest::newRow("no row highlighted")
        << "none" << QStringList{"Adams", "Baker", "Clark"}
        << QStringList{QStringLiteral("Unable to determine the record ID")};
}

void tst_GridStories::deleteTakesTheHighlightedRecord()
{
    QFETCH(QString, how);
    Office o;
    o.highlight(how);

    o.click("btnDelete");

    QTEST(o.names(), "left");
    QTEST(o.app.dialogs.messages(), "messages");
    QCOMPARE(o.app.dialogs.errors(), QStringList());
    // The grid is refilled with what is left.
    QCOMPARE(o.grid()->dbListId.size(), o.names().size());
}

void tst_GridStories::openTakesTheHighlightedRecord_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("shown"); // the record's name
    QTest::newRow("row selected through accessibility") << "accessible 2"
                                                        << "Baker";
    QTest::newRow("another row Ctrl+clicked") << "ctrl-click 3"
                                              << "Clark";
}

void tst_GridStories::openTakesTheHighlightedRecord()
{
    QFETCH(QString, how);
    Office o;
    o.highlight(how);
    QString name;
    bool opened = false;
    whenFormShown(
        "frmCustomer",
        [&](QWidget *form) {
            name = form->findChild<TdbEdit *>("edName")->dbText();
            form->close();
        },
        &opened);

    o.click("btnOpen");

    QVERIFY(opened);
    QTEST(name, "shown");
}

void tst_GridStories::openWithoutAHighlightedRow()
{
    Office o;
    o.highlight(QStringLiteral("none"));
    o.click("btnOpen");
    QCOMPARE(o.app.dialogs.messages(), QStringList{"Unable to determine the record ID"});
    QVERIFY(!o.app.project->findForm("frmCustomer")->widget()->isVisible());
}

QTEST_MAIN(tst_GridStories)
#include "tst_gridstories.moc"
