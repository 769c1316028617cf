#include "TestApplication.h"
#include "app/TfrmOptionsVantrel.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

const QByteArray kForms = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<main><frmMain Caption=\"Trade office\" Width=\"400\" Height=\"300\">"
                          "<TdbStringGrid Name=\"grid\" dbGeneralTable=\"Nowhere\" "
                          "dbListFields=\"Nowhere.name\" dbAutoExecute=\"True\"/></frmMain>"
                          "<frmNotes Caption=\"Notes\"/></main>\n";

// Runs the program as main() does. A program still running a few seconds after its story
// ended is stopped with the code 99, so that the test fails instead of hanging.
int runProgram(TestApplication &app)
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    return app.windows->run();
}

// Acts as the user would once `ready` holds; the start-up runs event loops of its own, so a
// plain zero-time timer could fire before the windows are there.
void once(std::function<bool()> ready, std::function<void()> act)
{
    QTimer::singleShot(10, [ready, act] {
        if (ready())
            act();
        else
            once(ready, act);
    });
}

} // namespace

// The program always has a window on the screen, or it has ended.
class tst_ProgramLifetime : public QObject
{
    Q_OBJECT

private slots:
    void closedDuringItsStartUp();
    void closedWhileAnotherFormIsOpen();
    void locationDialogAtStartUpKeepsTheMainWindow();
};

// The main window closes while its start-up is still at work, before the program's event
// loop runs (here as the start-up reports a grid whose table is not there): the program
// ends when the start-up is done, rather than living on without a window.
void tst_ProgramLifetime::closedDuringItsStartUp()
{
    TestApplication app;
    app.dir.write("forms.xml", kForms);
    app.dialogs.onShow = [&](const FakeDialogs::Shown &) { app.main->close(); };
    QCOMPARE(runProgram(app), 0);
    QCOMPARE(app.dialogs.errors().size(), 1);
    QVERIFY(!app.main->isVisible());
}

// The program is its main window: a form the user left open ends with it.
void tst_ProgramLifetime::closedWhileAnotherFormIsOpen()
{
    TestApplication app;
    app.dir.write("forms.xml", kForms);
    app.dialogs.onShow = [](const FakeDialogs::Shown &) {};
    once([&] { return app.main->isVisible() && app.project->findForm("frmNotes"); },
         [&] {
             app.project->findForm(QStringLiteral("frmNotes"))->widget()->show();
             QTimer::singleShot(0, [&] { app.main->close(); });
         });
    // Ended, with the form still up: main() returning takes every window with it.
    QCOMPARE(runProgram(app), 0);
}

// A configured database that is not there: the location dialog comes up over the main
// window. Choosing the project folder and OK leaves the main window on the screen with its
// menu; the program goes on until the user closes it.
void tst_ProgramLifetime::locationDialogAtStartUpKeepsTheMainWindow()
{
    TestApplication app;
    app.dir.write("forms.xml", kForms);
    app.dir.writeText(
        "settings.ini",
        QStringLiteral("[Options]\r\nserver=%1\r\n").arg(app.dir.path("gone/sqlite.db")));
    bool mainShownAfterOk = false;
    once([&] { return app.main->isVisible() && app.options->isVisible(); },
         [&] {
             app.options->rbAppFolder->click();
             app.options->bOK->click();
             QTimer::singleShot(50, [&] {
                 mainShownAfterOk = app.main->isVisible() && !app.options->isVisible();
                 app.main->close();
             });
         });
    QCOMPARE(runProgram(app), 0);
    QVERIFY(mainShownAfterOk);
    QCOMPARE(app.dialogs.messages(),
             (QStringList{QStringLiteral("The database file is not found.\n") +
                              app.dir.path("gone/sqlite.db"),
                          QStringLiteral("Restart the program to apply the settings.")}));
    QVERIFY(!app.dir.read("settings.ini").contains("server"));
}

QTEST_MAIN(tst_ProgramLifetime)
#include "tst_programlifetime.moc"
