// How long a result grid takes to take in a million records, and how much memory they cost:
// first the bare model, then a whole grid (model, view and the record ids) as a search fills
// it. Peak memory is the process's high-water mark (VmHWM), which only ever grows, so the
// grid's figure includes the model's run before it.

#include "ProcessMemory.h"
#include "controls/GridFill.h"
#include "controls/GridModel.h"
#include "controls/TdbStringGridEx.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Rows = 1'000'000;
constexpr int Cols = 5;

void report(const char *what)
{
    std::printf("  %-28s VmRSS %8ld KiB   VmHWM %8ld KiB\n", what, statusKiB("VmRSS:"),
                statusKiB("VmHWM:"));
}

// Short texts like a search brings: a date, a name, a city, a number, a flag.
std::array<QString, Cols> record(int r)
{
    return {QStringLiteral("2024-05-%1").arg(r % 28 + 1, 2, 10, QLatin1Char('0')),
            QStringLiteral("Customer %1").arg(r % 5000), QStringLiteral("City %1").arg(r % 97),
            QString::number(r * 7 % 100000), r % 2 ? QStringLiteral("Yes") : QStringLiteral("No")};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::printf("%d rows x %d columns\n", Rows, Cols);
    {
        std::printf("model\n");
        report("before");
        GridModel model;
        model.setColCount(Cols);
        QElapsedTimer timer;
        timer.start();
        model.beginRows();
        for (int r = 0; r < Rows; ++r) {
            const std::array<QString, Cols> cells = record(r);
            model.appendRow(cells);
        }
        model.commitRows();
        std::printf("  fill: %lld ms\n", timer.elapsed());
        report("after");
        if (model.rowCount() != Rows || model.cell(1, Rows - 1) != record(Rows - 1)[1]) {
            std::fprintf(stderr, "model holds the wrong rows\n");
            return EXIT_FAILURE;
        }
    }
    report("model freed");

    {
        std::printf("grid with ids\n");
        TdbStringGridEx grid;
        grid.resize(800, 600);
        grid.show();
        QElapsedTimer timer;
        timer.start();
        GridFill filling(grid);
        grid.setColCount(Cols);
        for (int r = 0; r < Rows; ++r) {
            const std::array<QString, Cols> cells = record(r);
            filling.appendRow(cells, QString::number(r + 1));
        }
        filling.end();
        std::printf("  fill: %lld ms\n", timer.elapsed());
        report("after");

        timer.restart();
        GridFill refilling(grid);
        for (int r = 0; r < Rows; ++r) {
            const std::array<QString, Cols> cells = record(r + 1);
            refilling.appendRow(cells, QString::number(r + 2));
        }
        refilling.end();
        std::printf("  refill: %lld ms\n", timer.elapsed());
        report("after refill");

        timer.restart();
        grid.setDbItemID(Rows);
        std::printf("  dbItemID := last id: %lld ms (row %d)\n", timer.elapsed(), grid.Row());
        if (grid.RowCount() != Rows + 1 || grid.dbItemID() != Rows) {
            std::fprintf(stderr, "grid holds the wrong rows\n");
            return EXIT_FAILURE;
        }

        // A click on a title: by the numbers, the names (text), the dates, then reversed.
        const struct
        {
            int col;
            Qt::SortOrder order;
            const char *what;
        } sorts[] = {{3, Qt::AscendingOrder, "numbers"},
                     {1, Qt::AscendingOrder, "text"},
                     {0, Qt::AscendingOrder, "dates (as text here)"},
                     {3, Qt::DescendingOrder, "numbers reversed"}};
        for (const auto &sort : sorts) {
            timer.restart();
            grid.sortByColumn(sort.col, sort.order);
            std::printf("  sort by %s: %lld ms\n", sort.what, timer.elapsed());
        }
        report("after sorts");
        if (grid.dbItemID() != Rows || grid.dbListId.size() != Rows) {
            std::fprintf(stderr, "the sort lost the highlighted record\n");
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}
