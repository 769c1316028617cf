// What a search costs per row, against the floor of stepping the same statement through
// SQLite and reading every column as text; and the memory a grid of a million searched
// rows holds against the bytes of its cell texts.
//
//   (a) sqlite3 alone: prepare, step, sqlite3_column_text of every column
//   (b) dbExecute: the statement built from the grid, run, every cell formatted, the grid
//       filled (titles, rows, ids, selection)
//   (c) a keystroke of an incremental search: dbExecute with a "%s%" edit as filter
//   (d) from the search's start to its rows drawn: (b) and the grid's first paint after it
//   (e) from the search's start to its first screenful drawn, while the fill goes on
//   (f) (b) on a plain table of five columns, against its own floor: the same statement
//       stepped, each value read as SQLite holds it (text, integer or real)
//
// The grid is on a form on screen, so (b), (c) and (d) are fills in steps, as the user
// gets them: the first rows shown at once, the window repainted between steps.
//
// Times are the best of several runs, in processor time of the benchmark's thread.
//
// Usage: bench_search [rows ...]   (default 10000 100000 1000000)

#include "ProcessMemory.h"
#include "RawSqlite.h"
#include "controls/GridModel.h"
#include "controls/TdbEdit.h"
#include "controls/TdbStringGridEx.h"
#include "platform/DialogService.h"
#include "platform/FormBase.h"
#include "platform/SqlConnection.h"
#include "project/Project.h"
#include "search/GridSearch.h"
#include "search/SearchQuery.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <time.h>

namespace {

class NoDialogs : public DialogService
{
public:
    Answer messageBox(QWidget *, const QString &, const QString &, Icon, Buttons) override
    {
        return Answer::Ok;
    }
    void errorBox(QWidget *, const QString &) override {}
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &,
                         const QString &) override
    {
        return {};
    }
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return {}; }
};

class NoShell : public ShellService
{
public:
    bool openUrl(const QString &) override { return false; }
    void setClipboardText(const QString &) override {}
    QString clipboardText() const override { return {}; }
};

class BenchForm : public QWidget, public FormBase
{
public:
    QWidget *widget() override { return this; }
};

const char *const kTables = "[Cities]\r\nisdictionary=1\r\n_Name=TEXT\r\n"
                            "[Orders]\r\n_Name=TEXT\r\n_Date=DATE\r\n_Paid=BOOLEAN\r\n"
                            "_Amount=REAL\r\n>id_Cities=\r\n"
                            "[Goods]\r\n_Name=TEXT\r\n_Maker=TEXT\r\n_Code=TEXT\r\n"
                            "_Stock=INTEGER\r\n_Price=REAL\r\n";
const QString kListFields =
    QStringLiteral("Orders.Name,Orders.Date,Orders.Paid,Orders.Amount,Cities.Name");

void generate(SqlConnection &connection, int rows)
{
    RawSqlite db(connection.path());
    db.exec("DROP TABLE IF EXISTS Orders; DROP TABLE IF EXISTS Cities;"
            "CREATE TABLE Cities(id INTEGER PRIMARY KEY, Name TEXT);"
            "CREATE TABLE Orders(id INTEGER PRIMARY KEY, Name TEXT, Date TEXT,"
            " Paid INTEGER, Amount REAL, id_Cities INTEGER);"
            "BEGIN;");
    sqlite3_stmt *city = nullptr;
    sqlite3_prepare_v2(db.get(), "INSERT INTO Cities VALUES (?, ?)", -1, &city, nullptr);
    for (int i = 1; i <= 1000; ++i) {
        const QByteArray name = "CITY " + QByteArray::number(i);
        sqlite3_bind_int(city, 1, i);
        sqlite3_bind_text(city, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_step(city);
        sqlite3_reset(city);
    }
    sqlite3_finalize(city);
    sqlite3_stmt *order = nullptr;
    sqlite3_prepare_v2(db.get(), "INSERT INTO Orders VALUES (?, ?, ?, ?, ?, ?)", -1, &order,
                       nullptr);
    const QDate first(2021, 1, 1);
    for (int r = 1; r <= rows; ++r) {
        const QByteArray name = "CUSTOMER " + QByteArray::number(r % 50000);
        const QByteArray date =
            first.addDays(r % 1200).toString(QStringLiteral("yyyy-MM-dd")).toLatin1() +
            " 00:00:00.000";
        sqlite3_bind_int(order, 1, r);
        sqlite3_bind_text(order, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(order, 3, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(order, 4, r % 2);
        sqlite3_bind_double(order, 5, (r * 37 % 100000) / 4.0);
        sqlite3_bind_int(order, 6, r % 1000 + 1);
        sqlite3_step(order);
        sqlite3_reset(order);
    }
    sqlite3_finalize(order);
    db.exec("COMMIT;");
}

// A plain table: five columns of one table, no link, no date or Boolean to format.
void generatePlain(SqlConnection &connection, int rows)
{
    RawSqlite db(connection.path());
    db.exec("DROP TABLE IF EXISTS Goods;"
            "CREATE TABLE Goods(id INTEGER PRIMARY KEY, Name TEXT, Maker TEXT, Code TEXT,"
            " Stock INTEGER, Price REAL);"
            "BEGIN;");
    sqlite3_stmt *goods = nullptr;
    sqlite3_prepare_v2(db.get(), "INSERT INTO Goods VALUES (?, ?, ?, ?, ?, ?)", -1, &goods,
                       nullptr);
    for (int r = 1; r <= rows; ++r) {
        const QByteArray name = "Article " + QByteArray::number(r % 70000);
        const QByteArray maker = "Maker " + QByteArray::number(r % 300);
        const QByteArray code = "A-" + QByteArray::number(100000 + r);
        sqlite3_bind_int(goods, 1, r);
        sqlite3_bind_text(goods, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(goods, 3, maker.constData(), int(maker.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(goods, 4, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(goods, 5, r * 13 % 1000);
        sqlite3_bind_double(goods, 6, (r * 37 % 100000) / 4.0);
        sqlite3_step(goods);
        sqlite3_reset(goods);
    }
    sqlite3_finalize(goods);
    db.exec("COMMIT;");
}

// The floor: the same statement stepped, every column read as text.
qint64 bareSqlite(RawSqlite &db, const QString &sql, qint64 *rows)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db.get(), text.constData(), int(text.size()), &stmt, nullptr);
    const int cols = sqlite3_column_count(stmt);
    qint64 count = 0;
    qint64 bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c) {
            if (sqlite3_column_text(stmt, c))
                bytes += sqlite3_column_bytes(stmt, c);
        }
        ++count;
    }
    sqlite3_finalize(stmt);
    *rows = count;
    return bytes;
}

// The floor of a plain table: the same statement stepped, every column read as what SQLite
// holds it as (text as its bytes, numbers as numbers), which is the least a fill can do.
qint64 bareSqliteTyped(RawSqlite &db, const QString &sql, qint64 *rows)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db.get(), text.constData(), int(text.size()), &stmt, nullptr);
    const int cols = sqlite3_column_count(stmt);
    qint64 count = 0;
    qint64 sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                sum += sqlite3_column_int64(stmt, c);
                break;
            case SQLITE_FLOAT:
                sum += qint64(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_NULL:
                break;
            default:
                if (sqlite3_column_text(stmt, c))
                    sum += sqlite3_column_bytes(stmt, c);
            }
        }
        ++count;
    }
    sqlite3_finalize(stmt);
    *rows = count;
    return sum;
}

// Milliseconds of this thread's processor time: the machine's other work does not count.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Watches a grid's viewport for the first paint that shows rows, from start() on.
class FirstRowsPainted : public QObject
{
public:
    explicit FirstRowsPainted(TdbStringGridEx &grid) : m_grid(grid)
    {
        grid.viewport()->installEventFilter(this);
    }
    void start()
    {
        m_start = threadMilliseconds();
        m_at = -1;
    }
    double at() const { return m_at; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_at < 0 && m_grid.gridModel()->rowCount() > 1)
            m_at = threadMilliseconds() - m_start;
        return QObject::eventFilter(watched, event);
    }

private:
    TdbStringGridEx &m_grid;
    double m_start = 0;
    double m_at = -1;
};

double bestOf(int runs, const std::function<void()> &work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const double start = threadMilliseconds();
        work();
        best = std::min(best, threadMilliseconds() - start);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QByteArray(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes = {10'000, 100'000, 1'000'000};

    QTemporaryDir dir;
    QFile tables(dir.filePath(QStringLiteral("tables.ini")));
    if (!tables.open(QIODevice::WriteOnly) || tables.write(kTables) < 0)
        return EXIT_FAILURE;
    tables.close();

    NoDialogs dialogs;
    NoShell shell;
    Project project(dir.path(), dialogs, shell);
    project.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    project.schema().LoadSchemaLists(project.filePath(QStringLiteral("tables.ini")));
    project.connection().open(project.filePath(QStringLiteral("bench.db")));

    std::printf("%10s %12s %12s %12s %8s %14s\n", "rows", "(a) ns/row", "(b) ns/row", "(c) ns/row",
                "(b)/(a)", "(c) rows found");
    for (const int rows : sizes) {
        generate(project.connection(), rows);
        RawSqlite floor(project.connection().path());

        BenchForm form;
        form.setProject(&project);
        auto *grid = new TdbStringGridEx(&form);
        grid->setObjectName(QStringLiteral("grdOrders"));
        form.addComponent(grid);
        grid->dbSQLConnection = &project.connection();
        grid->dbGeneralTable = QStringLiteral("Orders");
        grid->dbListFields = kListFields;
        grid->dbListFieldsNames = QStringLiteral("Customer,Date,Paid,Amount,City");
        auto *edit = new TdbEdit(&form);
        edit->setObjectName(QStringLiteral("edName"));
        form.addComponent(edit);
        edit->dbTable = QStringLiteral("Orders");
        edit->dbField = QStringLiteral("Name");
        edit->dbFilter = QStringLiteral("%s%");
        form.resize(900, 600);
        grid->resize(880, 580);
        form.show();
        QApplication::processEvents();

        SearchInputs inputs;
        inputs.generalTable = grid->dbGeneralTable;
        inputs.listFields = grid->dbListFields;
        const QString sql = BuildSearchStatement(inputs, project.schema(), project.locale,
                                                 project.connection().dialect());

        // Memory of one fill, before the timed ones: the high-water mark only ever grows.
        const long rssBefore = statusKiB("VmRSS:");
        const long hwmBefore = statusKiB("VmHWM:");
        search::dbExecute(*grid);
        QApplication::processEvents();
        const long hwmAfter = statusKiB("VmHWM:");
        const long rssAfter = statusKiB("VmRSS:");
        if (grid->RowCount() != rows + 1 || grid->dbListId.size() != rows) {
            std::fprintf(stderr, "the grid holds %d rows\n", grid->RowCount() - 1);
            return EXIT_FAILURE;
        }

        // (a) and (b) take turns, so that a slower spell of the machine hits both alike.
        const int runs = rows >= 1'000'000 ? 4 : rows >= 100'000 ? 8 : 16;
        double a = 1e300, b = 1e300;
        for (int run = 0; run < runs; ++run) {
            qint64 found = 0;
            a = std::min(a, bestOf(1, [&] { bareSqlite(floor, sql, &found); }));
            if (found != rows) {
                std::fprintf(stderr, "the statement found %lld rows\n", found);
                return EXIT_FAILURE;
            }
            b = std::min(b, bestOf(1, [&] { search::dbExecute(*grid); }));
        }
        QApplication::processEvents();

        qint64 cellBytes = 0;
        const GridModel *model = grid->gridModel();
        for (qsizetype r = 0; r < model->dataRowCount(); ++r)
            for (int c = 0; c < model->colCount(); ++c)
                cellBytes += model->cellView(c, r).size() * qsizetype(sizeof(char16_t));
        // What the model holds for them, before the filtered search below replaces them.
        const qsizetype held = model->textCapacity();
        // Integers, eight bytes each.
        const qint64 idBytes = grid->dbListId.size() * qint64(sizeof(qint64));

        const double drawn = bestOf(runs, [&] {
            search::dbExecute(*grid);
            grid->viewport()->repaint();
        });

        FirstRowsPainted firstPaint(*grid);
        int steps = 0;
        const QMetaObject::Connection counting = QObject::connect(
            grid->gridModel(), &QAbstractItemModel::rowsInserted, [&steps] { ++steps; });
        double firstScreen = 1e300;
        for (int run = 0; run < runs; ++run) {
            steps = 0;
            firstPaint.start();
            search::dbExecute(*grid);
            // A fill done before its first step shows its rows at its end.
            QApplication::processEvents();
            firstScreen = std::min(firstScreen, firstPaint.at());
        }
        QObject::disconnect(counting);

        grid->dbListControls = QStringLiteral("edName");
        edit->setText(QStringLiteral("99"));
        const double c = bestOf(runs, [&] { search::dbExecute(*grid); });
        const qsizetype matched = grid->dbListId.size();
        grid->dbListControls.clear();

        std::printf("%10d %12.0f %12.0f %12.0f %8.2f %14lld\n", rows, a * 1e6 / rows,
                    b * 1e6 / rows, c * 1e6 / rows, b / a, qint64(matched));
        std::printf("%10s (a) %.1f ms  (b) %.1f ms  (c) %.1f ms  (d) %.1f ms, %.2f x (a)  "
                    "(e) %.1f ms, steps after the first: %d\n",
                    "", a, b, c, drawn, drawn / a, firstScreen, steps);
        std::printf("%10s memory: cell texts %.1f MiB as UTF-16 (%.1f MiB held), ids %.1f MiB; "
                    "VmRSS %ld -> %ld KiB, VmHWM %ld -> %ld KiB; "
                    "growth to the peak %.2f x cell text bytes\n",
                    "", cellBytes / 1048576.0, held / 1048576.0, idBytes / 1048576.0, rssBefore,
                    rssAfter, hwmBefore, hwmAfter,
                    double(hwmAfter - std::max(rssBefore, 0L)) * 1024.0 / double(cellBytes));

        // (f) a plain table of five columns, no link, against its own floor: the same
        // statement stepped with every value read as SQLite holds it. The two take turns.
        generatePlain(project.connection(), rows);
        grid->hide();
        auto *plain = new TdbStringGridEx(&form);
        plain->setObjectName(QStringLiteral("grdGoods"));
        form.addComponent(plain);
        plain->dbSQLConnection = &project.connection();
        plain->dbGeneralTable = QStringLiteral("Goods");
        plain->dbListFields =
            QStringLiteral("Goods.Name,Goods.Maker,Goods.Code,Goods.Stock,Goods.Price");
        plain->resize(880, 580);
        plain->show();
        QApplication::processEvents();
        SearchInputs plainInputs;
        plainInputs.generalTable = plain->dbGeneralTable;
        plainInputs.listFields = plain->dbListFields;
        const QString plainSql = BuildSearchStatement(plainInputs, project.schema(), project.locale,
                                                      project.connection().dialect());
        search::dbExecute(*plain);
        QApplication::processEvents();
        if (plain->RowCount() != rows + 1) {
            std::fprintf(stderr, "the plain grid holds %d rows\n", plain->RowCount() - 1);
            return EXIT_FAILURE;
        }
        std::vector<double> plainFloor, plainFill;
        for (int run = 0; run < runs; ++run) {
            qint64 found = 0;
            plainFloor.push_back(bestOf(1, [&] { bareSqliteTyped(floor, plainSql, &found); }));
            plainFill.push_back(bestOf(1, [&] { search::dbExecute(*plain); }));
        }
        QApplication::processEvents();
        std::sort(plainFloor.begin(), plainFloor.end());
        std::sort(plainFill.begin(), plainFill.end());
        const auto middle = [](const std::vector<double> &ms) {
            const size_t n = ms.size();
            return n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
        };
        std::printf("%10s (f) plain table: floor %.1f ms (median %.1f), fill %.1f ms (median "
                    "%.1f); fill / floor %.2f x (medians %.2f x)\n",
                    "", plainFloor.front(), middle(plainFloor), plainFill.front(),
                    middle(plainFill), plainFill.front() / plainFloor.front(),
                    middle(plainFill) / middle(plainFloor));
    }
    return EXIT_SUCCESS;
}
