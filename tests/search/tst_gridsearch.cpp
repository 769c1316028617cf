#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbStringGridEx.h"
#include "platform/EngineError.h"
#include "platform/FormBase.h"
#include "search/FilterValues.h"
#include "search/GridSearch.h"

#include "TestProject.h"

#include <QtTest>

#include <memory>

namespace {

const QByteArray kTables = "[Customers]\r\n_Name=TEXT\r\n_Note=TEXT\r\n"
                           "[Orders]\r\n_Date=DATE\r\n_Time=TIME\r\n_Shipped=DATETIME\r\n"
                           "_Paid=BOOLEAN\r\n_Total=REAL\r\n>id_Customers=\r\n"
                           "%Double=Total*2\r\n";
// Texts of the notes are shown as they are stored.
const QByteArray kSettings = "[DisableUpperCase]\r\ncustomers.note=1\r\n";

const char *const kData = R"sql(
CREATE TABLE Customers(id INTEGER PRIMARY KEY, Name TEXT, Note TEXT);
CREATE TABLE Orders(id INTEGER PRIMARY KEY, Date TEXT, Time TEXT, Shipped TEXT, Paid INTEGER,
                    Total REAL, id_Customers INTEGER);
INSERT INTO Customers VALUES (7, 'SMITH', 'ИВАНОВ'), (8, 'BLACKSMITH', NULL),
                             (9, 'ИВАНОВ ИВАН', 'ПЕТРОВ');
INSERT INTO Orders VALUES
  (2, '2024-05-01 00:00:00.000', '1899-12-30 14:05:00.000', '2024-05-01 14:05:09.000', 1,
   120.5, 8),
  (3, '2024-05-02 00:00:00.000', NULL, NULL, 0, 80, 7),
  (4, 'soon', 'later', '2024-13-01 00:00:00.000', 2, NULL, 9),
  (5, '2024-06-01 00:00:00.000', NULL, '2024-06-01 00:00:00.000', 1, 200, 7);
)sql";

const QString kOrderColumns =
    QStringLiteral("Orders.Date,Orders.Time,Orders.Shipped,Orders.Paid,Customers.Name");

// A form as the builder makes one: it owns the grid and the filter controls.
class SearchForm : public QWidget, public FormBase
{
public:
    explicit SearchForm(Project *project)
    {
        setObjectName(QStringLiteral("frmSearch"));
        setProject(project);
    }
    QWidget *widget() override { return this; }

    template <typename T> T *add(const QString &name)
    {
        auto *component = new T(this);
        component->setObjectName(name);
        addComponent(component);
        return component;
    }
};

// The cells of the data rows, row by row.
QList<QStringList> rowsOf(const TdbStringGridEx &grid)
{
    QList<QStringList> rows;
    for (int r = 1; r < grid.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.ColCount(); ++c)
            cells.append(grid.cell(c, r));
        rows.append(cells);
    }
    return rows;
}

// "right" or "left" for each column, as the grid's view lays out the cells' texts.
QStringList alignmentsOf(const TdbStringGridEx &grid)
{
    QStringList sides;
    for (int c = 0; c < grid.ColCount(); ++c) {
        const QVariant a = grid.model()->data(grid.model()->index(0, c), Qt::TextAlignmentRole);
        sides.append(Qt::Alignment(a.toInt()) & Qt::AlignRight ? QStringLiteral("right")
                                                               : QStringLiteral("left"));
    }
    return sides;
}

QStringList titlesOf(const TdbStringGridEx &grid)
{
    QStringList titles;
    for (int c = 0; c < grid.ColCount(); ++c)
        titles.append(grid.cell(c, 0));
    return titles;
}

} // namespace

class tst_GridSearch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void workedExample();
    void cellTexts_data();
    void cellTexts();
    void nonLatinTexts();
    void realValues_data();
    void realValues();
    void longTexts();
    void numbersToTheRight();
    void titles_data();
    void titles();
    void filterControlNames_data();
    void filterControlNames();
    void notANumber_data();
    void notANumber();
    void notANumberSearchesAgain();
    void datePickerCutToDay_data();
    void datePickerCutToDay();
    void parentRecord();
    void nothingFound();
    void selectionKept();
    void statementErrorLeavesGridCleared();

private:
    TdbStringGridEx *ordersGrid(const QString &listFields = kOrderColumns);

    std::unique_ptr<TestProject> m_test;
    std::unique_ptr<SearchForm> m_form;
};

void tst_GridSearch::init()
{
    m_test = std::make_unique<TestProject>();
    m_test->dir.write(QStringLiteral("tables.ini"), kTables);
    m_test->dir.write(QStringLiteral("settings.ini"), kSettings);
    Project &project = *m_test->project;
    project.schema().LoadSchemaLists(project.filePath(QStringLiteral("tables.ini")));
    project.schema().LoadUpperCaseExclusions(project.filePath(QStringLiteral("settings.ini")));
    project.connection().open(project.filePath(QStringLiteral("sqlite.db")));
    project.connection().execute(QString::fromUtf8(kData));
    m_form = std::make_unique<SearchForm>(&project);
}

void tst_GridSearch::cleanup()
{
    m_form.reset();
    m_test.reset();
}

TdbStringGridEx *tst_GridSearch::ordersGrid(const QString &listFields)
{
    auto *grid = m_form->add<TdbStringGridEx>(QStringLiteral("grdOrders"));
    grid->dbSQLConnection = &m_test->project->connection();
    grid->dbGeneralTable = QStringLiteral("Orders");
    grid->dbListFields = listFields;
    grid->dbSortField = QStringLiteral("Orders.id");
    return grid;
}

void tst_GridSearch::workedExample()
{
    TdbStringGridEx *grid = ordersGrid(QStringLiteral("Orders.Date,Customers.Name,Orders.Total,"
                                                      "Orders.Paid"));
    grid->dbListFieldsNames = QStringLiteral("Date,Customer,Total,Paid");
    grid->dbListControls = QStringLiteral("edName,cbPaid,dtFrom");
    grid->dbSortField = QStringLiteral("Orders.Date");
    grid->dbSQL = QStringLiteral("SELECT 1");
    auto *edName = m_form->add<TdbEdit>(QStringLiteral("edName"));
    edName->dbTable = QStringLiteral("Customers");
    edName->dbField = QStringLiteral("Name");
    edName->dbFilter = QStringLiteral("%s%");
    edName->setDbText(QStringLiteral("smith"));
    auto *cbPaid = m_form->add<TdbCheckBox>(QStringLiteral("cbPaid"));
    cbPaid->dbTable = QStringLiteral("Orders");
    cbPaid->dbField = QStringLiteral("Paid");
    cbPaid->setState(cbChecked);
    auto *dtFrom = m_form->add<TdbDateTimePicker>(QStringLiteral("dtFrom"));
    dtFrom->dbTable = QStringLiteral("Orders");
    dtFrom->dbField = QStringLiteral("Date");
    dtFrom->dbFilter = QStringLiteral(">=");
    dtFrom->setShowCheckbox(true);
    dtFrom->setChecked(true);
    dtFrom->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(9, 30), Qt::UTC));

    search::dbExecute(*grid);

    QCOMPARE(titlesOf(*grid), QStringList({"Date", "Customer", "Total", "Paid"}));
    QCOMPARE(rowsOf(*grid), QList<QStringList>({{"5/1/2024", "BLACKSMITH", "120.5", "Yes"},
                                                {"6/1/2024", "SMITH", "200", "Yes"}}));
    QCOMPARE(grid->dbListId, QStringList({"2", "5"}));
    QVERIFY(grid->dbIfUsed);
    QVERIFY(grid->dbSQL.isEmpty());
    // The picker now shows the day it compared, from its first moment.
    QCOMPARE(dtFrom->dateTime(), QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC));
}

void tst_GridSearch::cellTexts_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QList<QStringList>>("rows");

    // Order 4 holds texts that are no dates and a flag that is neither 0 nor 1.
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << false
                             << QList<QStringList>{{"5/1/2024", "2:05 PM", "5/1/2024 2:05:09 PM",
                                                    "Yes", "BLACKSMITH"},
                                                   {"5/2/2024", "", "", "No", "SMITH"},
                                                   {"", "", "", "", "Иванов иван"},
                                                   {"6/1/2024", "", "6/1/2024", "Yes", "SMITH"}};
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << true
                             << QList<QStringList>{{"01.05.2024", "14:05", "01.05.2024 14:05:09",
                                                    "Да", "BLACKSMITH"},
                                                   {"02.05.2024", "", "", "Нет", "SMITH"},
                                                   {"", "", "", "", "Иванов иван"},
                                                   {"01.06.2024", "", "01.06.2024", "Да", "SMITH"}};
}

void tst_GridSearch::cellTexts()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, russian);
    QFETCH(QList<QStringList>, rows);

    m_test->project->locale = locale;
    m_test->project->LangStrings = russian ? TLang::russian() : TLang::english();
    TdbStringGridEx *grid = ordersGrid();
    search::dbExecute(*grid);
    QCOMPARE(rowsOf(*grid), rows);
    QCOMPARE(grid->dbListId, QStringList({"2", "3", "4", "5"}));
}

void tst_GridSearch::nonLatinTexts()
{
    // Stored upper case, shown with one capital; the notes are exempt and shown as stored.
    auto *grid = m_form->add<TdbStringGridEx>(QStringLiteral("grdCustomers"));
    grid->dbSQLConnection = &m_test->project->connection();
    grid->dbGeneralTable = QStringLiteral("Customers");
    grid->dbListFields = QStringLiteral("Customers.Name,Customers.Note");
    grid->dbSortField = QStringLiteral("Customers.id");
    search::dbExecute(*grid);
    QCOMPARE(
        rowsOf(*grid),
        QList<QStringList>({{"SMITH", "ИВАНОВ"}, {"BLACKSMITH", ""}, {"Иванов иван", "ПЕТРОВ"}}));
}

void tst_GridSearch::realValues_data()
{
    QTest::addColumn<QString>("stored");    // an SQL value for Orders.Total
    QTest::addColumn<QStringList>("shown"); // the Total and the calculated Double
    QTest::newRow("whole number") << "70" << QStringList{"70", "140"};
    QTest::newRow("typed with a point") << "61.5" << QStringList{"61.5", "123"};
    QTest::newRow("no exact binary form") << "0.1" << QStringList{"0.1", "0.2"};
    QTest::newRow("negative") << "-3.25" << QStringList{"-3.25", "-6.5"};
    QTest::newRow("huge") << "1e20" << QStringList{"1e+20", "2e+20"};
    QTest::newRow("zero") << "0.0" << QStringList{"0", "0"};
    // A REAL column keeps a text that is no number as the text it is.
    QTest::newRow("text with a comma") << "'12,5'" << QStringList{"12,5", "24"};
    QTest::newRow("NULL") << "NULL" << QStringList{"", ""};
}

void tst_GridSearch::realValues()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, shown);
    m_test->project->connection().execute(
        QStringLiteral("UPDATE Orders SET Total = %1 WHERE id = 5").arg(stored));
    TdbStringGridEx *grid = ordersGrid(QStringLiteral("Orders.Total,Orders.Double"));
    grid->dbFilter = QStringLiteral("Orders.id=5");
    search::dbExecute(*grid);
    QCOMPARE(rowsOf(*grid), QList<QStringList>{shown});
}

// INTEGER and REAL columns, and calculated ones that bring numbers, show their numbers to
// the right, as spreadsheets do; texts, dates and Yes or No stay on the left.
void tst_GridSearch::numbersToTheRight()
{
    TdbStringGridEx *grid = ordersGrid(QStringLiteral(
        "Orders.Date,Orders.Paid,Orders.Total,Orders.Double,Customers.Name,Orders.id_Customers"));
    grid->dbSortField = QStringLiteral("Orders.id");
    search::dbExecute(*grid);
    QCOMPARE(alignmentsOf(*grid), QStringList({"left", "left", "right", "right", "left", "right"}));
    // A REAL column stays a column of numbers with a text among them.
    m_test->project->connection().execute(
        QStringLiteral("UPDATE Orders SET Total = 'unknown' WHERE id = 5"));
    search::dbExecute(*grid);
    QCOMPARE(alignmentsOf(*grid).at(2), QStringLiteral("right"));

    // What the user sees: the number's text stands at the cell's right edge.
    grid->setGeometry(0, 0, 600, 200);
    grid->setColWidth(2, 150);
    grid->setColWidth(4, 150);
    m_form->resize(620, 220);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // Dark text on the plain background, not the highlighted row's.
    grid->clearSelection();
    const QImage shot = grid->viewport()->grab().toImage();
    const auto inkSpan = [&](int col) {
        // Inside the cell's grid lines.
        const QRect cell = grid->visualRect(grid->model()->index(0, col)).adjusted(1, 1, -2, -2);
        int first = -1, last = -1;
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
                if (qGray(shot.pixel(x, y)) < 100) {
                    first = first < 0 ? x : first;
                    last = x;
                }
        return std::pair{first - cell.left(), cell.right() - last};
    };
    const auto [totalLeft, totalRight] = inkSpan(2);
    QVERIFY2(totalRight < totalLeft,
             qPrintable(QStringLiteral("%1 %2").arg(totalLeft).arg(totalRight)));
    const auto [nameLeft, nameRight] = inkSpan(4);
    QVERIFY2(nameLeft < nameRight,
             qPrintable(QStringLiteral("%1 %2").arg(nameLeft).arg(nameRight)));
}

void tst_GridSearch::longTexts()
{
    // Memo texts far longer than the grid's storage blocks, between short ones.
    m_test->project->connection().execute(QStringLiteral(
        "UPDATE Customers SET Note = replace(hex(zeroblob(40000)), '00', 'xy') || 'END' "
        "WHERE id = 7;"
        "UPDATE Customers SET Note = 'short' WHERE id = 8;"
        "UPDATE Customers SET Note = replace(hex(zeroblob(100000)), '00', 'ab') WHERE id = 9;"));
    const QString first = QStringLiteral("xy").repeated(40000) + QStringLiteral("END");
    const QString third = QStringLiteral("ab").repeated(100000);
    auto *grid = m_form->add<TdbStringGridEx>(QStringLiteral("grdCustomers"));
    grid->dbSQLConnection = &m_test->project->connection();
    grid->dbGeneralTable = QStringLiteral("Customers");
    grid->dbListFields = QStringLiteral("Customers.Note,Customers.Name");
    grid->dbSortField = QStringLiteral("Customers.id");
    for (int fill = 0; fill < 2; ++fill) {
        search::dbExecute(*grid);
        QCOMPARE(rowsOf(*grid),
                 QList<QStringList>(
                     {{first, "SMITH"}, {"short", "BLACKSMITH"}, {third, "Иванов иван"}}));
    }
    // A cell that grows past a block of its own, and one that shrinks into its place.
    grid->setCell(0, 2, third + third);
    grid->setCell(0, 1, QStringLiteral("x"));
    QCOMPARE(grid->cell(0, 2), third + third);
    QCOMPARE(grid->cell(0, 1), QStringLiteral("x"));
    QCOMPARE(grid->cell(0, 3), third);
    QCOMPARE(grid->cell(1, 3), QStringLiteral("Иванов иван"));
}

void tst_GridSearch::titles_data()
{
    QTest::addColumn<QString>("listFields");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("fewer names than columns") << "Orders.Date,Orders.Paid,Customers.Name"
                                              << "When" << QStringList{"When", "", ""};
    QTest::newRow("more names than columns") << "Orders.Date,Orders.Paid"
                                             << "When,Paid,Surplus" << QStringList{"When", "Paid"};
    QTest::newRow("no names: the result's field names")
        << "Orders.Date,Customers.Name,Orders.Double"
        << "" << QStringList{"Date", "Name", "Orders.Double"};
}

void tst_GridSearch::titles()
{
    QFETCH(QString, listFields);
    QFETCH(QString, names);
    QFETCH(QStringList, titles);

    TdbStringGridEx *grid = ordersGrid(listFields);
    // Titles of a wider earlier fill must not linger.
    grid->setColCount(6);
    for (int c = 0; c < 6; ++c)
        grid->setCell(c, 0, QStringLiteral("old"));
    grid->dbListFieldsNames = names;
    search::dbExecute(*grid);
    QCOMPARE(titlesOf(*grid), titles);
    QCOMPARE(grid->RowCount(), 5);
}

void tst_GridSearch::filterControlNames_data()
{
    QTest::addColumn<QString>("listControls");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("both") << "edName,cbPaid" << QStringList{"5"};
    QTest::newRow("other case") << "EDNAME,CbPaid" << QStringList{"5"};
    // The blank belongs to the name, which then matches no component.
    QTest::newRow("blank after the comma") << "edName, cbPaid" << QStringList{"3", "5"};
    QTest::newRow("unknown name and a button")
        << "nothing,btnSearch,cbPaid" << QStringList{"2", "5"};
    QTest::newRow("none") << "" << QStringList{"2", "3", "4", "5"};
}

void tst_GridSearch::filterControlNames()
{
    QFETCH(QString, listControls);
    QFETCH(QStringList, ids);

    TdbStringGridEx *grid = ordersGrid();
    grid->dbListControls = listControls;
    auto *edName = m_form->add<TdbEdit>(QStringLiteral("edName"));
    edName->dbTable = QStringLiteral("Customers");
    edName->dbField = QStringLiteral("Name");
    edName->dbFilter = QStringLiteral("=");
    edName->setDbText(QStringLiteral("smith"));
    auto *cbPaid = m_form->add<TdbCheckBox>(QStringLiteral("cbPaid"));
    cbPaid->dbTable = QStringLiteral("Orders");
    cbPaid->dbField = QStringLiteral("Paid");
    cbPaid->setState(cbChecked);
    m_form->add<TdbButton>(QStringLiteral("btnSearch"));

    search::dbExecute(*grid);
    QCOMPARE(grid->dbListId, ids);
}

void tst_GridSearch::notANumber_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");

    QTest::newRow("English") << false << "Error"
                             << "\"12a\" Not a number.";
    QTest::newRow("Russian") << true << "Ошибка"
                             << "\"12a\" Не является числом.";
}

void tst_GridSearch::notANumber()
{
    QFETCH(bool, russian);
    QFETCH(QString, caption);
    QFETCH(QString, text);

    m_test->project->LangStrings = russian ? TLang::russian() : TLang::english();
    TdbStringGridEx *grid = ordersGrid();
    grid->dbListControls = QStringLiteral("edTotal,cbPaid");
    auto *edTotal = m_form->add<TdbEdit>(QStringLiteral("edTotal"));
    edTotal->dbTable = QStringLiteral("Orders");
    edTotal->dbField = QStringLiteral("Total");
    edTotal->dbFilter = QStringLiteral(">");
    edTotal->setDbText(QStringLiteral("12a"));
    auto *cbPaid = m_form->add<TdbCheckBox>(QStringLiteral("cbPaid"));
    cbPaid->dbTable = QStringLiteral("Orders");
    cbPaid->dbField = QStringLiteral("Paid");
    cbPaid->setState(cbChecked);

    search::dbExecute(*grid);

    QCOMPARE(m_test->dialogs.shown.size(), 1);
    const FakeDialogs::Shown &shown = m_test->dialogs.shown.first();
    QCOMPARE(shown.kind, QStringLiteral("message"));
    QCOMPARE(shown.caption, caption);
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.icon, DialogService::Icon::Information);
    QCOMPARE(shown.buttons, DialogService::Buttons::Ok);
    QVERIFY(edTotal->dbText().isEmpty());
    // The search went on with the controls after the edit.
    QCOMPARE(grid->dbListId, QStringList({"2", "5"}));
}

void tst_GridSearch::notANumberSearchesAgain()
{
    // Emptying the edit fires its change event, which (with incremental search) runs the
    // same search again before the first one has finished.
    TdbStringGridEx *grid = ordersGrid();
    grid->dbListControls = QStringLiteral("edTotal");
    auto *edTotal = m_form->add<TdbEdit>(QStringLiteral("edTotal"));
    edTotal->dbTable = QStringLiteral("Orders");
    edTotal->dbField = QStringLiteral("Total");
    edTotal->dbFilter = QStringLiteral(">=");
    search::dbExecute(*grid);
    grid->setRow(3);

    QStringList innerIds;
    int innerSearches = 0;
    connect(edTotal, &QLineEdit::textChanged, this, [&] {
        ++innerSearches;
        search::dbExecute(*grid);
        innerIds = grid->dbListId.toStringList();
    });
    {
        const QSignalBlocker blocker(edTotal);
        edTotal->setDbText(QStringLiteral("many"));
    }
    search::dbExecute(*grid);

    QCOMPARE(innerSearches, 1);
    QCOMPARE(m_test->dialogs.shown.size(), 1);
    QCOMPARE(innerIds, QStringList({"2", "3", "4", "5"}));
    // The outer search filled the grid after the inner one, each row once.
    QCOMPARE(grid->dbListId, QStringList({"2", "3", "4", "5"}));
    QCOMPARE(grid->RowCount(), 5);
    QCOMPARE(grid->cell(4, 4), QStringLiteral("SMITH"));
    QCOMPARE(grid->Row(), 3);
}

void tst_GridSearch::datePickerCutToDay_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("timeKind");
    QTest::addColumn<bool>("parent");
    QTest::addColumn<bool>("cut");

    QTest::newRow("DATE") << "Date" << true << false << false << true;
    QTest::newRow("DATETIME") << "Shipped" << true << false << false << true;
    QTest::newRow("TIME field") << "Time" << true << false << false << false;
    QTest::newRow("unchecked") << "Date" << false << false << false << false;
    QTest::newRow("time picker") << "Date" << true << true << false << false;
    QTest::newRow("grid with a parent record") << "Date" << true << false << true << false;
}

void tst_GridSearch::datePickerCutToDay()
{
    QFETCH(QString, field);
    QFETCH(bool, checked);
    QFETCH(bool, timeKind);
    QFETCH(bool, parent);
    QFETCH(bool, cut);

    TdbStringGridEx *grid = ordersGrid();
    grid->dbListControls = QStringLiteral("dtDay");
    if (parent) {
        grid->dbParentTable = QStringLiteral("Customers");
        grid->dbParentTableId = 7;
    }
    auto *picker = m_form->add<TdbDateTimePicker>(QStringLiteral("dtDay"));
    picker->dbTable = QStringLiteral("Orders");
    picker->dbField = field;
    picker->dbFilter = QStringLiteral("<=");
    picker->setShowCheckbox(true);
    picker->setChecked(checked);
    picker->setKind(timeKind ? dtkTime : dtkDate);
    const QDateTime value(QDate(2024, 5, 1), QTime(13, 45, 10), Qt::UTC);
    picker->setDateTime(value);

    search::dbExecute(*grid);
    QCOMPARE(picker->dateTime(), cut ? QDateTime(value.date(), QTime(0, 0), Qt::UTC) : value);
}

void tst_GridSearch::parentRecord()
{
    TdbStringGridEx *grid = ordersGrid(QStringLiteral("Orders.Date,Orders.Total"));
    grid->dbParentTable = QStringLiteral("Customers");
    grid->dbParentTableId = 7;
    grid->dbFilter = QStringLiteral("Orders.Total>100");
    grid->dbListControls = QStringLiteral("cbPaid");
    auto *cbPaid = m_form->add<TdbCheckBox>(QStringLiteral("cbPaid"));
    cbPaid->dbTable = QStringLiteral("Orders");
    cbPaid->dbField = QStringLiteral("Paid");
    cbPaid->setState(cbUnchecked);

    search::dbExecute(*grid);
    QCOMPARE(rowsOf(*grid), QList<QStringList>({{"6/1/2024", "200"}}));
    QCOMPARE(grid->dbListId, QStringList({"5"}));
}

void tst_GridSearch::nothingFound()
{
    TdbStringGridEx *grid = ordersGrid();
    grid->dbListFieldsNames = QStringLiteral("Date,Time,Shipped,Paid,Customer");
    grid->dbFilter = QStringLiteral("Orders.id>100");
    search::dbExecute(*grid);
    QCOMPARE(titlesOf(*grid), QStringList({"Date", "Time", "Shipped", "Paid", "Customer"}));
    QCOMPARE(grid->RowCount(), 2);
    QCOMPARE(rowsOf(*grid), QList<QStringList>({{"", "", "", "", ""}}));
    QVERIFY(grid->dbListId.isEmpty());
    QCOMPARE(grid->dbItemID(), -1);
    QVERIFY(grid->dbIfUsed);
}

void tst_GridSearch::selectionKept()
{
    TdbStringGridEx *grid = ordersGrid();
    search::dbExecute(*grid);
    grid->setRow(3);
    QCOMPARE(grid->dbItemID(), 4);

    search::dbExecute(*grid);
    QCOMPARE(grid->Row(), 3);
    QCOMPARE(grid->dbItemID(), 4);

    // Fewer rows come back: the last one is selected.
    grid->dbFilter = QStringLiteral("Orders.id<4");
    search::dbExecute(*grid);
    QCOMPARE(grid->Row(), 2);
    QCOMPARE(grid->dbItemID(), 3);
}

void tst_GridSearch::statementErrorLeavesGridCleared()
{
    TdbStringGridEx *grid = ordersGrid();
    grid->dbListFieldsNames = QStringLiteral("Date,Time,Shipped,Paid,Customer");
    search::dbExecute(*grid);
    grid->setRow(2);

    grid->dbSortField = QStringLiteral("Orders.Missing");
    grid->dbSQL = QStringLiteral("SELECT 1");
    QVERIFY_THROWS_EXCEPTION(SqlError, search::dbExecute(*grid));

    QCOMPARE(titlesOf(*grid), QStringList({"Date", "Time", "Shipped", "Paid", "Customer"}));
    QCOMPARE(grid->RowCount(), 2);
    QCOMPARE(rowsOf(*grid), QList<QStringList>({{"", "", "", "", ""}}));
    QVERIFY(grid->dbListId.isEmpty());
    QCOMPARE(grid->dbItemID(), -1);
    QVERIFY(grid->dbSQL.isEmpty());

    // The next search fills the grid as if nothing had happened.
    grid->dbSortField = QStringLiteral("Orders.id");
    search::dbExecute(*grid);
    QCOMPARE(grid->dbListId, QStringList({"2", "3", "4", "5"}));
}

QTEST_MAIN(tst_GridSearch)
#include "tst_gridsearch.moc"
