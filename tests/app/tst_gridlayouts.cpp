#include "controls/GridFill.h"
#include "controls/TdbStringGridEx.h"

#include "TestApplication.h"

#include <QDir>
#include <QHeaderView>
#include <QtTest>

namespace {

const QByteArray kForms = "<main><frmMain>"
                          "<TdbStringGrid Name=\"grid\" Width=\"400\" Height=\"200\"/>"
                          "<TdbStringGrid Name=\"other\" Width=\"400\" Height=\"200\"/>"
                          "</frmMain></main>";

TdbStringGridEx *grid(TestApplication &app, const char *name)
{
    return app.main->findComponentAs<TdbStringGridEx>(QString::fromLatin1(name));
}

// A fill marks the grid used, as a search would.
void fill(TdbStringGridEx *g, int columns)
{
    GridFill filling(*g);
    g->setColCount(columns);
    QStringList row;
    for (int i = 0; i < columns; ++i)
        row.append(QStringLiteral("x"));
    filling.appendRow(row, QStringLiteral("1"));
    filling.end();
}

} // namespace

class tst_GridLayouts : public QObject
{
    Q_OBJECT

private slots:
    void widthsComeBackAfterRestart();
    void unusedGridKeepsItsKeys();
    void renamedGridStartsFromItsDesign();
    void restoreRules_data();
    void restoreRules();
    void unwritableSettingsDoNotStopTheClose();
};

void tst_GridLayouts::widthsComeBackAfterRestart()
{
    TestApplication app;
    app.dir.write("forms.xml", kForms);
    app.dir.write("settings.ini", "[Options]\r\nmniReport=1\r\n");
    QVERIFY(app.start());
    fill(grid(app, "grid"), 3);
    // The user drags the second column wider.
    grid(app, "grid")->horizontalHeader()->resizeSection(1, 173);
    app.restart();
    QVERIFY(app.start());
    QCOMPARE(grid(app, "grid")->ColCount(), 3);
    QCOMPARE(grid(app, "grid")->colWidth(1), 173);
    QVERIFY(app.dir.read("settings.ini")
                .startsWith("[Options]\r\nmniReport=1\r\n[Grids]\r\n"
                            "frmMain.grid.ColCount=3\r\n"));
    // A later fill with other columns keeps the widths of the columns that still exist.
    fill(grid(app, "grid"), 4);
    QCOMPARE(grid(app, "grid")->colWidth(1), 173);
}

void tst_GridLayouts::unusedGridKeepsItsKeys()
{
    TestApplication app;
    app.dir.write("forms.xml", kForms);
    const QByteArray old = "[Grids]\r\nfrmMain.other.ColCount=2\r\nfrmMain.other.0=50\r\n"
                           "frmMain.other.1=60\r\nfrmMain.other.7=99\r\n";
    app.dir.write("settings.ini", old);
    QVERIFY(app.start());
    fill(grid(app, "grid"), 2);
    app.main->FormClose();
    const QByteArray now = app.dir.read("settings.ini");
    QVERIFY(now.startsWith(old));
    QVERIFY(now.contains("frmMain.grid.ColCount=2\r\n"));
}

void tst_GridLayouts::renamedGridStartsFromItsDesign()
{
    TestApplication app;
    app.dir.write("forms.xml", kForms);
    app.dir.write("settings.ini", "[Grids]\nfrmMain.oldName.ColCount=2\nfrmMain.oldName.0=300\n");
    QVERIFY(app.start());
    QCOMPARE(grid(app, "grid")->ColCount(), 5);
    QVERIFY(grid(app, "grid")->colWidth(0) != 300);
    app.main->FormClose();
    QVERIFY(app.dir.read("settings.ini").contains("frmMain.oldName.0=300"));
}

void tst_GridLayouts::restoreRules_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("width0");
    QTest::addColumn<int>("width2");
    QTest::newRow("count 3 into 5 design columns")
        << QByteArray("[Grids]\nfrmMain.grid.ColCount=3\nfrmMain.grid.2=40\n") << 3 << -1 << 40;
    QTest::newRow("count not a number")
        << QByteArray("[Grids]\nfrmMain.grid.ColCount=many\n") << 5 << -1 << -1;
    QTest::newRow("width abc") << QByteArray("[Grids]\nfrmMain.grid.0=abc\n") << 5 << 100 << -1;
    // No statement gives a grid more columns than SQLite's 2000 a result may have: a count
    // past that is no count, and would hold the start-up for hours.
    QTest::newRow("count no grid can have")
        << QByteArray("[Grids]\nfrmMain.grid.ColCount=2000000000\nfrmMain.grid.2=40\n") << 5 << -1
        << 40;
    QTest::newRow("no section") << QByteArray("[Options]\nserver=\n") << 5 << -1 << -1;
}

void tst_GridLayouts::restoreRules()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, columns);
    QFETCH(int, width0);
    QFETCH(int, width2);
    TestApplication app;
    app.dir.write("forms.xml", kForms);
    app.dir.write("settings.ini", settings);
    QVERIFY(app.start());
    TdbStringGridEx *g = grid(app, "grid");
    QCOMPARE(g->ColCount(), columns);
    // -1: the design width, that of a fifth of the grid.
    QCOMPARE(g->colWidth(0), width0 < 0 ? g->DefaultColWidth() : width0);
    QCOMPARE(g->colWidth(2), width2 < 0 ? g->DefaultColWidth() : width2);
}

void tst_GridLayouts::unwritableSettingsDoNotStopTheClose()
{
    TestApplication app;
    app.dir.write("forms.xml", kForms);
    QVERIFY(app.start());
    fill(grid(app, "grid"), 2);
    QDir(app.dir.folder()).mkdir("settings.ini");
    app.main->show();
    QVERIFY(app.main->close());
    QVERIFY(app.dialogs.shown.isEmpty());
}

QTEST_MAIN(tst_GridLayouts)
#include "tst_gridlayouts.moc"
