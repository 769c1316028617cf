#include "controls/FillPacer.h"
#include "controls/GridModel.h"
#include "controls/TdbStringGridEx.h"
#include "platform/EngineError.h"
#include "platform/FormBase.h"
#include "platform/SqlConnection.h"
#include "search/GridSearch.h"
#include "search/SqlGrid.h"

#include "TestProject.h"

#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <functional>

namespace {

const QByteArray kTables = "[Cities]\r\nisdictionary=1\r\n_Name=TEXT\r\n"
                           "[Orders]\r\n_Name=TEXT\r\n_Total=REAL\r\n>id_Cities=\r\n";

constexpr int kOrders = 5000;

// Ids with gaps, Cyrillic and Latin names, NULL totals, orders without a city, so that
// every kind of cell and id passes through the steps.
const char *const kData = R"sql(
CREATE TABLE Cities(id INTEGER PRIMARY KEY, Name TEXT);
CREATE TABLE Orders(id INTEGER PRIMARY KEY, Name TEXT, Total REAL, id_Cities INTEGER);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)
INSERT INTO Cities SELECT i, 'ГОРОД ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)
INSERT INTO Orders SELECT i * 3,
    CASE i % 3 WHEN 0 THEN 'ЗАКАЗ ' || i WHEN 1 THEN 'ORDER ' || (5000 - i) ELSE '' END,
    CASE WHEN i % 7 = 0 THEN NULL ELSE i * 1.25 END,
    CASE WHEN i % 11 = 0 THEN NULL ELSE i % 41 END
FROM n;
)sql";

class SearchForm : public QWidget, public FormBase
{
public:
    explicit SearchForm(Project *project)
    {
        setObjectName(QStringLiteral("frmOrders"));
        setProject(project);
    }
    QWidget *widget() override { return this; }
};

// What the user and the code can read of a grid once a fill is over.
struct GridState
{
    QList<QStringList> rows;
    QStringList ids;
    int row = -1;
    bool hasRecords = false;

    bool operator==(const GridState &) const = default;
};

GridState stateOf(const TdbStringGridEx &grid)
{
    GridState state;
    for (int r = 0; r < grid.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.ColCount(); ++c)
            cells.append(grid.cell(c, r));
        state.rows.append(cells);
    }
    state.ids = grid.dbListId.toStringList();
    state.row = grid.Row();
    state.hasRecords = grid.hasRecords();
    return state;
}

// Steps as often as the pacer can make them: the clock is never in the way.
FillPace everyRows(int rows)
{
    return FillPace{rows, 0, 0, 0};
}

} // namespace

class tst_SteppedFill : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stepsGiveTheRowsIdsAndSelectionOfOneGo_data();
    void stepsGiveTheRowsIdsAndSelectionOfOneGo();
    void errorPartWayLeavesNoRowsShown();
    void clickDuringAFillWaitsForTheWholeResult();
    void hiddenGridFillsInOneGo();
    void fillStartedDuringAStepIsRefused();

private:
    // Fills the grid as the user's search or the designer's statement would, with the
    // orders the condition lets through.
    void fill(bool statement, const QString &condition = QStringLiteral("1"));

    std::unique_ptr<TestProject> m_test;
    std::unique_ptr<SearchForm> m_form;
    TdbStringGridEx *m_grid = nullptr;
};

void tst_SteppedFill::init()
{
    m_test = std::make_unique<TestProject>();
    Project &p = *m_test->project;
    m_test->dir.write("tables.ini", kTables);
    p.schema().LoadSchemaLists(m_test->dir.path("tables.ini"));
    p.connection().open(m_test->dir.path("sqlite.db"));
    p.connection().execute(QString::fromUtf8(kData));

    m_form = std::make_unique<SearchForm>(&p);
    m_grid = new TdbStringGridEx(m_form.get());
    m_grid->setObjectName(QStringLiteral("grdOrders"));
    m_form->addComponent(m_grid);
    m_grid->dbSQLConnection = &p.connection();
    m_grid->dbGeneralTable = QStringLiteral("Orders");
    m_grid->dbListFields = QStringLiteral("Orders.Name,Orders.Total,Cities.Name");
    m_grid->dbListFieldsNames = QStringLiteral("Order,Total,City");
    m_form->resize(600, 400);
    m_grid->setGeometry(0, 0, 600, 400);
}

void tst_SteppedFill::cleanup()
{
    m_form.reset();
    m_test.reset();
}

void tst_SteppedFill::fill(bool statement, const QString &condition)
{
    if (statement) {
        m_grid->dbSQL = QStringLiteral("SELECT Orders.id, Orders.Name, Orders.Total "
                                       "FROM Orders WHERE %1 ORDER BY Orders.Total DESC")
                            .arg(condition);
        search::dbSQLExecute(*m_grid);
    } else {
        m_grid->dbFilter = condition;
        search::dbExecute(*m_grid);
    }
}

// The same grid filled out of sight (in one go) and on screen in steps of every size, with
// the selection a fill keeps: a row within the result, one past its end, none.
void tst_SteppedFill::stepsGiveTheRowsIdsAndSelectionOfOneGo_data()
{
    QTest::addColumn<bool>("statement");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("rowsPerStep");
    QTest::addColumn<int>("selectedRow");

    const QString all = QStringLiteral("1");
    // Every row a step of its own: fewer rows, the steps are what is tested.
    const QString some = QStringLiteral("Orders.id <= 900");
    QTest::newRow("search, a step every row") << false << some << 1 << 123;
    QTest::newRow("search, odd steps, last row kept") << false << all << 7 << kOrders;
    QTest::newRow("search, one step before the end") << false << all << kOrders - 1 << 17;
    QTest::newRow("search, nothing selected") << false << all << 64 << -1;
    QTest::newRow("statement, odd steps") << true << all << 13 << 4000;
    QTest::newRow("statement, a step every row") << true << some << 1 << 2;
}

void tst_SteppedFill::stepsGiveTheRowsIdsAndSelectionOfOneGo()
{
    QFETCH(bool, statement);
    QFETCH(QString, condition);
    QFETCH(int, rowsPerStep);
    QFETCH(int, selectedRow);

    auto fillWithSelection = [&] {
        fill(statement, condition);
        if (selectedRow > 0)
            m_grid->setRow(selectedRow);
        else
            m_grid->clearSelection();
        fill(statement, condition);
    };

    fillWithSelection();
    const GridState oneGo = stateOf(*m_grid);
    QVERIFY(oneGo.rows.size() >= 300);

    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_grid->setFillPace(everyRows(rowsPerStep));
    // At every step the rows on screen and their ids agree, and the count only grows.
    QList<qint64> steps;
    QString mismatch;
    connect(m_grid, &TdbStringGridEx::fillProgress, this, [&](qint64 rowsRead) {
        if (m_grid->RowCount() - 1 != rowsRead || m_grid->dbListId.size() != rowsRead)
            mismatch = QStringLiteral("%1 rows read, %2 shown, %3 ids")
                           .arg(rowsRead)
                           .arg(m_grid->RowCount() - 1)
                           .arg(m_grid->dbListId.size());
        steps.append(rowsRead);
    });
    fillWithSelection();
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QVERIFY(!steps.isEmpty());
    QCOMPARE(steps.first(), qint64(rowsPerStep));

    const GridState stepped = stateOf(*m_grid);
    QCOMPARE(stepped.rows, oneGo.rows);
    QCOMPARE(stepped.ids, oneGo.ids);
    QCOMPARE(stepped.row, oneGo.row);
    QCOMPARE(stepped.hasRecords, oneGo.hasRecords);
}

// A statement that fails after many rows were already on screen takes them all away: a
// part of the result must never pass for the whole of it.
void tst_SteppedFill::errorPartWayLeavesNoRowsShown()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_grid->setFillPace(everyRows(100));
    qint64 shownBeforeTheError = 0;
    connect(m_grid, &TdbStringGridEx::fillProgress, this,
            [&] { shownBeforeTheError = m_grid->RowCount() - 1; });
    // abs() of the lowest integer is an overflow error, raised when the row is reached.
    m_grid->dbSQL = QStringLiteral(
        "SELECT id, Name, CASE WHEN id > 9000 THEN abs(-9223372036854775807 - 1) END "
        "FROM Orders ORDER BY id");
    QVERIFY_THROWS_EXCEPTION(SqlError, search::dbSQLExecute(*m_grid));
    QVERIFY(shownBeforeTheError >= 2900);
    QCOMPARE(m_grid->RowCount(), 2);
    QVERIFY(!m_grid->hasRecords());
    QVERIFY(m_grid->dbListId.isEmpty());
    QCOMPARE(m_grid->cell(0, 1), QString());

    // The grid takes the next fill as any other.
    search::dbExecute(*m_grid);
    QCOMPARE(m_grid->RowCount(), kOrders + 1);
    QCOMPARE(m_grid->dbListId.size(), kOrders);
}

// The user clicks a row of the first screenful while the rest is still being read. The
// click is handled once the fill is over, on the whole result with all its ids: what it
// selects is the record it was aimed at.
void tst_SteppedFill::clickDuringAFillWaitsForTheWholeResult()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    search::dbExecute(*m_grid);
    const QString aimedId = m_grid->dbListId.at(2);
    QVERIFY(!aimedId.isEmpty());

    struct Click
    {
        int rowsShown;
        qsizetype ids;
        int row;
        qint64 itemId;
    };
    QList<Click> clicks;
    connect(m_grid, &TdbStringGridEx::gridClicked, this, [&] {
        clicks.append(
            {m_grid->RowCount() - 1, m_grid->dbListId.size(), m_grid->Row(), m_grid->dbItemID()});
    });
    bool clicked = false;
    connect(m_grid, &TdbStringGridEx::fillProgress, this, [&](qint64 rowsRead) {
        if (clicked || rowsRead < 100)
            return;
        clicked = true;
        // The third row, queued by the window system as a real click would be.
        const QRect rect = m_grid->visualRect(m_grid->gridModel()->index(2, 0));
        const QPoint at = m_grid->viewport()->mapTo(m_form.get(), rect.center());
        QWindow *window = m_form->windowHandle();
        const QPointF global = window->mapToGlobal(QPointF(at));
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, QPointF(at), global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    });
    // The row the fill keeps selected is on the first screen too, so the click lands
    // where it was aimed.
    m_grid->setRow(5);
    m_grid->setFillPace(everyRows(50));
    search::dbExecute(*m_grid);
    QVERIFY(clicked);
    QVERIFY(clicks.isEmpty());
    QCOMPARE(m_grid->Row(), 5);

    QTRY_COMPARE(clicks.size(), 1);
    QCOMPARE(clicks.first().rowsShown, kOrders);
    QCOMPARE(clicks.first().ids, qsizetype(kOrders));
    QCOMPARE(clicks.first().row, 3);
    QCOMPARE(QString::number(clicks.first().itemId), aimedId);
}

// A grid on a form out of sight has nothing to show: its fill takes no steps and lets no
// event in, however long it is.
void tst_SteppedFill::hiddenGridFillsInOneGo()
{
    m_grid->setFillPace(everyRows(1));
    int steps = 0;
    connect(m_grid, &TdbStringGridEx::fillProgress, this, [&] { ++steps; });
    int inserted = 0;
    connect(m_grid->gridModel(), &QAbstractItemModel::rowsInserted, this, [&] { ++inserted; });
    search::dbExecute(*m_grid);
    QCOMPARE(steps, 0);
    QCOMPARE(inserted, 0);
    QCOMPARE(m_grid->RowCount(), kOrders + 1);
}

// Between steps the window handles what is not input: a timer that starts another fill of
// the same grid there is refused, and the fill that runs ends whole.
void tst_SteppedFill::fillStartedDuringAStepIsRefused()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_grid->setFillPace(everyRows(100));
    bool armed = false;
    QString refused;
    connect(m_grid, &TdbStringGridEx::fillProgress, this, [&] {
        if (armed)
            return;
        armed = true;
        QTimer::singleShot(0, this, [&] {
            try {
                search::dbExecute(*m_grid);
            } catch (const EngineError &error) {
                refused = error.message();
            }
        });
    });
    search::dbExecute(*m_grid);
    QCOMPARE(refused, QStringLiteral("The grid grdOrders is still being filled."));
    QCOMPARE(m_grid->RowCount(), kOrders + 1);
    QCOMPARE(m_grid->dbListId.size(), kOrders);
    QVERIFY(m_grid->hasRecords());
}

QTEST_MAIN(tst_SteppedFill)
#include "tst_steppedfill.moc"
