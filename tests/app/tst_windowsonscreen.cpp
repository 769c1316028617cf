#include "app/WindowMemory.h"
#include "controls/TdbButton.h"

#include "FormDriver.h"
#include "ModalDriver.h"
#include "TestApplication.h"

#include <QDialog>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <cstdio>
#include <optional>

namespace {

// The cases need a real X server with a window manager, whose frames and placement are what
// users get; the test runs them in a child of itself on a screen of an office laptop.
bool inChild()
{
    return qEnvironmentVariableIsSet("VANTREL_SCREEN_CHILD");
}

// The window's frame, title bar included, once the window manager has framed it and it has
// come to rest; an empty rectangle when it never was. The native window's margins are the
// manager's frame; a widget's own idea of its frame may date from before the manager framed
// it.
QRect framed(QWidget &window)
{
    if (!QTest::qWaitForWindowExposed(&window, 10000))
        return {};
    const auto frame = [&] {
        return window.geometry().marginsAdded(window.windowHandle()->frameMargins());
    };
    if (!QTest::qWaitFor([&] { return frame() != window.geometry(); }, 10000))
        return {};
    QRect last;
    for (int i = 0; i < 50 && frame() != last; ++i) {
        last = frame();
        QTest::qWait(100);
    }
    return last;
}

QString describe(const QRect &frame, const QRect &area)
{
    return QStringLiteral("frame %1,%2 %3x%4 on %5,%6 %7x%8")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}

QByteArray formsWithMain(QSize client, const char *moreForms = "")
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<main><frmMain Caption=\"Trade office\" Width=\"%1\" Height=\"%2\" "
                          "Sizeable=\"True\"/>%3</main>\n")
        .arg(client.width())
        .arg(client.height())
        .arg(QString::fromLatin1(moreForms))
        .toUtf8();
}

} // namespace

class tst_WindowsOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void onAnOfficeScreen();
    void rememberedWindowComesBackWhole();
    void designerFromAModalForm();
    void formsLargerThanTheScreen_data();
    void formsLargerThanTheScreen();
    void aDialogThatFitsStaysOverItsWindow();
};

// The child's cases start once the window manager frames windows: a window shown before it
// runs is framed only later, and would not be placed as users see it.
void tst_WindowsOnScreen::initTestCase()
{
    if (!inChild())
        return;
    QWidget probe;
    probe.resize(100, 50);
    probe.show();
    QVERIFY2(!framed(probe).isEmpty(), "no window manager frames windows on this display");
}

void tst_WindowsOnScreen::onAnOfficeScreen()
{
    if (inChild())
        QSKIP("this is the child run");
    for (const char *program : {"xvfb-run", "openbox"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed; scripts/setup.sh installs it")
                                 .arg(QString::fromLatin1(program))));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VANTREL_SCREEN_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The window manager first, then the cases.
    child.start(QStringLiteral("xvfb-run"),
                {QStringLiteral("-a"), QStringLiteral("-s"),
                 QStringLiteral("-screen 0 1366x768x24 -nolisten tcp"), QStringLiteral("sh"),
                 QStringLiteral("-c"),
                 QStringLiteral("openbox >/dev/null 2>&1 & sleep 1; exec \"$0\" \"$@\""),
                 QCoreApplication::applicationFilePath(), QStringLiteral("-v1")});
    QVERIFY(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    if (child.exitCode() != 0)
        std::fputs(output.constData(), stderr); // QtTest would cut so long a message short
    QCOMPARE(child.exitCode(), 0);
    for (const char *name : {"rememberedWindowComesBackWhole", "designerFromAModalForm",
                             "formsLargerThanTheScreen", "aDialogThatFitsStaysOverItsWindow"})
        QVERIFY2(output.contains(QByteArray("PASS   : tst_WindowsOnScreen::") + name),
                 output.constData());
}

// The main window was left low on the screen at a smaller size; the project's forms now make
// it larger. It opens whole on the screen, not with its bottom below it.
void tst_WindowsOnScreen::rememberedWindowComesBackWhole()
{
    if (!inChild())
        QSKIP("runs under a window manager, in the child");
    QTemporaryDir userConfig;
    QSettings store(userConfig.filePath(QStringLiteral("windows.ini")), QSettings::IniFormat);
    TestApplication app;
    std::optional<WindowMemory> memory;
    memory.emplace(store, app.project->folder());
    app.main->setWindowMemory(&*memory);
    app.dir.write("forms.xml", formsWithMain(QSize(500, 300)));
    app.main->show();
    const QRect area = app.main->screen()->availableGeometry();
    framed(*app.main);
    app.main->move(area.left() + 200, area.top() + 191);
    QTest::qWait(300);
    app.main->close();

    app.dir.write("forms.xml", formsWithMain(QSize(820, 560)));
    app.restart();
    memory.emplace(store, app.project->folder());
    app.main->setWindowMemory(&*memory);
    app.main->show();
    const QRect frame = framed(*app.main);
    QVERIFY2(!frame.isEmpty(), "the window manager framed nothing");
    QVERIFY2(area.contains(frame), qPrintable(describe(frame, area)));
    QCOMPARE(app.main->centralWidget()->size(), QSize(820, 560));
    app.main->hide();
}

// A report button without a template on a modal edit form opens the designer: its title
// bar, with its close box, stays on the screen.
void tst_WindowsOnScreen::designerFromAModalForm()
{
    if (!inChild())
        QSKIP("runs under a window manager, in the child");
    TestApplication app;
    app.dir.write("forms.xml",
                  formsWithMain(QSize(820, 560),
                                "<frmCustomer Caption=\"Customer\" Width=\"640\" Height=\"500\">"
                                "<TdbButton Name=\"btnCard\" Caption=\"Print card\" Left=\"8\" "
                                "Top=\"460\" Width=\"110\" Height=\"28\" "
                                "dbActionType=\"adbReport\"/></frmCustomer>"));
    app.main->show();
    framed(*app.main);
    auto *form = static_cast<QDialog *>(app.project->findForm("frmCustomer")->widget());
    auto *button = app.project->findForm("frmCustomer")->findComponentAs<TdbButton>("btnCard");
    button->dbGeneralTableId = 1;
    QRect frame;
    QRect area;
    whenFormShown(QStringLiteral("frmCustomer"), [&](QWidget *customer) {
        whenFormShown(QStringLiteral("reportDesigner"), [&](QWidget *designer) {
            frame = framed(*designer);
            area = designer->screen()->availableGeometry();
            static_cast<QDialog *>(designer)->reject();
        });
        button->click();
        static_cast<QDialog *>(customer)->reject();
    });
    form->exec();
    QVERIFY2(!frame.isEmpty(), "the window manager framed nothing");
    QVERIFY2(area.contains(frame), qPrintable(describe(frame, area)));
    app.main->hide();
}

void tst_WindowsOnScreen::formsLargerThanTheScreen_data()
{
    QTest::addColumn<bool>("sizeable");
    QTest::addColumn<QSize>("client");
    QTest::newRow("sizeable, taller") << true << QSize(700, 900);
    QTest::newRow("sizeable, wider and taller") << true << QSize(1500, 900);
    QTest::newRow("fixed, taller") << false << QSize(700, 900);
}

// A form designed for a larger screen: a sizeable one is made to fit, its frame whole on the
// screen; a fixed one keeps its size with its title bar on the screen.
void tst_WindowsOnScreen::formsLargerThanTheScreen()
{
    if (!inChild())
        QSKIP("runs under a window manager, in the child");
    QFETCH(bool, sizeable);
    QFETCH(QSize, client);
    TestApplication app;
    const QByteArray second = QStringLiteral("<frmLarge Caption=\"Large\" Width=\"%1\" "
                                             "Height=\"%2\" Sizeable=\"%3\"/>")
                                  .arg(client.width())
                                  .arg(client.height())
                                  .arg(sizeable ? "True" : "False")
                                  .toUtf8();
    app.dir.write("forms.xml", formsWithMain(QSize(400, 300), second.constData()));
    app.main->show();
    framed(*app.main);
    QWidget *large = app.project->findForm("frmLarge")->widget();
    large->show();
    const QRect frame = framed(*large);
    const QRect area = large->screen()->availableGeometry();
    QVERIFY2(!frame.isEmpty(), "the window manager framed nothing");
    if (sizeable) {
        QVERIFY2(area.contains(frame), qPrintable(describe(frame, area)));
    } else {
        // Too tall to fit: it hangs from the top of the screen, centred across it.
        QCOMPARE(large->size(), client);
        QCOMPARE(frame.top(), area.top());
        QVERIFY2(frame.left() >= area.left() && frame.right() <= area.right(),
                 qPrintable(describe(frame, area)));
    }
    large->hide();
    app.main->hide();
}

// Keeping windows on the screen leaves alone what is on it: the location dialog opens centred
// over the main window, as Qt places a dialog over its parent.
void tst_WindowsOnScreen::aDialogThatFitsStaysOverItsWindow()
{
    if (!inChild())
        QSKIP("runs under a window manager, in the child");
    TestApplication app;
    app.dir.write("forms.xml", formsWithMain(QSize(820, 560)));
    app.main->show();
    const QRect mainFrame = framed(*app.main);
    QRect frame;
    whenModalShown<QDialog>([&](QDialog *options) {
        frame = framed(*options);
        options->reject();
    });
    app.options->exec();
    QVERIFY2(!frame.isEmpty(), "the window manager framed nothing");
    const QPoint off = frame.center() - mainFrame.center();
    QVERIFY2(qAbs(off.x()) <= 30 && qAbs(off.y()) <= 30, qPrintable(describe(frame, mainFrame)));
    app.main->hide();
}

QTEST_MAIN(tst_WindowsOnScreen)
#include "tst_windowsonscreen.moc"
