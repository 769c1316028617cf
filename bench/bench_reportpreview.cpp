// Whether the preview gives back what it takes: the invoice of the tests (ReportSamples.h)
// run into the preview as a report button runs it (runReport: the template read, the rows
// laid out while the window is up), paged and closed, over and over, as a user running the
// same report all day does. Memory is printed as the cycles go:
//
//   RSS       the process's resident set
//   heap      bytes handed out by the allocator (mapped blocks too) and not given back
//             (mallinfo2): unlike the resident set, it leaves out pages the allocator
//             keeps for later
//
// Both are read with the window closed and the run's pages gone.
//   ms/cycle  wall-clock milliseconds per cycle since the line before
//
// Flat columns after the first cycles mean nothing is kept per preview. The program puts
// its icon cache in front of the style (CachedIconStyle); --bare-style leaves it out, to
// show what each window would otherwise leave in Qt's pixmap cache.
//
// Usage: bench_reportpreview [--bare-style] [cycles [pages]]   (default 1000 3)

#include "FakeServices.h"
#include "ProcessMemory.h"
#include "ReportSamples.h"
#include "controls/CachedIconStyle.h"
#include "platform/WindowsFonts.h"
#include "report/ReportRun.h"
#include "report/preview/ReportPreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <malloc.h>

#include <cstdio>

using namespace report;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    WindowsFonts::install();
    QStringList args = app.arguments().mid(1);
    if (!args.removeAll(QStringLiteral("--bare-style")))
        CachedIconStyle::install(); // as the program does
    const int cycles = args.size() > 0 ? args[0].toInt() : 1000;
    const int pages = args.size() > 1 ? args[1].toInt() : 3;
    const ReportDataSet data = ReportSamples::invoiceRows(pages * 52);
    FakeDialogs dialogs;
    FakeShell shell;

    std::printf("%7s %9s %9s %9s\n", "cycle", "RSS MiB", "heap MiB", "ms/cycle");
    QElapsedTimer clock;
    clock.start();
    int lastPrinted = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        ReportRequest request;
        request.templatePath = ReportSamples::invoiceTemplatePath();
        request.data = data;
        // Once the pages are there: the next page, then the window closes.
        request.onPreviewShown = [](QWidget *window) {
            auto *preview = qobject_cast<ReportPreview *>(window);
            preview->setPage(1);
            QTimer::singleShot(0, preview, &ReportPreview::reject);
        };
        runReport(std::move(request), dialogs, shell);
        if (cycle == 1 || cycle == 10 || cycle % 100 == 0 || cycle == cycles) {
            const struct mallinfo2 heap = mallinfo2();
            std::printf("%7d %9.1f %9.1f %9.2f\n", cycle, statusKiB("VmRSS:") / 1024.0,
                        (heap.uordblks + heap.hblkhd) / 1048576.0,
                        clock.nsecsElapsed() / 1e6 / std::max(1, cycle - lastPrinted));
            std::fflush(stdout);
            clock.restart();
            lastPrinted = cycle;
        }
    }
    return 0;
}
