// Whether the preview gives back what it takes: the invoice of the tests (ReportSamples.h)
// laid out into the preview window, shown, paged through and closed, over and over, as a
// user running the same report all day does. Memory is printed as the cycles go:
//
//   RSS       the process's resident set
//   heap      bytes handed out by the allocator and not given back (mallinfo2): unlike
//             the resident set, it leaves out pages the allocator keeps for later
//   ms/cycle  wall-clock milliseconds per cycle since the line before
//
// Flat columns after the first cycles mean nothing is kept per preview.
//
// Usage: bench_reportpreview [cycles [pages]]   (default 1000 3)

#include "FakeServices.h"
#include "ProcessMemory.h"
#include "ReportSamples.h"
#include "controls/CachedIconStyle.h"
#include "platform/WindowsFonts.h"
#include "report/engine/ReportLayout.h"
#include "report/preview/ReportPreview.h"
#include "report/template/TemplateReader.h"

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
    CachedIconStyle::install(); // as the program does
    const QStringList args = app.arguments().mid(1);
    const int cycles = args.size() > 0 ? args[0].toInt() : 1000;
    const int pages = args.size() > 1 ? args[1].toInt() : 3;
    const ReportTemplate t = readTemplateFile(ReportSamples::invoiceTemplatePath());
    const ReportDataSet data = ReportSamples::invoiceRows(pages * 52);
    FakeDialogs dialogs;

    std::printf("%7s %9s %9s %9s\n", "cycle", "RSS MiB", "heap MiB", "ms/cycle");
    QElapsedTimer clock;
    clock.start();
    int lastPrinted = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        PreparedReport prepared;
        ReportPreview preview(prepared, dialogs, PreviewTexts::english());
        preview.setPreparation([&](LayoutObserver &observer) {
            ReportLayout(t, data, FormatSettings::english()).run(prepared, &observer);
        });
        // Once the pages are there: the next page, then the window closes.
        QTimer step;
        step.setInterval(1);
        QObject::connect(&step, &QTimer::timeout, &preview, [&] {
            if (preview.isPreparing() || !preview.isVisible())
                return;
            if (preview.currentPage() == 0 && preview.pageCount() > 1) {
                preview.setPage(1);
                return;
            }
            step.stop();
            preview.reject();
        });
        step.start();
        preview.exec();
        const bool print = cycle == 1 || cycle == 10 || cycle % 100 == 0 || cycle == cycles;
        if (print) {
            const struct mallinfo2 heap = mallinfo2();
            std::printf("%7d %9.1f %9.1f %9.2f\n", cycle, statusKiB("VmRSS:") / 1024.0,
                        heap.uordblks / 1048576.0,
                        clock.nsecsElapsed() / 1e6 / std::max(1, cycle - lastPrinted));
            std::fflush(stdout);
            clock.restart();
            lastPrinted = cycle;
        }
    }
    return 0;
}
