#include "platform/SqlDialect.h"

#include "Engines.h"
#include "TempProject.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QtTest>

#include <memory>
#include <vector>

// A busy office: several users, each a program of its own, start together on a new database
// and save into it as fast as they can for a while. No save fails (a user waits for the
// others' writes, never sees "database is locked"), every record arrives, no two records
// get the same card number, and the file stays sound. The same holds for a database on a
// server.
//
// The run lasts VANTREL_LOAD_SECONDS seconds (20 unless set), so the same test serves a
// longer run by hand.

namespace {

const QByteArray kTables = "[Patients]\n-name=TEXT\n*record_count=INTEGER\n";

const QByteArray kForms =
    "<main><frmMain/><frmPatient>"
    "<TdbEdit Name=\"edName\" dbTable=\"Patients\" dbField=\"name\"/>"
    "<TdbEditCount Name=\"edCard\" dbTable=\"Patients\" dbBeginValue=\"1\" ReadOnly=\"True\"/>"
    "<TdbButton Name=\"btnSave\" dbActionType=\"adbSaveRecord\" dbGeneralTable=\"Patients\" "
    "dbListControls=\"edName,edCard\"/>"
    "<TdbButton Name=\"btnRename\" dbActionType=\"adbSaveRecord\" dbGeneralTable=\"Patients\" "
    "dbListControls=\"edName\"/>"
    "</frmPatient></main>";

constexpr int kWorkers = 8;

// What a worker reports on its last line.
struct Figures
{
    qint64 inserted = -1;
    qint64 renamed = -1;
    qint64 failed = -1;
    qint64 longest = -1;
};

Figures figuresOf(const QByteArray &output)
{
    const QList<QByteArray> words = output.trimmed().split('\n').last().split(' ');
    Figures f;
    if (words.size() == 8 && words[0] == "inserted" && words[2] == "renamed" &&
        words[4] == "failed" && words[6] == "longest") {
        f.inserted = words[1].toLongLong();
        f.renamed = words[3].toLongLong();
        f.failed = words[5].toLongLong();
        f.longest = words[7].toLongLong();
    }
    return f;
}

int runSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("VANTREL_LOAD_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 20;
}

} // namespace

class tst_ConcurrentSaves : public QObject
{
    Q_OBJECT

private slots:
    void usersSavingAtOnce_data();
    void usersSavingAtOnce();
};

void tst_ConcurrentSaves::usersSavingAtOnce_data()
{
    QTest::addColumn<Engine>("engine");
    newEngineRows(QStringLiteral("eight programs"));
}

void tst_ConcurrentSaves::usersSavingAtOnce()
{
    QFETCH(Engine, engine);
    SKIP_ENGINE_WITHOUT_SERVER(engine);
    TempProject dir;
    dir.write("tables.ini", kTables);
    dir.write("forms.xml", kForms);
    EngineDatabase database(engine, dir.folder());
    if (!database.settings().isEmpty())
        dir.write("settings.ini", database.settings());
    const int seconds = runSeconds();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 0; w < kWorkers; ++w) {
        auto worker = std::make_unique<QProcess>();
        worker->setProcessEnvironment(environment);
        worker->start(VANTREL_SAVEWORKER, {dir.folder(), QStringLiteral("w%1").arg(w),
                                           QString::number(seconds * 1000)});
        QVERIFY2(worker->waitForStarted(), qPrintable(worker->errorString()));
        workers.push_back(std::move(worker));
    }
    // However the workers behave, the test ends: a minute after their time is up at most.
    const QDeadlineTimer bound((seconds + 60) * 1000);
    Figures total{0, 0, 0, 0};
    QByteArray messages;
    for (auto &worker : workers) {
        if (!worker->waitForFinished(int(bound.remainingTime()))) {
            for (auto &each : workers) {
                each->kill();
                each->waitForFinished();
            }
            QFAIL("a worker did not finish in time");
        }
        const QByteArray errors = worker->readAllStandardError();
        QVERIFY2(worker->exitStatus() == QProcess::NormalExit && worker->exitCode() == 0,
                 errors.constData());
        const Figures f = figuresOf(worker->readAllStandardOutput());
        QVERIFY2(f.inserted >= 0, errors.constData());
        total.inserted += f.inserted;
        total.renamed += f.renamed;
        total.failed += f.failed;
        total.longest = std::max(total.longest, f.longest);
        if (f.failed > 0 && messages.size() < 4000)
            messages += errors.left(4000);
    }
    qInfo("%d programs for %d s: %lld records inserted, %lld renamed, %lld saves failed, "
          "%.0f saves a second, the longest save %lld ms",
          kWorkers, seconds, total.inserted, total.renamed, total.failed,
          double(total.inserted + total.renamed) / seconds, total.longest);
    QVERIFY2(total.failed == 0, messages.constData());

    const std::unique_ptr<SqlConnection> db = database.open();
    const QString patients = db->dialect().name(QStringLiteral("Patients"));
    const auto number = [&](const QString &sql) { return db->query(sql)->asInteger(0); };
    QCOMPARE(number(db->dialect().tableCountQuery()), 1);
    QCOMPARE(number("SELECT count(*) FROM " + patients), total.inserted);
    QCOMPARE(number("SELECT count(DISTINCT record_count) FROM " + patients), total.inserted);
    QCOMPARE(number("SELECT max(record_count) FROM " + patients), total.inserted);
    QCOMPARE(number("SELECT count(*) FROM " + patients + " WHERE name LIKE '% renamed'"),
             total.renamed);
    if (engine == Engine::Sqlite)
        QCOMPARE(db->query("PRAGMA integrity_check")->asText(0), QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(tst_ConcurrentSaves)
#include "tst_concurrentsaves.moc"
