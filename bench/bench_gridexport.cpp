// What the grid export button costs: a result grid of 10 columns written as a new .xlsx
// workbook (the export itself, from the grid's model to the safely written file), against
// the floor of writing the same cells as CSV text with one buffered write.
//
//   csv       every cell quoted, as UTF-8, into one buffer, then one write of the file
//   xlsx      WriteGridWorkbook: the cells row by row into the constant-memory workbook
//             (numbers and dates as such), its formats, the safe write; with and without
//             texts that begin with "=" (which add the text formats' marking to the
//             finished file)
//
// Times are wall-clock nanoseconds per cell of one run; memory is the growth of the
// process's peak resident set (VmHWM, reset before each export) over its size before.
//
// Usage: bench_gridexport [rows ...]   (default 10000 100000)

#include "ProcessMemory.h"
#include "actions/GridWorkbook.h"
#include "controls/GridModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Cols = 10;

// Texts like a search brings: a date, names (some Cyrillic), a city, numbers, a flag, a
// note; one row in a hundred has a note that begins with "=" when `formulaLike` is set.
std::array<QString, Cols> record(int r, bool formulaLike)
{
    return {QStringLiteral("%1.05.2024").arg(r % 28 + 1, 2, 10, QLatin1Char('0')),
            QStringLiteral("Customer %1").arg(r % 5000),
            QStringLiteral("Покупатель %1").arg(r % 777),
            QStringLiteral("City %1").arg(r % 97),
            QString::number(r * 7 % 100000),
            QString::number((r % 1000) * 1.25, 'g', 10),
            QString::number(r),
            r % 2 ? QStringLiteral("Yes") : QStringLiteral("No"),
            QStringLiteral("Order %1 of the week").arg(r % 53),
            formulaLike && r % 100 == 0 ? QStringLiteral("=%1+1").arg(r)
                                        : QStringLiteral("note %1").arg(r % 11)};
}

void fill(GridModel &model, int rows, bool formulaLike)
{
    model.setColCount(Cols);
    for (int c = 0; c < Cols; ++c)
        model.setTitle(c, QStringLiteral("Column %1").arg(c + 1));
    model.beginRows();
    for (int r = 0; r < rows; ++r) {
        const std::array<QString, Cols> cells = record(r, formulaLike);
        model.appendRow(cells);
    }
    model.commitRows();
}

// The floor: every cell in double quotes (quotes inside doubled), one buffer, one write.
void writeCsv(const GridModel &model, qsizetype rows, const QString &path)
{
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    QByteArray out;
    qsizetype used = 0;
    const auto put = [&](QStringView text) {
        const qsizetype room = 2 * utf8.requiredSpace(text.size()) + 3;
        if (out.size() - used < room)
            out.resize(std::max(out.size() * 2, used + room));
        char *p = out.data() + used;
        *p++ = '"';
        if (text.contains(u'"')) {
            for (const QChar ch : text) {
                if (ch == u'"')
                    *p++ = '"';
                p = utf8.appendToBuffer(p, QStringView(&ch, 1));
            }
        } else {
            p = utf8.appendToBuffer(p, text);
        }
        *p++ = '"';
        used = p - out.data();
    };
    const auto separator = [&](char c) {
        if (out.size() == used)
            out.resize(std::max<qsizetype>(out.size() * 2, 1024));
        out[used++] = c;
    };
    for (int c = 0; c < model.colCount(); ++c) {
        put(model.title(c));
        separator(c + 1 < model.colCount() ? ',' : '\n');
    }
    for (qsizetype r = 0; r < rows; ++r)
        for (int c = 0; c < model.colCount(); ++c) {
            put(model.cellView(c, r));
            separator(c + 1 < model.colCount() ? ',' : '\n');
        }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out.constData(), used) != used) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(EXIT_FAILURE);
    }
}

// The peak resident set starts again from the present one, and memory freed earlier (the
// last grid) goes back to the system first, so that it cannot hide what an export takes.
void resetPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Run
{
    double nsPerCell = 0;
    long peakGrowthKiB = 0;
    qint64 bytes = 0;
};

template <typename Write> Run measure(qsizetype cells, const QString &path, Write &&write)
{
    QFile::remove(path);
    resetPeak();
    const long before = statusKiB("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    write();
    const qint64 ns = timer.nsecsElapsed();
    Run run;
    run.nsPerCell = double(ns) / double(cells);
    run.peakGrowthKiB = statusKiB("VmHWM:") - before;
    run.bytes = QFileInfo(path).size();
    if (run.bytes <= 0) {
        std::fprintf(stderr, "%s was not written\n", qPrintable(path));
        std::exit(EXIT_FAILURE);
    }
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {10'000, 100'000};

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return EXIT_FAILURE;
    }
    const std::vector<int> widths(Cols, 64);
    // The dates are in the Russian short format: read as dates, as the numbers are read as
    // numbers, the way an office in Russia exports them.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    std::printf("%d columns; ns per cell, peak memory growth, file size\n", Cols);
    std::printf("%8s  %-22s %9s %9s %11s %10s\n", "rows", "writer", "ns/cell", "x csv", "peak KiB",
                "file KiB");
    for (const int rows : sizes) {
        const qsizetype cells = qsizetype(rows + 1) * Cols;
        Run csv, xlsx;
        for (const bool formulaLike : {false, true}) {
            GridModel model;
            fill(model, rows, formulaLike);
            const QString csvPath = folder.filePath(QStringLiteral("grid.csv"));
            const QString xlsxPath = folder.filePath(QStringLiteral("grid.xlsx"));
            if (!formulaLike)
                csv = measure(cells, csvPath, [&] { writeCsv(model, rows, csvPath); });
            const auto exportGrid = [&] {
                WriteGridWorkbook(model, rows, widths, russian, xlsxPath, TLang::english(),
                                  OfficeTexts::english());
            };
            xlsx = measure(cells, xlsxPath, exportGrid);
            if (!formulaLike)
                std::printf("%8d  %-22s %9.1f %9s %11ld %10lld\n", rows, "csv (floor)",
                            csv.nsPerCell, "1.0", csv.peakGrowthKiB, csv.bytes / 1024);
            std::printf("%8d  %-22s %9.1f %9.1f %11ld %10lld\n", rows,
                        formulaLike ? "xlsx, 1% \"=\" texts" : "xlsx", xlsx.nsPerCell,
                        xlsx.nsPerCell / csv.nsPerCell, xlsx.peakGrowthKiB, xlsx.bytes / 1024);
        }
    }
    return EXIT_SUCCESS;
}
