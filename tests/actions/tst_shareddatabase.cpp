#include "controls/TdbButton.h"
#include "controls/TdbEdit.h"
#include "platform/FormBase.h"
#include "platform/SqliteConnection.h"

#include "ReadOnlyDatabase.h"
#include "TestApplication.h"

#include <QtTest>

// A save the database refuses for a reason outside the program: another program keeps the
// file locked longer than a save waits, or the file cannot be written at all. The user is
// told which file and why, in the interface language; the form stays open with what was
// typed, and nothing is written.

namespace {

const QByteArray kTables = "[Patients]\n-name=TEXT\n";
const char kCreate[] = "CREATE TABLE [Patients] (id INTEGER PRIMARY KEY ASC, [name] TEXT NOT NULL)";
const QByteArray kForms = "<main><frmMain/><frmPatient>"
                          "<TdbEdit Name=\"edName\" dbTable=\"Patients\" dbField=\"name\"/>"
                          "<TdbButton Name=\"btnSave\" dbActionType=\"adbSaveRecord\" "
                          "dbGeneralTable=\"Patients\" dbListControls=\"edName\"/>"
                          "</frmPatient></main>";

} // namespace

class tst_SharedDatabase : public QObject
{
    Q_OBJECT

private slots:
    void saveRefusedByTheDatabase_data();
    void saveRefusedByTheDatabase();
};

void tst_SharedDatabase::saveRefusedByTheDatabase_data()
{
    QTest::addColumn<bool>("locked"); // otherwise read-only
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("text");
    QTest::newRow("locked, English")
        << true << 0x0409
        << "The database is locked by another program and was not freed within 1\u00a0s. "
           "Try again later.";
    QTest::newRow("locked, Russian")
        << true << 0x0419
        << "База данных заблокирована другой программой и не освободилась за 1\u00a0с. "
           "Повторите попытку позже.";
    QTest::newRow("read-only, English")
        << false << 0x0409
        << "The database file cannot be written: the file, its folder or its disk is "
           "read-only.";
    QTest::newRow("read-only, Russian")
        << false << 0x0419
        << "В файл базы нельзя записать: файл, его папка или диск доступны только для "
           "чтения.";
}

void tst_SharedDatabase::saveRefusedByTheDatabase()
{
    QFETCH(bool, locked);
    QFETCH(int, languageId);
    QFETCH(QString, text);
    TestApplication app;
    app.project->languageId = languageId;
    app.dir.write("tables.ini", kTables);
    app.dir.write("forms.xml", kForms);
    QString path = app.dir.path("sqlite.db");
    std::unique_ptr<ReadOnlyDatabase> readOnly;
    if (!locked) {
        readOnly = std::make_unique<ReadOnlyDatabase>(ReadOnlyDatabase::wayForThisUser(),
                                                      app.dir.folder(), "shop.db", kCreate);
        if (!readOnly->ready())
            QSKIP(qPrintable(readOnly->reason()));
        path = readOnly->path();
        app.dir.writeText("settings.ini", QStringLiteral("[Options]\nserver=%1\n").arg(path));
    }
    QVERIFY(app.start());
    QVERIFY(app.dialogs.shown.isEmpty());
    SqliteConnection other;
    if (locked) {
        other.open(path);
        other.execute("BEGIN EXCLUSIVE");
        app.project->connection().setBusyTimeout(1000);
    }

    FormBase *form = app.project->findForm("frmPatient");
    form->widget()->show();
    form->findComponentAs<TdbEdit>("edName")->setDbText("Smith");
    auto *save = form->findComponentAs<TdbButton>("btnSave");
    save->dbGeneralTableId = -1; // a new record, as the new-record button leaves it
    save->click();
    QCOMPARE(app.dialogs.errors(), QStringList{text + u'\n' + path});
    QVERIFY(form->widget()->isVisible());
    QCOMPARE(form->findComponentAs<TdbEdit>("edName")->dbText(), QStringLiteral("Smith"));
    QVERIFY(!app.project->connection().inTransaction());
    if (!locked) {
        QCOMPARE(app.project->connection().query("SELECT count(*) FROM Patients")->asInteger(0), 0);
        return;
    }

    // The other program lets go: the same click saves.
    other.execute("ROLLBACK");
    save->click();
    QCOMPARE(app.dialogs.shown.size(), 1);
    QVERIFY(!form->widget()->isVisible());
    QCOMPARE(other.query("SELECT group_concat(name) FROM Patients")->asText(0),
             QStringLiteral("Smith"));
}

QTEST_MAIN(tst_SharedDatabase)
#include "tst_shareddatabase.moc"
