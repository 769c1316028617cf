#include "project/DatabaseCreation.h"
#include "platform/SqlConnection.h"

#include "TempProject.h"

#include <QProcess>
#include <QtTest>

#include <memory>
#include <vector>

// Several users saving into one database file at once, each a program of its own: every
// record arrives, no two records get the same card number, and the file stays sound.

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

constexpr int kWorkers = 4;
constexpr int kRounds = 120;

} // namespace

class tst_ConcurrentSaves : public QObject
{
    Q_OBJECT

private slots:
    void usersSavingAtOnce();
};

void tst_ConcurrentSaves::usersSavingAtOnce()
{
    TempProject dir;
    dir.write("tables.ini", kTables);
    dir.write("forms.xml", kForms);
    {
        SqlConnection db;
        db.open(dir.path("sqlite.db"));
        for (const QString &s : BuildCreateTableStatements(dir.path("tables.ini")))
            db.execute(s);
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 0; w < kWorkers; ++w) {
        auto worker = std::make_unique<QProcess>();
        worker->setProcessEnvironment(environment);
        worker->setProcessChannelMode(QProcess::MergedChannels);
        worker->start(VANTREL_SAVEWORKER,
                      {dir.folder(), QStringLiteral("w%1").arg(w), QString::number(kRounds)});
        QVERIFY2(worker->waitForStarted(), qPrintable(worker->errorString()));
        workers.push_back(std::move(worker));
    }
    for (auto &worker : workers) {
        if (!worker->waitForFinished(120000)) {
            worker->kill();
            worker->waitForFinished();
            QFAIL("a worker did not finish in time");
        }
        QVERIFY2(worker->exitStatus() == QProcess::NormalExit && worker->exitCode() == 0,
                 worker->readAll().constData());
    }

    SqlConnection db;
    db.open(dir.path("sqlite.db"));
    const qint64 expected = kWorkers * kRounds;
    QCOMPARE(db.query("SELECT count(*) FROM Patients")->asInteger(0), expected);
    QCOMPARE(db.query("SELECT count(DISTINCT record_count) FROM Patients")->asInteger(0),
             expected);
    QCOMPARE(db.query("SELECT min(record_count), max(record_count) FROM Patients")->asInteger(1),
             expected);
    QCOMPARE(db.query("SELECT count(*) FROM Patients WHERE name LIKE '% renamed'")->asInteger(0),
             qint64(kWorkers * (kRounds / 3)));
    QCOMPARE(db.query("PRAGMA integrity_check")->asText(0), QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(tst_ConcurrentSaves)
#include "tst_concurrentsaves.moc"
