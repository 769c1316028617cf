#include "controls/TdbDateTimePicker.h"
#include "controls/TdbMemo.h"

#include "TestApplication.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace {

// An edit form as designers make them: a page control first in tab order, holding an
// edit, a memo, a picker the designer took out of the tab order, and a last edit.
const QByteArray kForms =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main><frmMain Width=\"300\" Height=\"200\"/>"
    "<frmEdit Caption=\"Edit\" Width=\"420\" Height=\"300\">"
    "<TdbPageControl Name=\"pc\" Left=\"4\" Top=\"4\" Width=\"410\" Height=\"290\" "
    "TabStop=\"True\" TabOrder=\"0\">"
    "<TdbTabSheet Name=\"ts\" Caption=\"Main\" PageIndex=\"0\">"
    "<TdbEdit Name=\"edName\" Left=\"8\" Top=\"8\" Width=\"200\" Height=\"21\" TabStop=\"True\" "
    "TabOrder=\"0\"/>"
    "<TdbMemo Name=\"mmNote\" Left=\"8\" Top=\"36\" Width=\"200\" Height=\"60\" TabStop=\"True\" "
    "TabOrder=\"1\"/>"
    "<TdbDateTimePicker Name=\"dtpDay\" Left=\"8\" Top=\"104\" Width=\"200\" Height=\"21\" "
    "ShowCheckbox=\"True\" TabStop=\"False\" TabOrder=\"2\"/>"
    "<TdbEdit Name=\"edLast\" Left=\"8\" Top=\"132\" Width=\"200\" Height=\"21\" TabStop=\"True\" "
    "TabOrder=\"3\"/>"
    "</TdbTabSheet></TdbPageControl></frmEdit></main>\n";

QString focusName()
{
    QWidget *w = QApplication::focusWidget();
    // A control's inner parts answer for the control.
    while (w && (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))))
        w = w->parentWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

// The program started on kForms, with its edit form shown as an action would show it.
QWidget *openEditForm(TestApplication &app)
{
    app.dir.write("forms.xml", kForms);
    if (!app.start())
        return nullptr;
    QWidget *form = app.project->findForm(QStringLiteral("frmEdit"))->widget();
    form->show();
    return QTest::qWaitForWindowExposed(form) ? form : nullptr;
}

} // namespace

class tst_KeyboardFocus : public QObject
{
    Q_OBJECT

private slots:
    void tabWalksAnEditForm();
    void ctrlTabTypesATabInAMemo();
    void focusedPageControlIsMarked();
};

void tst_KeyboardFocus::tabWalksAnEditForm()
{
    TestApplication app;
    QWidget *form = openEditForm(app);
    QVERIFY(form);
    QTRY_COMPARE(QApplication::activeWindow(), form);
    // The page control is first in tab order and takes the focus when the form opens.
    QTRY_COMPARE(focusName(), QStringLiteral("pc"));
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(focusName());
    }
    // The first Tab reaches the first field; the memo passes Tab on; the picker outside the
    // tab order is skipped, its check box too.
    QCOMPARE(visited, (QStringList{"edName", "mmNote", "edLast", "pc"}));
    QCOMPARE(form->findChild<TdbMemo *>(QStringLiteral("mmNote"))->toPlainText(), QString());
    form->hide();
}

void tst_KeyboardFocus::ctrlTabTypesATabInAMemo()
{
    TestApplication app;
    QWidget *form = openEditForm(app);
    QVERIFY(form);
    auto *memo = form->findChild<TdbMemo *>(QStringLiteral("mmNote"));
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("a"));
    QTest::keyClick(memo, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral("b"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("a\tb"));
    QCOMPARE(focusName(), QStringLiteral("mmNote"));
    form->hide();
}

// The page control that takes the focus when the form opens shows a focus frame on its
// current tab, as it would had the user tabbed to it.
void tst_KeyboardFocus::focusedPageControlIsMarked()
{
    TestApplication app;
    QWidget *form = openEditForm(app);
    QVERIFY(form);
    auto *pages = form->findChild<QTabWidget *>(QStringLiteral("pc"));
    QTabBar *tabs = pages->tabBar();
    QTRY_VERIFY(tabs->hasFocus());
    const QImage focused = tabs->grab().toImage();
    form->findChild<QWidget *>(QStringLiteral("edName"))->setFocus();
    QTRY_VERIFY(!tabs->hasFocus());
    const QImage unfocused = tabs->grab().toImage();
    QVERIFY(focused != unfocused);
    form->hide();
}

QTEST_MAIN(tst_KeyboardFocus)
#include "tst_keyboardfocus.moc"
