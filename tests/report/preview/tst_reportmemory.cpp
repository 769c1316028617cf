#include <QProcess>
#include <QtTest>

// A report that needs more memory than there is ends with an error the user sees, and the
// program goes on: the next report still runs. Each case runs in a worker process of its own
// under a memory limit.
class tst_ReportMemory : public QObject
{
    Q_OBJECT

private slots:
    void runningOutOfMemoryIsAnError_data();
    void runningOutOfMemoryIsAnError();
};

void tst_ReportMemory::runningOutOfMemoryIsAnError_data()
{
    QTest::addColumn<QString>("destination");
    // The preview lays the report out inside its own event loop, which no exception may
    // cross: a failed allocation ended the program there.
    QTest::newRow("preview") << "preview";
    QTest::newRow("pdf") << "pdf";
}

void tst_ReportMemory::runningOutOfMemoryIsAnError()
{
    QFETCH(QString, destination);
    QProcess worker;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer reserves more address space than any limit leaves: its own bound on one
    // allocation stands in, and a refused one is handed back as a failure, not reported.
    environment.insert(
        QStringLiteral("ASAN_OPTIONS"),
        environment.value(QStringLiteral("ASAN_OPTIONS")) +
            QStringLiteral(":allocator_may_return_null=1:max_allocation_size_mb=64"));
#endif
    worker.setProcessEnvironment(environment);
    worker.start(QStringLiteral(VANTREL_MEMORYWORKER), {destination, QStringLiteral("300")});
    QVERIFY2(worker.waitForStarted(), qPrintable(worker.errorString()));
    if (!worker.waitForFinished(240000)) {
        worker.kill();
        worker.waitForFinished();
        QFAIL("the worker did not finish");
    }
    const QString out = QString::fromUtf8(worker.readAllStandardOutput());
    const QString err = QString::fromUtf8(worker.readAllStandardError());
    QVERIFY2(worker.exitStatus() == QProcess::NormalExit && worker.exitCode() == 0,
             qPrintable(QStringLiteral("exit %1\n%2\n%3").arg(worker.exitCode()).arg(out, err)));
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(QStringLiteral("error: ")) &&
                 lines[0].endsWith(QStringLiteral("memory.fr3: there is not enough memory to "
                                                  "finish this")),
             qPrintable(lines[0]));
    QCOMPARE(lines[1], QStringLiteral("pages of the next report: 1"));
}

QTEST_GUILESS_MAIN(tst_ReportMemory)
#include "tst_reportmemory.moc"
