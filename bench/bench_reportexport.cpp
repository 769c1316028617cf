// What each office format costs on a long report: the invoice of the tests (ReportSamples.h:
// framed rows of name, quantity, price and date under a header, a picture and a QR code on
// the first page, "Page n of m" at each foot) laid out once, then written as PDF, XLSX,
// ODS, RTF, ODT and HTML. Each format runs in a child process of its own so that its peak
// memory is its own.
//
//   ms        wall-clock milliseconds to write the file (one run)
//   ms/page   the same per page: flat with the page count when the cost is per page
//   MiB       the file's size
//   peak+     the child's peak resident set above what it held with the pages prepared
//
// Usage: bench_reportexport [pages ...]   (default 10 100 1000)

#include "ProcessMemory.h"
#include "ReportSamples.h"
#include "platform/WindowsFonts.h"
#include "report/engine/ReportLayout.h"
#include "report/output/ExportFormats.h"
#include "report/template/TemplateReader.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace report;

namespace {

constexpr int kRowsPerPage = 52; // the invoice's rows on a full A4 page

// One format, one size: prints "ms pages bytes peak-growth-KiB".
int runOne(const QString &suffix, int pages, const QString &path)
{
    const ExportFormat *format = exportFormatForFile(QStringLiteral("x.") + suffix);
    if (!format)
        return 2;
    const ReportTemplate t = readTemplateFile(ReportSamples::invoiceTemplatePath());
    const ReportDataSet data = ReportSamples::invoiceRows(pages * kRowsPerPage);
    PreparedReport prepared;
    ReportLayout(t, data, FormatSettings::english()).run(prepared);
    const long before = statusKiB("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    format->write(prepared, path);
    const double ms = clock.nsecsElapsed() / 1e6;
    std::printf("%.1f %d %lld %ld\n", ms, int(prepared.pages.size()), QFileInfo(path).size(),
                statusKiB("VmHWM:") - before);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    WindowsFonts::install();
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--one"))
        return runOne(args.value(1), args.value(2).toInt(), args.value(3));

    QList<int> sizes;
    for (const QString &a : args)
        sizes.append(a.toInt());
    if (sizes.isEmpty())
        sizes = {10, 100, 1000};
    QTemporaryDir dir;
    std::printf("%6s %6s %10s %9s %8s %8s\n", "format", "pages", "ms", "ms/page", "MiB",
                "peak+MiB");
    for (const ExportFormat &f : exportFormats()) {
        for (const int pages : sizes) {
            QProcess child;
            child.start(app.applicationFilePath(),
                        {QStringLiteral("--one"), QLatin1String(f.suffix), QString::number(pages),
                         dir.filePath(QStringLiteral("bench.") + QLatin1String(f.suffix))});
            child.waitForFinished(-1);
            const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
            if (child.exitCode() != 0 || out.size() != 4) {
                std::printf("%6s %6d failed: %s\n", f.suffix, pages,
                            child.readAllStandardError().constData());
                continue;
            }
            const double ms = out[0].toDouble();
            const int made = out[1].toInt();
            std::printf("%6s %6d %10.1f %9.3f %8.2f %8.1f\n", f.suffix, made, ms,
                        ms / std::max(1, made), out[2].toLongLong() / 1048576.0,
                        out[3].toLong() / 1024.0);
            std::fflush(stdout);
        }
    }
    return 0;
}
