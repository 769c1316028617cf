#include "TempProject.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

// The program answers --version and --help on a terminal without a display: no platform
// plugin is asked for, no project is opened and nothing is written in the project folder.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
};

void tst_CommandLine::answersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");
    const QString version = QStringLiteral("Vantrel " VANTREL_VERSION);
    const QString usage =
        QStringLiteral("Usage: vantrel [--help | --version | --copy-database-to URI]");
    QTest::newRow("--version") << QStringList{"--version"} << version;
    QTest::newRow("--help") << QStringList{"--help"} << usage;
    QTest::newRow("-h") << QStringList{"-h"} << usage;
    QTest::newRow("after Qt's own option")
        << QStringList{"-style", "fusion", "--version"} << version;
}

void tst_CommandLine::answersWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);

    // Started through a link in a project folder, as users start it.
    TempProject project;
    QVERIFY(QFile::link(QStringLiteral(VANTREL_PROGRAM), project.path("vantrel")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(project.folder());
    program.start(project.path("vantrel"), arguments);
    QVERIFY2(program.waitForFinished(30000), "the program did not end by itself");
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
             qPrintable(QStringLiteral("exit code %1: %2").arg(program.exitCode()).arg(err)));
    QCOMPARE(out.section(u'\n', 0, 0), firstLine);
    QVERIFY(out.endsWith(u'\n'));
    QCOMPARE(err, QString());
    QCOMPARE(
        QDir(project.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
        QStringList{"vantrel"});
}

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
