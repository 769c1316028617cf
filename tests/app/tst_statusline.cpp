#include "controls/GridFill.h"
#include "controls/TdbStringGridEx.h"
#include "forms/GridStatusLine.h"
#include "forms/TdbForm.h"
#include "platform/Anchors.h"
#include "project/Lang.h"

#include "TestApplication.h"
#include "TestProject.h"
#include "app/TfrmMainVantrel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include <memory>

namespace {

void fill(TdbStringGridEx &grid, int records)
{
    GridFill filling(grid);
    grid.setColCount(1);
    grid.setCell(0, 0, QStringLiteral("Name"));
    for (int r = 1; r <= records; ++r)
        filling.appendRow(QStringList{QStringLiteral("n%1").arg(r)}, QString::number(r));
    filling.end();
}

QString shown(const TdbForm &form)
{
    return form.statusStrip()->findChild<QLabel *>(QStringLiteral("recordCount"))->text();
}

} // namespace

class tst_StatusLine : public QObject
{
    Q_OBJECT

private slots:
    void recordCountText_data();
    void recordCountText();
    void formFollowsTheFocusedGrid();
    void stripLeavesTheDesignedControlsInPlace_data();
    void stripLeavesTheDesignedControlsInPlace();
    void formWithoutGridHasNoStrip();
    void mainWindowStatusBar();
    void longFillShowsItsProgress_data();
    void longFillShowsItsProgress();
};

void tst_StatusLine::recordCountText_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");
    const QChar group(0x00A0); // Russian groups digits with a no-break space
    QTest::newRow("0") << false << qint64(0) << "0 records";
    QTest::newRow("1") << false << qint64(1) << "1 record";
    QTest::newRow("2") << false << qint64(2) << "2 records";
    QTest::newRow("5") << false << qint64(5) << "5 records";
    QTest::newRow("21") << false << qint64(21) << "21 records";
    QTest::newRow("1234") << false << qint64(1234) << "1,234 records";
    QTest::newRow("ru 0") << true << qint64(0) << "0 записей";
    QTest::newRow("ru 1") << true << qint64(1) << "1 запись";
    QTest::newRow("ru 2") << true << qint64(2) << "2 записи";
    QTest::newRow("ru 5") << true << qint64(5) << "5 записей";
    QTest::newRow("ru 11") << true << qint64(11) << "11 записей";
    QTest::newRow("ru 12") << true << qint64(12) << "12 записей";
    QTest::newRow("ru 21") << true << qint64(21) << "21 запись";
    QTest::newRow("ru 22") << true << qint64(22) << "22 записи";
    QTest::newRow("ru 111") << true << qint64(111) << "111 записей";
    QTest::newRow("ru 1234") << true << qint64(1234)
                             << QStringLiteral("1") + group + QStringLiteral("234 записи");
}

void tst_StatusLine::recordCountText()
{
    QFETCH(bool, russian);
    QFETCH(qint64, count);
    QTEST(RecordCountText(russian ? TLang::russian() : TLang::english(), count), "text");
}

void tst_StatusLine::formFollowsTheFocusedGrid()
{
    TestProject test;
    TdbForm form(nullptr);
    form.setObjectName(QStringLiteral("frmOrders"));
    form.setProject(test.project.get());
    form.setClientSize(500, 300);
    auto add = [&form](QWidget *w, const QString &name, const QRect &bounds) {
        w->setObjectName(name);
        w->setGeometry(bounds);
        form.addComponent(w);
        return w;
    };
    auto *orders = static_cast<TdbStringGridEx *>(
        add(new TdbStringGridEx(&form), QStringLiteral("gridOrders"), {10, 10, 230, 200}));
    auto *lines = static_cast<TdbStringGridEx *>(
        add(new TdbStringGridEx(&form), QStringLiteral("gridLines"), {250, 10, 230, 200}));
    auto *edit = add(new QLineEdit(&form), QStringLiteral("edFilter"), {10, 220, 100, 20});
    fill(*orders, 3);
    fill(*lines, 0);

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.statusStrip());
    // Before any grid had the focus: the first grid's count.
    QCOMPARE(shown(form), QStringLiteral("3 records"));

    lines->setFocus();
    QCOMPARE(shown(form), QStringLiteral("0 records"));
    fill(*lines, 1);
    QCOMPARE(shown(form), QStringLiteral("1 record"));
    // A fill of the other grid does not change what the line shows.
    fill(*orders, 2);
    QCOMPARE(shown(form), QStringLiteral("1 record"));
    // The focus in a filter edit keeps the grid it was in last.
    edit->setFocus();
    QCOMPARE(shown(form), QStringLiteral("1 record"));
    orders->setFocus();
    QCOMPARE(shown(form), QStringLiteral("2 records"));
    orders->dbClear();
    QCOMPARE(shown(form), QStringLiteral("0 records"));
}

void tst_StatusLine::stripLeavesTheDesignedControlsInPlace_data()
{
    QTest::addColumn<bool>("sizeable");
    QTest::newRow("sizeable") << true;
    QTest::newRow("fixed") << false;
}

void tst_StatusLine::stripLeavesTheDesignedControlsInPlace()
{
    QFETCH(bool, sizeable);
    TestProject test;
    TdbForm form(nullptr);
    form.setObjectName(QStringLiteral("frmOrders"));
    form.setProject(test.project.get());
    form.setSizeable(sizeable);
    form.setClientSize(400, 300);
    auto *grid = new TdbStringGridEx(&form);
    grid->setObjectName(QStringLiteral("gridOrders"));
    grid->setGeometry(10, 10, 380, 240);
    form.addComponent(grid);
    AnchorLayout::setAnchors(grid, {true, true, true, true});
    auto *close = new QPushButton(QStringLiteral("Close"), &form);
    close->setObjectName(QStringLiteral("bClose"));
    close->setGeometry(310, 265, 80, 25);
    form.addComponent(close);
    AnchorLayout::setAnchors(close, {false, false, true, true});

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const int strip = form.statusStrip()->height();
    QVERIFY(strip > 0);
    QCOMPARE(form.size(), QSize(400, 300 + strip));
    QCOMPARE(form.statusStrip()->geometry(), QRect(0, 300, 400, strip));
    QCOMPARE(grid->geometry(), QRect(10, 10, 380, 240));
    QCOMPARE(close->geometry(), QRect(310, 265, 80, 25));

    if (!sizeable)
        return;
    // Made larger, the anchored controls keep their distances to the strip.
    form.resize(500, 400 + strip);
    QCOMPARE(close->geometry(), QRect(410, 365, 80, 25));
    QCOMPARE(grid->geometry(), QRect(10, 10, 480, 340));
    QCOMPARE(form.statusStrip()->geometry(), QRect(0, 400, 500, strip));
    QCOMPARE(form.minimumSize().height(), 300 + strip);
}

void tst_StatusLine::formWithoutGridHasNoStrip()
{
    TestProject test;
    TdbForm form(nullptr);
    form.setProject(test.project.get());
    form.setClientSize(300, 200);
    auto *edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("edName"));
    form.addComponent(edit);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.statusStrip(), nullptr);
    QCOMPARE(form.size(), QSize(300, 200));
}

void tst_StatusLine::mainWindowStatusBar()
{
    TestApplication app;
    app.dir.write("forms.xml", "<main><frmMain Width=\"500\" Height=\"300\">"
                               "<TdbStringGrid Name=\"grid\" Width=\"400\" Height=\"200\"/>"
                               "</frmMain></main>");
    QVERIFY(app.start());
    auto *grid = app.main->findComponentAs<TdbStringGridEx>(QStringLiteral("grid"));
    QVERIFY(grid);
    const auto *label = app.main->statusBar()->findChild<QLabel *>(QStringLiteral("recordCount"));
    QVERIFY(label);
    // The grid after start-up, before any search.
    QCOMPARE(label->text(), QStringLiteral("0 records"));
    app.project->LangStrings = TLang::russian();
    fill(*grid, 21);
    QCOMPARE(label->text(), QStringLiteral("21 запись"));
    // The status bar is not taken from the designed client area.
    app.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.main));
    QCOMPARE(app.main->clientArea()->size(), QSize(500, 300));
}

void tst_StatusLine::longFillShowsItsProgress_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<int>("rowsPerStep");
    QTest::addColumn<QStringList>("progress");
    QTest::addColumn<QString>("after");
    const QChar group(0x00A0);
    QTest::newRow("English") << false << 1000
                             << QStringList{"Reading records: 1,000", "Reading records: 2,000"}
                             << "3 records";
    QTest::newRow("Russian") << true << 1000
                             << QStringList{QStringLiteral("Чтение записей: 1") + group + "000",
                                            QStringLiteral("Чтение записей: 2") + group + "000"}
                             << QStringLiteral("3 записи");
}

// A long fill of either grid shows the records read so far; when it ends the line goes
// back to the count of the grid it follows.
void tst_StatusLine::longFillShowsItsProgress()
{
    QFETCH(bool, russian);
    QFETCH(int, rowsPerStep);
    QFETCH(QStringList, progress);
    QFETCH(QString, after);

    TestProject test;
    test.project->LangStrings = russian ? TLang::russian() : TLang::english();
    TdbForm form(nullptr);
    form.setObjectName(QStringLiteral("frmOrders"));
    form.setProject(test.project.get());
    form.setClientSize(500, 300);
    auto *orders = new TdbStringGridEx(&form);
    orders->setObjectName(QStringLiteral("gridOrders"));
    orders->setGeometry(10, 10, 230, 200);
    form.addComponent(orders);
    auto *lines = new TdbStringGridEx(&form);
    lines->setObjectName(QStringLiteral("gridLines"));
    lines->setGeometry(250, 10, 230, 200);
    form.addComponent(lines);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    fill(*orders, 3);

    lines->setFillPace(FillPace{rowsPerStep, 0, 0, 0});
    QStringList seen;
    connect(lines, &TdbStringGridEx::fillProgress, this, [&] { seen.append(shown(form)); });
    fill(*lines, 2500);
    QCOMPARE(seen, progress);
    QCOMPARE(shown(form), after);
}

QTEST_MAIN(tst_StatusLine)
#include "tst_statusline.moc"
