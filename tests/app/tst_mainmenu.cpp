#include "TestApplication.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

const QByteArray kForms = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<main><frmMain Caption=\"Trade office\" Width=\"400\" Height=\"300\">"
                          "<TdbEdit Name=\"edName\" Left=\"8\" Top=\"8\" Width=\"120\" "
                          "Height=\"21\" TabOrder=\"0\" TabStop=\"True\"/></frmMain></main>\n";

// A key as the keyboard sends it: its code, and the letter it types in the user's layout.
void typeKey(QWidget *target, int key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key(key), text, modifiers);
    QTest::sendKeyEvent(QTest::Release, target, Qt::Key(key), text, modifiers);
}

struct StartedProgram
{
    TestApplication app;

    explicit StartedProgram(int languageId)
    {
        app.project->languageId = languageId;
        app.dir.write("forms.xml", kForms);
        app.main->show();
    }
    ~StartedProgram()
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        app.main->hide();
    }
    // The control the keys go to: where the user types.
    QWidget *typing() const { return QApplication::focusWidget(); }
};

} // namespace

// The main menu is reached from the keyboard as in any desktop program.
class tst_MainMenu : public QObject
{
    Q_OBJECT

private slots:
    void mnemonics_data();
    void mnemonics();
    void f10OpensTheFirstMenu();
    void altAloneReachesTheMenuBar();
};

void tst_MainMenu::mnemonics_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("menu");
    QTest::newRow("File") << 0x0409 << int(Qt::Key_F) << "f"
                          << "mniFile";
    QTest::newRow("Options") << 0x0409 << int(Qt::Key_O) << "o"
                             << "mniOptions";
    QTest::newRow("Файл") << 0x0419 << 0x0424 << "ф"
                          << "mniFile";
    QTest::newRow("Инструменты") << 0x0419 << 0x0418 << "и"
                                 << "mniOptions";
}

// Alt and the underlined letter open the menu; the captions show which letter.
void tst_MainMenu::mnemonics()
{
    QFETCH(int, languageId);
    QFETCH(int, key);
    QFETCH(QString, letter);
    QFETCH(QString, menu);
    StartedProgram p(languageId);
    QVERIFY(QTest::qWaitForWindowActive(p.app.main));
    auto *opened = p.app.main->findChild<QMenu *>(menu);
    QVERIFY(opened);
    const QString title = opened->title();
    QCOMPARE(title.count(u'&'), 1);
    QCOMPARE(title.at(title.indexOf(u'&') + 1).toLower(), letter.at(0));
    typeKey(p.typing(), key, letter, Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(opened));
    // Within the open menu the items' letters choose them, each letter once.
    QStringList letters;
    for (QAction *item : opened->actions()) {
        const QString text = item->text();
        QCOMPARE(text.count(u'&'), 1);
        letters.append(text.mid(text.indexOf(u'&') + 1, 1).toLower());
    }
    letters.removeDuplicates();
    QCOMPARE(letters.size(), opened->actions().size());
}

void tst_MainMenu::f10OpensTheFirstMenu()
{
    StartedProgram p(0x0409);
    QVERIFY(QTest::qWaitForWindowActive(p.app.main));
    QTest::keyClick(p.typing(), Qt::Key_F10);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(p.app.main->mniFile));
    QCOMPARE(p.app.main->mniFile->activeAction(), p.app.main->mniClose);
    // The arrows go on to the next menu.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(p.app.main->mniOptions));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // F10 and Enter: the first item runs, and "Close" closes the program's window.
    QTest::keyClick(p.app.main, Qt::Key_F10);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    QTRY_VERIFY(!p.app.main->isVisible());
}

// Alt pressed and let go puts the keyboard on the menu bar; Down then opens the menu.
void tst_MainMenu::altAloneReachesTheMenuBar()
{
    StartedProgram p(0x0409);
    QVERIFY(QTest::qWaitForWindowActive(p.app.main));
    QWidget *edit = p.typing();
    QVERIFY(edit);
    QTest::keyPress(edit, Qt::Key_Alt);
    QTest::keyRelease(edit, Qt::Key_Alt, Qt::AltModifier);
    QTRY_VERIFY(p.app.main->menuBar()->hasFocus());
    QTest::keyClick(p.app.main->menuBar(), Qt::Key_Down);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(p.app.main->mniFile));
}

QTEST_MAIN(tst_MainMenu)
#include "tst_mainmenu.moc"
