#include "ModalDriver.h"
#include "StoryApplication.h"
#include "app/TfrmMainVantrel.h"
#include "controls/TdbStringGridEx.h"
#include "report/designer/DataTree.h"
#include "report/designer/DesignerDocument.h"
#include "report/designer/DesignerEditor.h"
#include "report/designer/DesignerWindow.h"
#include "report/preview/ReportPreview.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QtTest>

using report::DesignerWindow;

namespace {

const QByteArray kTables = "[Customers]\r\n_name=TEXT\r\n_city=TEXT\r\n";
const char *const kRows = "INSERT INTO Customers (id, name, city) VALUES (1, 'Baker', 'Leeds'),"
                          " (2, 'Carter', 'York');";

QByteArray forms()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>"
        "<frmMain Width=\"500\" Height=\"300\">"
        "<TdbStringGrid Name=\"gridCustomers\" dbGeneralTable=\"Customers\" "
        "dbListFields=\"Customers.name\" dbSortField=\"Customers.id\" dbSortAsc=\"True\" "
        "dbAutoExecute=\"True\"/>"
        "<TdbButton Name=\"btnDesign\" dbActionType=\"adbReport\" "
        "dbSQL=\"SELECT name, city FROM Customers ORDER BY name\"/>"
        "<TdbButton Name=\"btnCard\" dbActionType=\"adbReport\" dbResultControl=\"gridCustomers\" "
        "dbSQL=\"SELECT name, name AS item, 1 AS qty FROM Customers WHERE id=$id\" "
        "dbReportFile=\"customer.fr3\" dbReportOpenIn=\"rpoPDF\"/>"
        "</frmMain></main>\n");
}

struct DesignerStory : StoryApplication
{
    explicit DesignerStory(int languageId = 0x0409)
        : StoryApplication(kTables, kRows, forms(), languageId)
    {
        QDir(app.project->folder()).mkpath(QStringLiteral("Report"));
        QFile fixture(QStringLiteral(VANTREL_FIXTURES_DIR "/report/story_customer.fr3"));
        if (fixture.open(QIODevice::ReadOnly))
            app.dir.write("Report/customer.fr3", fixture.readAll());
    }
    ~DesignerStory()
    {
        for (const QString &file : app.shell.opened)
            QFile::remove(file);
    }
    QString reportFolder() const { return app.project->folder() + QStringLiteral("Report"); }
    // Opens the menu's designer and tells what it stood on.
    QString designerOfTheMenu(bool *hadColumns = nullptr)
    {
        QString path = QStringLiteral("(not shown)");
        whenModalShown<DesignerWindow>([&](DesignerWindow *w) {
            path = w->document().path();
            if (hadColumns)
                *hadColumns = w->data().columnCount() > 0;
            w->reject();
        });
        app.main->mniReport->trigger();
        return path;
    }
};

} // namespace

class tst_DesignerWiring : public QObject
{
    Q_OBJECT

private slots:
    void buttonWithoutTemplateOpensTheDesigner();
    void menuOpensTheTemplateTheLastReportLoaded();
    void menuDesignerSaysNoDataIsBound_data();
    void menuDesignerSaysNoDataIsBound();
};

void tst_DesignerWiring::buttonWithoutTemplateOpensTheDesigner()
{
    DesignerStory s;
    const QString saved = s.reportFolder() + QStringLiteral("/names.fr3");
    QStringList columns, aliases;
    qint64 rows = -1;
    QString startedOn = QStringLiteral("(not shown)");
    whenModalShown<DesignerWindow>([&](DesignerWindow *w) {
        startedOn = w->document().path();
        columns = w->data().columnNames();
        rows = w->data().rowCount();
        for (const report::ReportDataSetRef &d : w->document().model().dataSets)
            aliases << d.dataSetName;
        QVERIFY(w->dataTree().itemFor(QStringLiteral("city")));
        // The open dialog starts in the Report folder (cancelled here).
        w->openTemplate();
        w->editor().insertBand(report::BandKind::MasterData);
        w->editor().dropField(QStringLiteral("[Report.\"name\"]"), 0, QPointF(4, 2));
        s.app.dialogs.fileAnswers << saved;
        w->save();
        w->reject();
    });
    s.click("frmMain", "btnDesign");
    QCOMPARE(startedOn, QString());
    QCOMPARE(columns, QStringList({"name", "city"}));
    QCOMPARE(rows, 2);
    QCOMPARE(aliases, QStringList{QStringLiteral("Report")});
    QCOMPARE(s.app.dialogs.fileDialogDirectories,
             QStringList({s.reportFolder(), s.reportFolder()}));
    QVERIFY(s.app.dialogs.errors().isEmpty());
    QVERIFY(QFile::exists(saved));
    // The designer reads and writes templates only.
    QCOMPARE(s.count("SELECT count(*) FROM Customers"), 2);
    QCOMPARE(s.text(QStringLiteral("SELECT group_concat(name || city) FROM Customers")),
             QStringLiteral("BakerLeeds,CarterYork"));

    // The menu opens the report as the designer left it, with no data of its own.
    bool hadColumns = true;
    QCOMPARE(s.designerOfTheMenu(&hadColumns), saved);
    QVERIFY(!hadColumns);
}

void tst_DesignerWiring::menuOpensTheTemplateTheLastReportLoaded()
{
    DesignerStory s;
    // Before any report, an empty one.
    QCOMPARE(s.designerOfTheMenu(), QString());
    s.on<TdbStringGridEx>("frmMain", "gridCustomers")->setRow(1);
    s.click("frmMain", "btnCard");
    QCOMPARE(s.app.shell.opened.size(), 1);
    QCOMPARE(s.designerOfTheMenu(), s.reportFolder() + QStringLiteral("/customer.fr3"));
    // The button without a template empties the report again.
    whenModalShown<DesignerWindow>([](DesignerWindow *w) { w->reject(); });
    s.click("frmMain", "btnDesign");
    QCOMPARE(s.designerOfTheMenu(), QString());
}

void tst_DesignerWiring::menuDesignerSaysNoDataIsBound_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("why");
    QTest::newRow("English") << 0x0409
                             << "No data is bound: a report button's query binds its rows";
    QTest::newRow("Russian") << 0x0419
                             << "Данные не подключены: строки отчета дает запрос кнопки отчета";
}

// The designer of the Options menu has no rows to show: its data tree and its preview say
// why, where a report button's designer lists the query's columns.
void tst_DesignerWiring::menuDesignerSaysNoDataIsBound()
{
    QFETCH(int, languageId);
    QFETCH(QString, why);
    DesignerStory s(languageId);
    s.on<TdbStringGridEx>("frmMain", "gridCustomers")->setRow(1);
    s.click("frmMain", "btnCard");
    QStringList tree;
    QString status;
    const auto readTree = [&tree](DesignerWindow *w) {
        tree.clear();
        QTreeWidgetItem *source = w->dataTree().topLevelItem(0);
        for (int i = 0; source && i < source->childCount(); ++i)
            tree << source->child(i)->text(0) + u'|' +
                        report::DataTree::expressionOf(source->child(i));
    };
    whenModalShown<DesignerWindow>([&](DesignerWindow *w) {
        readTree(w);
        whenModalShown<report::ReportPreview>([&](report::ReportPreview *preview) {
            QTRY_VERIFY(preview->statusText().contains(u';'));
            status = preview->statusText();
            preview->reject();
        });
        w->preview();
        w->reject();
    });
    s.app.main->mniReport->trigger();
    QCOMPARE(tree, QStringList{why + u'|'});
    // First of the notes, before the fields each memo could not find.
    QVERIFY2(status.section(QStringLiteral("; "), 1, 1) == why, qPrintable(status));

    whenModalShown<DesignerWindow>([&](DesignerWindow *w) {
        readTree(w);
        w->reject();
    });
    s.click("frmMain", "btnDesign");
    QCOMPARE(tree, QStringList({"name|[Report.\"name\"]", "city|[Report.\"city\"]"}));
}

QTEST_MAIN(tst_DesignerWiring)
#include "tst_designerwiring.moc"
