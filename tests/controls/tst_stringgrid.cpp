#include "controls/FindDialog.h"
#include "controls/GridFill.h"
#include "controls/GridModel.h"
#include "controls/TdbButton.h"
#include "controls/TdbStringGridEx.h"
#include "platform/FormBase.h"

#include "TestProject.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A form as the builder makes one: it owns the grid and the buttons as its components. A
// dialog, like the secondary forms, so that a key the grid lets through would reach the
// default button.
class GridForm : public QDialog, public FormBase
{
public:
    explicit GridForm(Project *project)
    {
        setObjectName(QStringLiteral("frmOrders"));
        setProject(project);
        resize(640, 400);
    }
    QWidget *widget() override { return this; }

    template <typename T> T *add(T *component, const QString &name)
    {
        component->setObjectName(name);
        addComponent(component);
        return component;
    }
};

using Rows = QList<QStringList>;

// A fill as a search makes it.
void fill(TdbStringGridEx &grid, const QStringList &titles, const Rows &rows,
          const QStringList &ids)
{
    GridFill filling(grid);
    grid.setColCount(int(titles.size()));
    for (int c = 0; c < titles.size(); ++c)
        grid.setCell(c, 0, titles.at(c));
    for (int r = 0; r < rows.size(); ++r) {
        if (r < ids.size())
            filling.appendRow(rows.at(r), ids.at(r));
        else
            filling.appendRow(rows.at(r));
    }
    filling.end();
}

QStringList numbered(const QString &prefix, int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list.append(prefix + QString::number(i));
    return list;
}

Rows rowsOf(int count, int cols)
{
    Rows rows;
    for (int r = 1; r <= count; ++r) {
        QStringList cells;
        for (int c = 0; c < cols; ++c)
            cells.append(QStringLiteral("r%1c%2").arg(r).arg(c));
        rows.append(cells);
    }
    return rows;
}

QStringList gridRow(const TdbStringGridEx &grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid.ColCount(); ++c)
        cells.append(grid.cell(c, row));
    return cells;
}

QAction *menuItem(const TdbStringGridEx &grid, const QString &name)
{
    for (QAction *item : grid.popupMenu()->actions())
        if (item->objectName() == name)
            return item;
    return nullptr;
}

QPoint cellCentre(const TdbStringGridEx &grid, int col, int row)
{
    return grid.visualRect(grid.gridModel()->index(row - 1, col)).center();
}

QPoint titleCentre(const TdbStringGridEx &grid, int col)
{
    const QHeaderView *header = grid.horizontalHeader();
    return QPoint(header->sectionViewportPosition(col) + header->sectionSize(col) / 2,
                  header->height() / 2);
}

} // namespace

class tst_StringGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freshGrid();
    void linkNameParts_data();
    void linkNameParts();

    void fillKeepsSelectedRow_data();
    void fillKeepsSelectedRow();
    void fillBrokenOffLeavesClearedGrid();
    void columnWidthsSurviveFills();
    void dbClearKeepsColumnsAndTitles();
    void dbFillColumnsName_data();
    void dbFillColumnsName();

    void highlightedRowIsTheRecord_data();
    void highlightedRowIsTheRecord();
    void readItemId_data();
    void readItemId();
    void writeItemId_data();
    void writeItemId();

    void copyTexts_data();
    void copyTexts();
    void copyStartedByKeysAndMenu_data();
    void copyStartedByKeysAndMenu();
    void mousePressWithCtrl_data();
    void mousePressWithCtrl();

    void popupMenuItems_data();
    void popupMenuItems();
    void showRecordClicksEveryMatchingButton_data();
    void showRecordClicksEveryMatchingButton();
    void userSelectionSignalsClick();

    void findOrder_data();
    void findOrder();
    void findDialogOffersMatchCaseOnly();
    void openFindStartsAtFirstCell_data();
    void openFindStartsAtFirstCell();
    void closingFindDialogEndsFindMode();
    void findAfterRefillWithFewerRows();
    void findSaysWhenNothingIsFound_data();
    void findSaysWhenNothingIsFound();

    void titlesInTheCellsFont_data();
    void titlesInTheCellsFont();
    void emptyGridShowsNoHighlightedRow_data();
    void emptyGridShowsNoHighlightedRow();
    void sortByColumn_data();
    void sortByColumn();
    void titleClicksSortAndReverse();

private:
    void showForm();

    std::unique_ptr<TestProject> m_test;
    std::unique_ptr<GridForm> m_form;
    TdbStringGridEx *m_grid = nullptr;
};

void tst_StringGrid::init()
{
    m_test = std::make_unique<TestProject>();
    m_form = std::make_unique<GridForm>(m_test->project.get());
    m_grid = m_form->add(new TdbStringGridEx(m_form.get()), QStringLiteral("gridOrders"));
    m_grid->setGeometry(10, 10, 600, 360);
}

void tst_StringGrid::cleanup()
{
    m_form.reset();
    m_test.reset();
    m_grid = nullptr;
}

void tst_StringGrid::showForm()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void tst_StringGrid::freshGrid()
{
    // The base grid's size until the first fill, the current row on row 1, nothing used.
    QCOMPARE(m_grid->ColCount(), 5);
    QCOMPARE(m_grid->RowCount(), 5);
    QCOMPARE(m_grid->Row(), 1);
    QCOMPARE(m_grid->dbItemID(), -1);
    QCOMPARE(m_grid->dbParentTableId, -1);
    QVERIFY(m_grid->dbSortAsc);
    QVERIFY(!m_grid->dbIfUsed);
    QVERIFY(m_grid->verticalHeader()->isHidden());
    QCOMPARE(m_grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(m_grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(m_grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
}

void tst_StringGrid::linkNameParts_data()
{
    QTest::addColumn<QString>("generalTable");
    QTest::addColumn<QString>("fkTable");
    QTest::addColumn<QString>("fkName");

    QTest::newRow("numbered link name") << "Orders.id_Customers2"
                                        << "Orders"
                                        << "id_Customers2";
    QTest::newRow("plain table") << "Customers"
                                 << ""
                                 << "";
    QTest::newRow("split at the first point") << "A.b.c"
                                              << "A"
                                              << "b.c";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void tst_StringGrid::linkNameParts()
{
    QFETCH(QString, generalTable);
    m_grid->dbGeneralTable = generalTable;
    QTEST(m_grid->dbGetFKTable(), "fkTable");
    QTEST(m_grid->dbGetFKName(), "fkName");
}

void tst_StringGrid::fillKeepsSelectedRow_data()
{
    QTest::addColumn<int>("oldRecords");
    QTest::addColumn<int>("selectedRow");
    QTest::addColumn<int>("newRecords");
    QTest::addColumn<int>("expectedRow");

    QTest::newRow("same rows back") << 5 << 3 << 5 << 3;
    QTest::newRow("fewer rows: the last one") << 5 << 4 << 2 << 2;
    QTest::newRow("more rows") << 3 << 3 << 10 << 3;
    QTest::newRow("no records: the blank row") << 4 << 2 << 0 << 1;
    QTest::newRow("first row") << 4 << 1 << 4 << 1;
}

void tst_StringGrid::fillKeepsSelectedRow()
{
    QFETCH(int, oldRecords);
    QFETCH(int, selectedRow);
    QFETCH(int, newRecords);
    QFETCH(int, expectedRow);
    const QStringList titles{"Date", "Customer"};
    fill(*m_grid, titles, rowsOf(oldRecords, 2), numbered(QString(), oldRecords));
    m_grid->setRow(selectedRow);
    QCOMPARE(m_grid->Row(), selectedRow);

    QStringList ids = numbered(QStringLiteral("10"), newRecords);
    fill(*m_grid, titles, rowsOf(newRecords, 2), ids);

    QCOMPARE(m_grid->RowCount(), std::max(newRecords, 1) + 1);
    QCOMPARE(m_grid->Row(), expectedRow);
    QCOMPARE(m_grid->dbListId, ids);
    QCOMPARE(m_grid->dbItemID(), newRecords ? ids.at(expectedRow - 1).toInt() : -1);
    QVERIFY(m_grid->dbIfUsed);
    // The row is selected as a whole, as the user sees it.
    QCOMPARE(m_grid->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(m_grid->selectionModel()->selectedRows().first().row(), expectedRow - 1);
}

void tst_StringGrid::fillBrokenOffLeavesClearedGrid()
{
    fill(*m_grid, {"Name", "City"}, rowsOf(3, 2), {"1", "2", "3"});
    m_grid->setRow(3);

    // The statement fails while its records are read: the fill never ends.
    GridFill filling(*m_grid);
    filling.appendRow(QStringList{"Smith", "Oslo"}, QStringLiteral("8"));
    filling.appendRow(QStringList{"Jones", "Rome"}, QStringLiteral("9"));
    QCOMPARE(m_grid->RowCount(), 2);
    QCOMPARE(gridRow(*m_grid, 1), QStringList({"", ""}));
    QCOMPARE(gridRow(*m_grid, 0), QStringList({"Name", "City"}));
    QVERIFY(m_grid->dbListId.isEmpty());
    QCOMPARE(m_grid->dbItemID(), -1);

    // The next fill starts clean: nothing of the broken one comes back with it.
    fill(*m_grid, {"Name", "City"}, {{"Brown", "Bern"}}, {"4"});
    QCOMPARE(m_grid->RowCount(), 2);
    QCOMPARE(gridRow(*m_grid, 1), QStringList({"Brown", "Bern"}));
    QCOMPARE(m_grid->dbListId, QStringList{"4"});
}

void tst_StringGrid::columnWidthsSurviveFills()
{
    fill(*m_grid, {"A", "B", "C"}, rowsOf(2, 3), {"1", "2"});
    m_grid->setColWidth(0, 5);
    m_grid->setColWidth(1, 150);
    m_grid->setColWidth(2, 90);

    // A refill keeps the user's widths; a column that comes new gets the default.
    fill(*m_grid, {"A", "B", "C", "D"}, rowsOf(4, 4), {"1", "2", "3", "4"});
    QCOMPARE(m_grid->colWidth(0), 5);
    QCOMPARE(m_grid->colWidth(1), 150);
    QCOMPARE(m_grid->colWidth(2), 90);
    QCOMPARE(m_grid->colWidth(3), m_grid->DefaultColWidth());

    // Removing a column takes its width along; the others close up with theirs.
    m_grid->deleteColumn(1);
    QCOMPARE(m_grid->ColCount(), 3);
    QCOMPARE(gridRow(*m_grid, 0), QStringList({"A", "C", "D"}));
    QCOMPARE(gridRow(*m_grid, 2), QStringList({"r2c0", "r2c2", "r2c3"}));
    QCOMPARE(m_grid->colWidth(0), 5);
    QCOMPARE(m_grid->colWidth(1), 90);
    QCOMPARE(m_grid->colWidth(2), m_grid->DefaultColWidth());

    // Setting the default width resizes every column, as a layout starts from it.
    m_grid->setDefaultColWidth(78);
    for (int c = 0; c < m_grid->ColCount(); ++c)
        QCOMPARE(m_grid->colWidth(c), 78);
}

void tst_StringGrid::dbClearKeepsColumnsAndTitles()
{
    fill(*m_grid, {"Date", "Customer", "Total"}, rowsOf(6, 3), numbered(QString(), 6));
    m_grid->setRow(5);

    m_grid->dbClear();

    QCOMPARE(m_grid->RowCount(), 2);
    QCOMPARE(m_grid->ColCount(), 3);
    QCOMPARE(gridRow(*m_grid, 0), QStringList({"Date", "Customer", "Total"}));
    QCOMPARE(gridRow(*m_grid, 1), QStringList({"", "", ""}));
    QVERIFY(m_grid->dbListId.isEmpty());
    QCOMPARE(m_grid->Row(), 1);
    QCOMPARE(m_grid->dbItemID(), -1);
}

void tst_StringGrid::dbFillColumnsName_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("fewer names than columns") << "Date,Total" << QStringList{"Date", "Total"};
    QTest::newRow("more names than columns")
        << "A,B,C,D,E,F" << QStringList{"A", "B", "C", "D", "E", "F"};
    QTest::newRow("an empty name between") << "A,,C" << QStringList{"A", "", "C"};
    QTest::newRow("no names: columns and titles stay")
        << "" << QStringList{"Date", "Customer", "Total"};
}

void tst_StringGrid::dbFillColumnsName()
{
    QFETCH(QString, names);
    QFETCH(QStringList, titles);
    fill(*m_grid, {"Date", "Customer", "Total"}, rowsOf(4, 3), numbered(QString(), 4));
    m_grid->dbListFieldsNames = names;

    m_grid->dbFillColumnsName();

    QCOMPARE(m_grid->ColCount(), titles.size());
    QCOMPARE(gridRow(*m_grid, 0), titles);
    QCOMPARE(m_grid->RowCount(), 2);
    QCOMPARE(gridRow(*m_grid, 1), QStringList(titles.size(), QString()));
    QVERIFY(m_grid->dbListId.isEmpty());
}

void tst_StringGrid::readItemId_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<int>("row");
    QTest::addColumn<qint64>("itemId");

    QTest::newRow("id of the selected row") << 3 << QStringList{"7", "9", "12"} << 2 << qint64(9);
    QTest::newRow("first row") << 3 << QStringList{"7", "9", "12"} << 1 << qint64(7);
    QTest::newRow("negative id") << 1 << QStringList{"-4"} << 1 << qint64(-4);
    QTest::newRow("no integer") << 2 << QStringList{"7", "x1"} << 2 << qint64(-1);
    QTest::newRow("beyond 32 bits") << 1 << QStringList{"4294967296"} << 1 << qint64(4294967296);
    QTest::newRow("beyond 64 bits") << 1 << QStringList{"9223372036854775808"} << 1 << qint64(-1);
    QTest::newRow("rows without ids") << 3 << QStringList{} << 2 << qint64(-1);
    QTest::newRow("no records") << 0 << QStringList{} << 1 << qint64(-1);
}

void tst_StringGrid::readItemId()
{
    QFETCH(int, records);
    QFETCH(QStringList, ids);
    QFETCH(int, row);
    fill(*m_grid, {"Name"}, rowsOf(records, 1), ids);
    m_grid->setRow(row);
    QCOMPARE(m_grid->Row(), row);
    QTEST(m_grid->dbItemID(), "itemId");
}

void tst_StringGrid::highlightedRowIsTheRecord_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("row"); // the highlighted row afterwards; -1 for none
    QTest::addColumn<int>("itemId");
    // A screen reader or a UI robot selects a row without moving the current cell.
    QTest::newRow("accessibility selects a row") << "accessible 3" << 3 << 30;
    QTest::newRow("accessibility selects the current row") << "accessible 2" << 2 << 20;
    // Ctrl with a click copies a cell; it neither takes the highlight away nor moves the
    // record elsewhere.
    QTest::newRow("Ctrl+click on the highlighted row") << "ctrl-click 2" << 2 << 20;
    QTest::newRow("Ctrl+click on another row") << "ctrl-click 3" << 3 << 30;
    QTest::newRow("Ctrl+Space on the highlighted row") << "ctrl-space" << 2 << 20;
    QTest::newRow("selection cleared by the program") << "clear" << -1 << -1;
}

void tst_StringGrid::highlightedRowIsTheRecord()
{
    QFETCH(QString, how);
    QFETCH(int, row);
    QFETCH(int, itemId);
    showForm();
    fill(*m_grid, {"Customer"}, {{"Smith"}, {"Jones"}, {"Brown"}}, {"10", "20", "30"});
    m_grid->setRow(2);
    m_grid->setFocus();

    const QStringList parts = how.split(u' ');
    if (parts.at(0) == u"accessible") {
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(m_grid);
        QVERIFY(table && table->tableInterface());
        QVERIFY(table->tableInterface()->selectRow(parts.at(1).toInt() - 1));
    } else if (parts.at(0) == u"ctrl-click") {
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          cellCentre(*m_grid, 0, parts.at(1).toInt()));
    } else if (parts.at(0) == u"ctrl-space") {
        QTest::keyClick(m_grid, Qt::Key_Space, Qt::ControlModifier);
    } else {
        m_grid->clearSelection();
    }

    const QModelIndexList highlighted = m_grid->selectionModel()->selectedRows();
    QCOMPARE(highlighted.isEmpty() ? -1 : highlighted.first().row() + 1, row);
    QCOMPARE(m_grid->Row(), row);
    QCOMPARE(m_grid->dbItemID(), itemId);
    // The keys go on from the highlighted row.
    if (row == 3) {
        QTest::keyClick(m_grid, Qt::Key_Up);
        QCOMPARE(m_grid->dbItemID(), 20);
        QTest::keyClick(m_grid, Qt::Key_Down);
        QCOMPARE(m_grid->dbItemID(), 30);
    }
    // A refill keeps what the user sees: the same row, or none.
    fill(*m_grid, {"Customer"}, {{"Smith"}, {"Jones"}, {"Brown"}}, {"10", "20", "30"});
    QCOMPARE(m_grid->Row(), row);
    QCOMPARE(m_grid->dbItemID(), itemId);
    // Selecting a row again makes it the record.
    m_grid->setRow(1);
    QCOMPARE(m_grid->dbItemID(), 10);
    QCOMPARE(m_grid->selectionModel()->selectedRows().size(), 1);
}

void tst_StringGrid::writeItemId_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("expectedRow");

    const QStringList ids{"7", "9", "7", "12"};
    QTest::newRow("the first row with the id") << 4 << ids << 4 << 7 << 1;
    QTest::newRow("another row") << 4 << ids << 1 << 12 << 4;
    QTest::newRow("unknown id: selection stays") << 4 << ids << 2 << 42 << 2;
    QTest::newRow("only rows that have ids") << 4 << QStringList{"3", "5"} << 1 << 5 << 2;
    QTest::newRow("no records") << 0 << QStringList{} << 1 << 7 << 1;
}

void tst_StringGrid::writeItemId()
{
    QFETCH(int, records);
    QFETCH(QStringList, ids);
    QFETCH(int, startRow);
    QFETCH(int, id);
    QFETCH(int, expectedRow);
    fill(*m_grid, {"Name"}, rowsOf(records, 1), ids);
    m_grid->setRow(startRow);

    m_grid->setDbItemID(id);

    QCOMPARE(m_grid->Row(), expectedRow);
}

void tst_StringGrid::copyTexts_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("copyRow");
    QTest::addColumn<QString>("copyAll");

    QTest::newRow("a row of two columns")
        << QStringList{"Customer", "City"} << Rows{{"Smith", "Oslo"}, {"Jones", "Rome"}} << 2
        << "Customer: Jones\r\nCity: Rome"
        << "Customer\tCity\r\nSmith\tOslo\r\nJones\tRome\r\n";
    QTest::newRow("one column") << QStringList{"Name"} << Rows{{"Smith"}} << 1 << "Name: Smith"
                                << "Name\r\nSmith\r\n";
    QTest::newRow("empty cells and titles")
        << QStringList{"", "B", ""} << Rows{{"", "x", ""}} << 1 << ": \r\nB: x\r\n: "
        << "\tB\t\r\n\tx\t\r\n";
    QTest::newRow("no records") << QStringList{"Date", "Total"} << Rows{} << 1
                                << "Date: \r\nTotal: "
                                << "Date\tTotal\r\n\t\r\n";
    QTest::newRow("text with tabs and line breaks stays as it is")
        << QStringList{"Note"} << Rows{{"a\tb\nc"}} << 1 << "Note: a\tb\nc"
        << "Note\r\na\tb\nc\r\n";
}

void tst_StringGrid::copyTexts()
{
    QFETCH(QStringList, titles);
    QFETCH(Rows, rows);
    QFETCH(int, row);
    fill(*m_grid, titles, rows, numbered(QString(), int(rows.size())));
    m_grid->setRow(row);

    m_grid->CopyRow();
    QTEST(m_test->shell.clipboard, "copyRow");
    m_grid->CopyAll();
    QTEST(m_test->shell.clipboard, "copyAll");
}

void tst_StringGrid::copyStartedByKeysAndMenu_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("clipboard");

    const QString row = QStringLiteral("Customer: Jones\r\nCity: Rome");
    const QString all = QStringLiteral("Customer\tCity\r\nSmith\tOslo\r\nJones\tRome\r\n");
    QTest::newRow("Ctrl+C") << "Ctrl+C" << row;
    QTest::newRow("Ctrl+Shift+C") << "Ctrl+Shift+C" << all;
    QTest::newRow("menu item Copy") << "mniCopy" << row;
    QTest::newRow("menu item Copy all") << "mniCopyAll" << all;
    QTest::newRow("Ctrl+Alt+C is no shortcut") << "Ctrl+Alt+C"
                                               << "untouched";
}

void tst_StringGrid::copyStartedByKeysAndMenu()
{
    QFETCH(QString, how);
    showForm();
    fill(*m_grid, {"Customer", "City"}, {{"Smith", "Oslo"}, {"Jones", "Rome"}}, {"1", "2"});
    m_grid->setRow(2);
    m_grid->setFocus();
    m_test->shell.clipboard = QStringLiteral("untouched");

    if (how.startsWith(QLatin1String("mni"))) {
        QAction *item = menuItem(*m_grid, how);
        QVERIFY(item);
        item->trigger();
    } else {
        const QKeySequence keys(how);
        QTest::keySequence(m_grid, keys);
    }

    QTEST(m_test->shell.clipboard, "clipboard");
}

void tst_StringGrid::mousePressWithCtrl_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("rowAfter");

    const int left = int(Qt::LeftButton);
    const int right = int(Qt::RightButton);
    QTest::newRow("a cell") << "cell 1 3" << left << true << "Rome" << 3;
    QTest::newRow("the selected row stays selected") << "cell 0 2" << left << true << "Jones" << 2;
    QTest::newRow("a title") << "title 1" << left << true << "City" << 2;
    QTest::newRow("right button copies, selects nothing")
        << "cell 0 1" << right << true << "Smith" << 2;
    QTest::newRow("right of the last column") << "title past" << left << true << "untouched" << 2;
    QTest::newRow("below the last row") << "below" << left << true << "untouched" << 2;
    QTest::newRow("without Ctrl") << "cell 1 3" << left << false << "untouched" << 3;
    QTest::newRow("below the last row without Ctrl")
        << "below" << left << false << "untouched" << 2;
    QTest::newRow("right button alone keeps the selection")
        << "cell 1 3" << right << false << "untouched" << 2;
}

void tst_StringGrid::mousePressWithCtrl()
{
    QFETCH(QString, where);
    QFETCH(int, button);
    QFETCH(bool, ctrl);
    QFETCH(int, rowAfter);
    showForm();
    fill(*m_grid, {"Customer", "City"}, {{"Smith", "Oslo"}, {"Jones", "Rome"}, {"Brown", "Rome"}},
         {"1", "2", "3"});
    for (int c = 0; c < 2; ++c)
        m_grid->setColWidth(c, 100);
    m_grid->setRow(2);
    m_test->shell.clipboard = QStringLiteral("untouched");

    const QStringList parts = where.split(u' ');
    QWidget *target = m_grid->viewport();
    QPoint pos;
    if (parts.at(0) == QLatin1String("cell")) {
        pos = cellCentre(*m_grid, parts.at(1).toInt(), parts.at(2).toInt());
    } else if (parts.at(0) == QLatin1String("title")) {
        target = m_grid->horizontalHeader()->viewport();
        pos = parts.at(1) == QLatin1String("past") ? QPoint(300, titleCentre(*m_grid, 0).y())
                                                   : titleCentre(*m_grid, parts.at(1).toInt());
    } else {
        pos = QPoint(50, m_grid->visualRect(m_grid->gridModel()->index(2, 0)).bottom() + 30);
    }
    QTest::mouseClick(target, Qt::MouseButton(button), ctrl ? Qt::ControlModifier : Qt::NoModifier,
                      pos);

    QTEST(m_test->shell.clipboard, "clipboard");
    QCOMPARE(m_grid->Row(), rowAfter);
    QCOMPARE(m_grid->selectionModel()->selectedRows().size(), 1);
}

void tst_StringGrid::popupMenuItems_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("findDialog"); // caption, label, check box, buttons
    QTest::newRow("English")
        << false
        << QStringList{"mniShowRecord|Show record||default", "mniSep22|-||", "mniCopy|Copy|Ctrl+C|",
                       "mniCopyAll|Copy all|Ctrl+Shift+C|",  "mniSep23|-||", "mniFind|Find||"}
        << QStringList{"Find", "Fi&nd what:", "Match &case", "&Find Next", "Cancel"};
    QTest::newRow("Russian") << true << QStringList{"mniShowRecord|Открыть запись||default",
                                                    "mniSep22|-||",
                                                    "mniCopy|Копировать|Ctrl+C|",
                                                    "mniCopyAll|Копировать все|Ctrl+Shift+C|",
                                                    "mniSep23|-||",
                                                    "mniFind|Найти||"}
                             << QStringList{"Найти", "&Что искать:", "С учетом &регистра",
                                            "Найти &далее", "Отмена"};
}

// The menu as the right mouse button opens it, and the find dialog its last item opens, in
// the interface language.
void tst_StringGrid::popupMenuItems()
{
    QFETCH(bool, russian);
    m_test->project->LangStrings = russian ? TLang::russian() : TLang::english();
    showForm();
    const QPoint at(50, 50);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, m_grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(m_grid->viewport(), &click);
    QTRY_VERIFY(m_grid->popupMenu()->isVisible());
    m_grid->popupMenu()->hide();

    QStringList items;
    for (const QAction *item : m_grid->popupMenu()->actions())
        items.append(
            QStringLiteral("%1|%2|%3|%4")
                .arg(item->objectName(), item->isSeparator() ? QStringLiteral("-") : item->text(),
                     item->shortcut().toString(QKeySequence::PortableText),
                     m_grid->popupMenu()->defaultAction() == item ? QStringLiteral("default")
                                                                  : QString()));
    QTEST(items, "items");
    // The menu is the grid's and goes with it.
    QCOMPARE(m_grid->popupMenu()->parent(), m_grid);

    m_grid->OpenFind();
    FindDialog *find = m_grid->findDialog();
    QStringList texts{find->windowTitle(), find->findChild<QLabel *>()->text(),
                      find->findChild<QCheckBox *>()->text()};
    for (const char *name : {"bFindNext", "bCancel"})
        texts << find->findChild<QPushButton *>(QLatin1String(name))->text();
    QTEST(texts, "findDialog");
    find->close();
}

void tst_StringGrid::showRecordClicksEveryMatchingButton_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("double click") << "double click";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("keypad Enter") << "keypad Enter";
    QTest::newRow("menu item") << "mniShowRecord";
}

void tst_StringGrid::showRecordClicksEveryMatchingButton()
{
    QFETCH(QString, how);
    auto button = [this](const QString &name, TActionDbType action, const QString &result) {
        auto *b = m_form->add(new TdbButton(m_form.get()), name);
        b->dbActionType = action;
        b->dbResultControl = result;
        return b;
    };
    TdbButton *show1 = button(QStringLiteral("bShow1"), adbShowRecord, "gridOrders");
    TdbButton *other = button(QStringLiteral("bOther"), adbShowRecord, "gridCustomers");
    TdbButton *caseDiffers = button(QStringLiteral("bCase"), adbShowRecord, "GridOrders");
    TdbButton *search = button(QStringLiteral("bSearch"), adbSearch, "gridOrders");
    TdbButton *show2 = button(QStringLiteral("bShow2"), adbShowRecord, "gridOrders");
    TdbButton *hidden = button(QStringLiteral("bHidden"), adbShowRecord, "gridOrders");
    hidden->setEnabled(false);
    hidden->hide();
    // A plain default button of the dialog: Enter in the grid is the grid's, not its.
    auto *dialogDefault = new QPushButton(QStringLiteral("OK"), m_form.get());
    dialogDefault->setDefault(true);
    dialogDefault->move(10, 370);

    QSignalSpy spyShow1(show1, &QPushButton::clicked), spyShow2(show2, &QPushButton::clicked),
        spyHidden(hidden, &QPushButton::clicked), spyOther(other, &QPushButton::clicked),
        spyCase(caseDiffers, &QPushButton::clicked), spySearch(search, &QPushButton::clicked),
        spyDefault(dialogDefault, &QPushButton::clicked);

    showForm();
    fill(*m_grid, {"Customer"}, {{"Smith"}, {"Jones"}}, {"1", "2"});
    m_grid->setFocus();

    if (how == QLatin1String("double click"))
        QTest::mouseDClick(m_grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                           cellCentre(*m_grid, 0, 2));
    else if (how == QLatin1String("Enter"))
        QTest::keyClick(m_grid, Qt::Key_Return);
    else if (how == QLatin1String("keypad Enter"))
        QTest::keyClick(m_grid, Qt::Key_Enter, Qt::KeypadModifier);
    else
        menuItem(*m_grid, how)->trigger();

    QCOMPARE(spyShow1.size(), 1);
    QCOMPARE(spyShow2.size(), 1);
    QCOMPARE(spyHidden.size(), 1);
    QCOMPARE(spyOther.size(), 0);
    QCOMPARE(spyCase.size(), 0);
    QCOMPARE(spySearch.size(), 0);
    QCOMPARE(spyDefault.size(), 0);
}

void tst_StringGrid::userSelectionSignalsClick()
{
    showForm();
    QSignalSpy clicks(m_grid, &TdbStringGridEx::gridClicked);
    fill(*m_grid, {"Customer"}, {{"Smith"}, {"Jones"}, {"Brown"}}, {"1", "2", "3"});
    m_grid->setDbItemID(3);
    m_grid->setRow(2);
    QCOMPARE(clicks.size(), 0);

    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      cellCentre(*m_grid, 0, 3));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(m_grid->dbItemID(), 3);

    m_grid->setFocus();
    QTest::keyClick(m_grid, Qt::Key_Up);
    QCOMPARE(clicks.size(), 2);
    QCOMPARE(m_grid->Row(), 2);
    // A click on the grid's empty area selects nothing.
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(500, 300));
    QCOMPARE(clicks.size(), 2);
    QCOMPARE(m_grid->Row(), 2);
}

void tst_StringGrid::findOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matchCase");
    // The focused cell as "col,row" after each Find Next.
    QTest::addColumn<QStringList>("focused");
    QTest::addColumn<bool>("found");

    // Row 2 is selected when the search starts (cell 0,2).
    QTest::newRow("downwards, row by row, then from the top again")
        << "apple" << false << QStringList{"0,1", "1,2", "0,3", "2,3", "0,1"} << true;
    // After the right one the rest of the grid has none: that press finds nothing and the
    // one after it starts from the top.
    QTest::newRow("two matches in one row, left one first")
        << "pie" << false << QStringList{"1,2", "2,2", "2,2", "1,2"} << true;
    QTest::newRow("match case") << "Apple" << true << QStringList{"0,3", "0,3", "0,3"} << true;
    QTest::newRow("a match in the last cell, then from the top")
        << "kiwi" << true << QStringList{"2,3", "2,3"} << true;
    QTest::newRow("no whole-word rule: part of a word matches")
        << "ppl" << false << QStringList{"0,1", "1,2"} << true;
    QTest::newRow("lower case of the user's letters")
        << "москва" << false << QStringList{"1,1", "1,1"} << true;
    QTest::newRow("match case with the user's letters")
        << "москва" << true << QStringList{"0,2", "0,2"} << false;
    QTest::newRow("nowhere: the grid stays")
        << "pear" << false << QStringList{"0,2", "0,2"} << false;
    QTest::newRow("empty text matches nothing") << "" << false << QStringList{"0,2"} << false;
    QTest::newRow("titles are never searched") << "Fruit" << false << QStringList{"0,2"} << false;
}

void tst_StringGrid::findOrder()
{
    QFETCH(QString, text);
    QFETCH(bool, matchCase);
    QFETCH(QStringList, focused);
    fill(*m_grid, {"Fruit", "City", "Dessert"},
         {{"apple", "МОСКВА", "cherry"},
          {"grape", "apple pie", "pie"},
          {"Apple", "melon", "kiwi apple"}},
         {"1", "2", "3"});
    m_grid->setRow(2);
    m_grid->OpenFind();
    m_grid->findDialog()->setFindText(text);
    m_grid->findDialog()->setMatchCase(matchCase);

    QStringList seen;
    for (int i = 0; i < focused.size(); ++i) {
        m_grid->FindNext();
        seen.append(QStringLiteral("%1,%2").arg(m_grid->Col()).arg(m_grid->Row()));
    }
    QCOMPARE(seen, focused);
    QFETCH(bool, found);
    QCOMPARE(m_grid->isFindMode(), found);
    // In find mode the one focused cell is selected, not its row.
    if (found)
        QCOMPARE(m_grid->selectionModel()->selectedIndexes(),
                 QModelIndexList{m_grid->currentIndex()});
}

void tst_StringGrid::findDialogOffersMatchCaseOnly()
{
    showForm();
    m_grid->OpenFind();
    FindDialog *dialog = m_grid->findDialog();
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->parentWidget(), m_grid);
    // Neither a whole-word box nor a direction choice: the one option is match case.
    const QList<QCheckBox *> boxes = dialog->findChildren<QCheckBox *>();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->objectName(), QStringLiteral("cbMatchCase"));
    QVERIFY(dialog->findChildren<QRadioButton *>().isEmpty());

    // Typing and pressing Find Next runs the search as the user would.
    QSignalSpy presses(dialog, &FindDialog::findNext);
    fill(*m_grid, {"Name"}, {{"Smith"}, {"Jones"}}, {"1", "2"});
    QVERIFY(!dialog->findNextButton()->isEnabled());
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("edFindText")), "jon");
    QTest::mouseClick(dialog->findNextButton(), Qt::LeftButton);
    QCOMPARE(presses.size(), 1);
    QCOMPARE(m_grid->Row(), 2);
}

void tst_StringGrid::openFindStartsAtFirstCell_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("Ctrl+F") << "Ctrl+F";
    QTest::newRow("Ctrl+Shift+F") << "Ctrl+Shift+F";
    QTest::newRow("menu item Find") << "mniFind";
}

void tst_StringGrid::openFindStartsAtFirstCell()
{
    QFETCH(QString, how);
    showForm();
    fill(*m_grid, {"Name", "City"}, {{"Oslo", "Bern"}, {"Rome", "Oslo"}, {"Oslo", "Riga"}},
         {"1", "2", "3"});
    m_grid->OpenFind();
    m_grid->findDialog()->setFindText(QStringLiteral("oslo"));
    m_grid->FindNext();
    m_grid->FindNext();
    QCOMPARE(m_grid->Row(), 2);

    m_grid->setFocus();
    if (how.startsWith(QLatin1String("mni")))
        menuItem(*m_grid, how)->trigger();
    else
        QTest::keySequence(m_grid, QKeySequence(how));
    QVERIFY(m_grid->findDialog()->isVisible());

    // The first cell of row 1 is examined first again.
    m_grid->FindNext();
    QCOMPARE(m_grid->Col(), 0);
    QCOMPARE(m_grid->Row(), 1);
}

void tst_StringGrid::closingFindDialogEndsFindMode()
{
    fill(*m_grid, {"Name", "City"}, {{"Oslo", "Bern"}, {"Rome", "Oslo"}}, {"1", "2"});
    m_grid->OpenFind();
    m_grid->findDialog()->setFindText(QStringLiteral("oslo"));
    m_grid->FindNext();
    m_grid->FindNext();
    QVERIFY(m_grid->isFindMode());
    QCOMPARE(m_grid->Row(), 2);

    m_grid->findDialog()->reject();

    QVERIFY(!m_grid->isFindMode());
    QCOMPARE(m_grid->selectionBehavior(), QAbstractItemView::SelectRows);
    // The found row is now the selected record, as a whole row.
    QCOMPARE(m_grid->dbItemID(), 2);
    QCOMPARE(m_grid->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(m_grid->selectionModel()->selectedRows().first().row(), 1);
    // The position went back before the first cell.
    m_grid->FindNext();
    QCOMPARE(m_grid->Col(), 0);
    QCOMPARE(m_grid->Row(), 1);
}

void tst_StringGrid::findAfterRefillWithFewerRows()
{
    fill(*m_grid, {"Name"}, {{"a"}, {"b"}, {"oslo"}, {"c"}}, {"1", "2", "3", "4"});
    m_grid->OpenFind();
    m_grid->findDialog()->setFindText(QStringLiteral("oslo"));
    m_grid->FindNext();
    QCOMPARE(m_grid->Row(), 3);

    // A refill while the dialog is open leaves fewer rows than the find position.
    fill(*m_grid, {"Name"}, {{"oslo"}, {"x"}}, {"5", "6"});
    m_grid->setRow(2);
    m_grid->FindNext();
    QCOMPARE(m_grid->Row(), 1);
}

void tst_StringGrid::findSaysWhenNothingIsFound_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("messages");
    // Each press that finds nothing says so.
    QTest::newRow("nowhere") << false << "pear"
                             << QStringList{"Cannot find \"pear\".", "Cannot find \"pear\"."};
    QTest::newRow("nowhere, Russian")
        << true << "груша" << QStringList{"Не удалось найти «груша».", "Не удалось найти «груша»."};
    // Found, then nothing further down: that press says so, the next starts from the top.
    QTest::newRow("the last match passed")
        << false << "kiwi" << QStringList{"Cannot find \"kiwi\"."};
}

void tst_StringGrid::findSaysWhenNothingIsFound()
{
    QFETCH(bool, russian);
    QFETCH(QString, text);
    if (russian)
        m_test->project->LangStrings = TLang::russian();
    fill(*m_grid, {"Fruit"}, {{"apple"}, {"kiwi"}, {"melon"}}, {"1", "2", "3"});
    m_grid->setRow(3);
    m_grid->OpenFind();
    m_grid->findDialog()->setFindText(text);

    m_grid->FindNext();
    m_grid->FindNext();
    QTEST(m_test->dialogs.messages(), "messages");
    QCOMPARE(m_test->dialogs.shown.first().caption, m_test->project->LangStrings.Info);
    QCOMPARE(m_test->dialogs.shown.first().icon, DialogService::Icon::Information);
    // The highlighted record stays what it was when nothing was found.
    QCOMPARE(m_grid->dbItemID(), text == u"kiwi" ? 2 : 3);
}

void tst_StringGrid::titlesInTheCellsFont_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the grid's own font") << "own";
    QTest::newRow("the form's font, as the builder leaves it") << "form";
    QTest::newRow("a drawing style set afterwards") << "style";
}

void tst_StringGrid::titlesInTheCellsFont()
{
    QFETCH(QString, how);
    QFont font(QStringLiteral("Courier New"), 13);
    font.setItalic(true);
    if (how == u"form") {
        // The grid is made on a form whose face is already set: it never sees a change.
        m_form = std::make_unique<GridForm>(m_test->project.get());
        m_form->setFont(font);
        m_grid = m_form->add(new TdbStringGridEx(m_form.get()), QStringLiteral("gridOrders"));
    } else {
        m_grid->setFont(font);
    }
    m_grid->setDrawingStyle(how == u"style" ? gdsThemed : gdsClassic);
    showForm();
    QCOMPARE(m_grid->horizontalHeader()->font(), m_grid->font());
    QCOMPARE(QFontInfo(m_grid->horizontalHeader()->font()).pointSize(), 13);
    QVERIFY(QFontInfo(m_grid->horizontalHeader()->font()).italic());

    // And the titles are drawn in it: another face draws other pixels.
    m_grid->setCell(0, 0, QStringLiteral("Customer name"));
    QHeaderView *titles = m_grid->horizontalHeader();
    const QImage big = titles->grab().toImage();
    QFont small(QStringLiteral("Tahoma"), 7);
    if (how == u"form")
        m_form->setFont(small);
    else
        m_grid->setFont(small);
    QCOMPARE(titles->font(), small);
    QVERIFY(titles->grab().toImage() != big);
}

void tst_StringGrid::emptyGridShowsNoHighlightedRow_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("highlighted");
    QTest::newRow("a fill without records") << 0 << false;
    QTest::newRow("a fill with records") << 2 << true;
}

void tst_StringGrid::emptyGridShowsNoHighlightedRow()
{
    QFETCH(int, records);
    QFETCH(bool, highlighted);
    showForm();
    fill(*m_grid, {"Name", "City"}, rowsOf(records, 2), numbered(QString(), records));
    m_grid->setRow(1);
    m_grid->setFocus();
    QCOMPARE(m_grid->hasRecords(), records > 0);
    QCOMPARE(m_grid->RecordCount(), records);

    // Row 1 as the user sees it: the highlight's colour, or the plain background.
    const QImage shot = m_grid->viewport()->grab().toImage();
    const QRect cell = m_grid->visualRect(m_grid->gridModel()->index(0, 1));
    const QColor seen = shot.pixelColor(cell.right() - 3, cell.center().y());
    const QColor highlight = m_grid->palette().color(QPalette::Active, QPalette::Highlight);
    QCOMPARE(seen == highlight, highlighted);
    // The record the actions see is unchanged: none on the empty grid.
    QCOMPARE(m_grid->dbItemID(), records ? 1 : -1);
}

void tst_StringGrid::sortByColumn_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("ids"); // dbListId after the sort, row by row

    // Names, amounts (as SQLite gives numbers), dates with and without a time (en_US).
    QTest::newRow("text, ignoring case") << 0 << true << QStringList{"4", "3", "1", "2"};
    QTest::newRow("text, reversed") << 0 << false << QStringList{"2", "1", "3", "4"};
    QTest::newRow("numbers as numbers") << 1 << true << QStringList{"2", "4", "1", "3"};
    QTest::newRow("numbers reversed") << 1 << false << QStringList{"3", "1", "4", "2"};
    QTest::newRow("dates as dates, empty first") << 2 << true << QStringList{"3", "4", "2", "1"};
    QTest::newRow("dates reversed") << 2 << false << QStringList{"1", "2", "4", "3"};
}

void tst_StringGrid::sortByColumn()
{
    QFETCH(int, col);
    QFETCH(bool, ascending);
    m_test->project->locale = QLocale(QLocale::English, QLocale::UnitedStates);
    const Rows rows{{"smith", "100", "12/1/2023"},
                    {"Zed", "9.5", "3/2/2023 2:05:00 PM"},
                    {"Miller", "1e3", ""},
                    {"adams", "20", "3/2/2023"}};
    fill(*m_grid, {"Name", "Total", "Date"}, rows, {"1", "2", "3", "4"});
    m_grid->setDbItemID(4);

    m_grid->sortByColumn(col, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);

    QFETCH(QStringList, ids);
    QCOMPARE(m_grid->dbListId, ids);
    // Every row keeps its cells together with its id.
    for (int r = 1; r <= 4; ++r)
        QCOMPARE(gridRow(*m_grid, r), rows.at(ids.at(r - 1).toInt() - 1));
    // The highlighted record follows its row.
    QCOMPARE(m_grid->dbItemID(), 4);
    QCOMPARE(m_grid->Row(), int(ids.indexOf(QStringLiteral("4"))) + 1);
    QCOMPARE(m_grid->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(m_grid->sortColumn(), col);
}

void tst_StringGrid::titleClicksSortAndReverse()
{
    showForm();
    QSignalSpy changes(m_grid, &TdbStringGridEx::rowsChanged);
    fill(*m_grid, {"Name", "Total"}, {{"b", "10"}, {"c", "2"}, {"a", "33"}}, {"1", "2", "3"});
    m_grid->setColWidth(0, 100);
    m_grid->setColWidth(1, 100);
    m_grid->setDbItemID(2);
    changes.clear();
    QHeaderView *titles = m_grid->horizontalHeader();

    QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::NoModifier, titleCentre(*m_grid, 1));
    QCOMPARE(m_grid->dbListId, QStringList({"2", "1", "3"}));
    QVERIFY(titles->isSortIndicatorShown());
    QCOMPARE(titles->sortIndicatorSection(), 1);
    QCOMPARE(titles->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(changes.size(), 1);

    // The same title again reverses; another title sorts up by its own column.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::NoModifier, titleCentre(*m_grid, 1));
    QCOMPARE(m_grid->dbListId, QStringList({"3", "1", "2"}));
    QCOMPARE(titles->sortIndicatorOrder(), Qt::DescendingOrder);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::NoModifier, titleCentre(*m_grid, 0));
    QCOMPARE(m_grid->dbListId, QStringList({"3", "1", "2"}));
    QCOMPARE(titles->sortIndicatorSection(), 0);
    QCOMPARE(titles->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(m_grid->dbItemID(), 2);
    QCOMPARE(m_grid->Row(), 3);

    // Ctrl+click copies the title and leaves the order alone.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      titleCentre(*m_grid, 0));
    QCOMPARE(m_test->shell.clipboard, QStringLiteral("Name"));
    QCOMPARE(m_grid->dbListId, QStringList({"3", "1", "2"}));

    // The next search shows the statement's order again, without the indicator.
    fill(*m_grid, {"Name", "Total"}, {{"b", "10"}, {"c", "2"}, {"a", "33"}}, {"1", "2", "3"});
    QCOMPARE(m_grid->dbListId, QStringList({"1", "2", "3"}));
    QCOMPARE(gridRow(*m_grid, 1), QStringList({"b", "10"}));
    QVERIFY(!titles->isSortIndicatorShown());
    QCOMPARE(m_grid->sortColumn(), -1);
    // The column widths stay the user's.
    QCOMPARE(m_grid->colWidth(0), 100);
}

QTEST_MAIN(tst_StringGrid)
#include "tst_stringgrid.moc"
