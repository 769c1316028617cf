// A report that needs more memory than the process may have, run in a process of its own so
// that the test outlives whatever happens to it. The report's pages hold fifty texts of
// 100,000 characters a row; the process may take MEGABYTES more than it holds at the start
// (under AddressSanitizer, which reserves far more address space than any limit, the test
// sets the sanitizer's own bound on one allocation instead). Afterwards a small report runs,
// to show the program goes on. Prints every error the user was shown and the page count of
// the small report; exits 0 when it got to the end.
//
//   memoryworker preview|pdf MEGABYTES

#include "FakeServices.h"
#include "platform/EngineError.h"
#include "platform/WindowsFonts.h"
#include "report/ReportRun.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include <sys/resource.h>

#include <unistd.h>

namespace {

void limitMemory(qint64 megabytes)
{
#if !defined(__SANITIZE_ADDRESS__)
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return;
    const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
    const rlim_t bytes = rlim_t(pages * ::sysconf(_SC_PAGESIZE) + (megabytes << 20));
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_AS, &limit);
#else
    Q_UNUSED(megabytes);
#endif
}

QByteArray wideTemplate()
{
    QString memos;
    for (int i = 0; i < 50; ++i)
        memos += QStringLiteral("<TfrxMemoView Name=\"Memo%1\" Left=\"%2\" Width=\"14\" "
                                "Height=\"18,9\" Text=\"[Report.&#34;text&#34;]\"/>")
                     .arg(i)
                     .arg(i * 14);
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport><Datasets><item "
                          "DataSet=\"frxDBDataset\" DataSetName=\"Report\"/></Datasets>"
                          "<TfrxReportPage Name=\"Page1\"><TfrxMasterData Name=\"MasterData1\" "
                          "Width=\"718\" Height=\"18,9\" DataSet=\"frxDBDataset\" "
                          "DataSetName=\"Report\">%1</TfrxMasterData></TfrxReportPage>"
                          "</TfrxReport>")
        .arg(memos)
        .toUtf8();
}

report::ReportDataSet rows(int count, const QString &text)
{
    std::vector<std::vector<report::ReportValue>> values;
    for (int i = 0; i < count; ++i)
        values.push_back({report::ReportValue::fromText(text)});
    return report::ReportDataSet({QStringLiteral("text")}, std::move(values));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3)
        return 2;
    WindowsFonts::install();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("memory.fr3"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(wideTemplate()) < 0)
            return 2;
    }
    qputenv("TMPDIR", QFile::encodeName(dir.path()));

    FakeDialogs dialogs;
    FakeShell shell;
    report::ReportRequest request;
    request.templatePath = path;
    request.data = rows(400, QString(QStringLiteral("word ")).repeated(20000));
    request.destination =
        args[1] == u"pdf" ? report::ReportDestination::Pdf : report::ReportDestination::Preview;
    request.onPreviewShown = [](QWidget *preview) { preview->close(); };
    QTextStream out(stdout);
    limitMemory(args[2].toLongLong());
    // The boundary of a report button: what reaches it is shown in the error box.
    try {
        report::runReport(std::move(request), dialogs, shell);
    } catch (const EngineError &e) {
        dialogs.errorBox(nullptr, e.message());
    }
    for (const QString &error : dialogs.errors())
        out << "error: " << error << '\n';

    report::ReportRequest next;
    next.templatePath = path;
    next.data = rows(3, QStringLiteral("short"));
    next.destination = report::ReportDestination::Pdf;
    out << "pages of the next report: "
        << report::runReport(std::move(next), dialogs, shell).pageCount << '\n';
    return 0;
}
