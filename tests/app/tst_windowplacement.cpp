#include "app/WindowMemory.h"
#include "platform/WindowPlacement.h"

#include "TestApplication.h"

#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

QByteArray formsOfSize(QSize main, QSize second)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<main><frmMain Caption=\"Main\" Width=\"%1\" Height=\"%2\" "
                          "Sizeable=\"True\"/>"
                          "<frmSecond Caption=\"Second\" Width=\"%3\" Height=\"%4\"/></main>\n")
        .arg(main.width())
        .arg(main.height())
        .arg(second.width())
        .arg(second.height())
        .toUtf8();
}

} // namespace

class tst_WindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void centredTopLeft_data();
    void centredTopLeft();
    void frameWithinArea_data();
    void frameWithinArea();
    void windowsCentredForTheirShownSize_data();
    void windowsCentredForTheirShownSize();
    void scaleFactorTwo();
    void mainWindowOpensWhereTheUserLeftIt();
    void windowFrames();
};

void tst_WindowPlacement::centredTopLeft_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("topLeft");
    const QRect screen(0, 0, 1280, 900);
    QTest::newRow("smaller") << QSize(719, 426) << screen << QPoint(280, 237);
    QTest::newRow("taller than the screen") << QSize(900, 1000) << screen << QPoint(190, 0);
    QTest::newRow("wider than the screen") << QSize(1400, 800) << screen << QPoint(0, 50);
    QTest::newRow("larger both ways") << QSize(2000, 2000) << screen << QPoint(0, 0);
    QTest::newRow("exactly the screen") << QSize(1280, 900) << screen << QPoint(0, 0);
    // A panel along the top and another screen to the left move the available area.
    QTest::newRow("area with a panel")
        << QSize(400, 300) << QRect(1280, 30, 1280, 870) << QPoint(1720, 315);
    QTest::newRow("too large for an offset area")
        << QSize(1500, 1000) << QRect(1280, 30, 1280, 870) << QPoint(1280, 30);
}

void tst_WindowPlacement::centredTopLeft()
{
    QFETCH(QSize, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, topLeft);
    QCOMPARE(CentredTopLeft(frame, available), topLeft);
}

void tst_WindowPlacement::frameWithinArea_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<bool>("sizeable");
    QTest::addColumn<QRect>("fitted");
    // An office laptop's screen, with a panel along its bottom.
    const QRect area(0, 0, 1366, 740);
    QTest::addColumn<QRect>("area");
    QTest::newRow("fits") << QRect(100, 100, 800, 600) << QSize(800, 600) << true
                          << QRect(100, 100, 800, 600) << area;
    QTest::newRow("left low on a larger screen: moved up")
        << QRect(200, 191, 822, 625) << QSize(822, 625) << true << QRect(200, 115, 822, 625)
        << area;
    QTest::newRow("title bar above the screen: moved down")
        << QRect(41, -20, 1282, 755) << QSize(400, 300) << true << QRect(41, 0, 1282, 740) << area;
    QTest::newRow("larger than the screen: made to fit")
        << QRect(-30, 0, 1502, 925) << QSize(400, 300) << true << QRect(0, 0, 1366, 740) << area;
    QTest::newRow("designed larger than the screen: no smaller than designed")
        << QRect(0, 0, 1502, 925) << QSize(1400, 800) << true << QRect(0, 0, 1400, 800) << area;
    QTest::newRow("fixed: keeps its size, hangs from the top left")
        << QRect(300, 100, 1400, 925) << QSize(1400, 925) << false << QRect(0, 0, 1400, 925)
        << area;
    QTest::newRow("off the right of a second screen")
        << QRect(2500, 500, 400, 300) << QSize(400, 300) << false << QRect(2160, 440, 400, 300)
        << QRect(1366, 30, 1194, 710);
}

void tst_WindowPlacement::frameWithinArea()
{
    QFETCH(QRect, frame);
    QFETCH(QSize, least);
    QFETCH(bool, sizeable);
    QFETCH(QRect, fitted);
    QFETCH(QRect, area);
    QCOMPARE(FrameWithinArea(frame, least, sizeable, area), fitted);
}

void tst_WindowPlacement::windowsCentredForTheirShownSize_data()
{
    QTest::addColumn<QSize>("mainClient");
    QTest::addColumn<QSize>("secondClient");
    QTest::newRow("smaller than the screen") << QSize(300, 200) << QSize(200, 100);
    QTest::newRow("larger than the screen") << QSize(1200, 900) << QSize(1000, 700);
    QTest::newRow("design size") << QSize(719, 426) << QSize(640, 480);
}

// The main window takes its size from forms.xml during its start-up, after it was built at
// its design size; it must be centred for the size it is shown at. The offscreen screen has
// no panels, so its available area is the whole screen.
void tst_WindowPlacement::windowsCentredForTheirShownSize()
{
    QFETCH(QSize, mainClient);
    QFETCH(QSize, secondClient);
    TestApplication app;
    app.dir.write("forms.xml", formsOfSize(mainClient, secondClient));
    app.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.main));
    const QRect available = app.main->screen()->availableGeometry();

    if (qEnvironmentVariableIsSet("VANTREL_PLACEMENT_CHILD"))
        QCOMPARE(app.main->devicePixelRatioF(), 2.0);
    // The client area forms.xml gives; the main window is sizeable, so where that does not
    // fit the screen, the window is made to fit it, frame and all.
    const int chrome =
        app.main->menuBar()->sizeHint().height() + app.main->statusBar()->sizeHint().height();
    if (mainClient.width() <= available.width() &&
        mainClient.height() + chrome <= available.height()) {
        QCOMPARE(app.main->centralWidget()->size(), mainClient);
    } else {
        QVERIFY(available.contains(app.main->frameGeometry()));
        QTRY_VERIFY(app.main->centralWidget()->height() + chrome <= app.main->height());
    }
    // Centred where it fits, at the area's edge where it does not. The window manager's
    // frame is only known once the window is mapped, so it may shift the window by the
    // frame's own thickness.
    const auto placedWell = [&](const QWidget &window) {
        const QRect frame = window.frameGeometry();
        const int slackX = frame.width() - window.width() + 1;
        const int slackY = frame.height() - window.height() + 1;
        const QPoint wanted(available.left() + qMax(0, (available.width() - frame.width()) / 2),
                            available.top() + qMax(0, (available.height() - frame.height()) / 2));
        const QPoint off = frame.topLeft() - wanted;
        return qAbs(off.x()) <= slackX && qAbs(off.y()) <= slackY &&
               frame.left() >= available.left() && frame.top() >= available.top();
    };
    QVERIFY2(placedWell(*app.main), qPrintable(QStringLiteral("main window at %1,%2")
                                                   .arg(app.main->frameGeometry().x())
                                                   .arg(app.main->frameGeometry().y())));

    FormBase *second = app.project->findForm(QStringLiteral("frmSecond"));
    QVERIFY(second);
    QWidget *secondWindow = second->widget();
    secondWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(secondWindow));
    QCOMPARE(secondWindow->size(), secondClient);
    QVERIFY(placedWell(*secondWindow));
    secondWindow->hide();
}

// Qt's scale factor is read once, when the application starts, so the window cases run
// again in a child process of this test with the factor set to 2. The offscreen screen then
// has half as many logical pixels, and every size above is larger than it or about half.
void tst_WindowPlacement::scaleFactorTwo()
{
    if (qEnvironmentVariableIsSet("VANTREL_PLACEMENT_CHILD"))
        QSKIP("this is the child run");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    env.insert(QStringLiteral("VANTREL_PLACEMENT_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("windowsCentredForTheirShownSize"), QStringLiteral("-v1")});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitCode() == 0, output.constData());
    // The child ran the cases (they check the factor Qt applied) rather than skipping them.
    QVERIFY2(output.contains("PASS   : tst_WindowPlacement::windowsCentredForTheirShownSize"),
             output.constData());
}

// The user's own settings remember the main window per project; the project folder is
// not written to, and another project still opens centred.
void tst_WindowPlacement::mainWindowOpensWhereTheUserLeftIt()
{
    if (qEnvironmentVariableIsSet("VANTREL_PLACEMENT_CHILD"))
        QSKIP("placement only");
    QTemporaryDir userConfig;
    QSettings store(userConfig.filePath(QStringLiteral("windows.ini")), QSettings::IniFormat);
    const QByteArray forms = formsOfSize(QSize(300, 200), QSize(200, 100));
    const QRect left(QPoint(20, 30), QSize(350, 260));
    // Starts the program on the application's folder with the user's memory of windows, as
    // main() does.
    const auto startWithMemory = [&](TestApplication &app, std::optional<WindowMemory> &memory) {
        memory.emplace(store, app.project->folder());
        app.main->setWindowMemory(&*memory);
        app.dir.write("forms.xml", forms);
        app.main->show();
        return QTest::qWaitForWindowExposed(app.main);
    };
    {
        TestApplication app;
        std::optional<WindowMemory> memory;
        QVERIFY(startWithMemory(app, memory));
        app.main->setGeometry(left);
        app.main->close();
        const QStringList projectFiles = QDir(app.project->folder()).entryList(QDir::Files);
        QVERIFY(!projectFiles.contains(QStringLiteral("windows.ini")));

        app.restart();
        QVERIFY(startWithMemory(app, memory));
        QCOMPARE(app.main->geometry(), left);
        app.main->hide();
    }
    TestApplication other;
    std::optional<WindowMemory> memory;
    QVERIFY(startWithMemory(other, memory));
    QVERIFY(other.main->geometry() != left);
    const QRect available = other.main->screen()->availableGeometry();
    QVERIFY(qAbs(other.main->frameGeometry().center().x() - available.center().x()) <= 2);
}

// What the window manager is told: the program's icon on every window; a maximise box and a
// floor under the size for sizeable forms only, the floor being the design size, which the
// anchored controls were laid out for.
void tst_WindowPlacement::windowFrames()
{
    if (qEnvironmentVariableIsSet("VANTREL_PLACEMENT_CHILD"))
        QSKIP("placement only");
    TestApplication app;
    app.dir.write("forms.xml", formsOfSize(QSize(500, 300), QSize(200, 100)));
    QVERIFY(app.start());
    QWidget *second = app.project->findForm(QStringLiteral("frmSecond"))->widget();
    for (QWidget *window :
         {static_cast<QWidget *>(app.main), second, static_cast<QWidget *>(app.options),
          static_cast<QWidget *>(app.about), static_cast<QWidget *>(app.viewer)})
        QVERIFY2(!window->windowIcon().pixmap(32, 32).isNull(), qPrintable(window->objectName()));

    QVERIFY(app.main->windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(app.main->minimumSize().width(), 500);
    QCOMPARE(app.main->centralWidget()->height(), 300);
    QVERIFY(app.main->minimumSize().height() >= 300);

    QVERIFY(!(second->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(second->minimumSize(), second->maximumSize());

    // A form designed larger than the screen may still be made to fit it.
    TestApplication large;
    large.dir.write("forms.xml", formsOfSize(QSize(3000, 2500), QSize(200, 100)));
    QVERIFY(large.start());
    const QSize available = large.main->screen()->availableSize();
    QCOMPARE(large.main->minimumSize(), available);
}

QTEST_MAIN(tst_WindowPlacement)
#include "tst_windowplacement.moc"
