#include "DesignerFixture.h"
#include "report/designer/DesignerEditor.h"
#include "report/designer/DialogEdits.h"
#include "report/designer/DialogView.h"
#include "report/template/DialogPage.h"
#include "report/template/TemplateReader.h"

#include <QGraphicsRectItem>
#include <QTabBar>

#include <functional>

using namespace report;

using DialogEdit = std::function<bool(ReportTemplate &)>;
Q_DECLARE_METATYPE(DialogEdit)

namespace {

const DialogControl *controlNamed(const DialogPage &page, const QString &name)
{
    for (const DialogControl &c : page.controls)
        if (c.name == name)
            return &c;
    return nullptr;
}

// The kept form's text on the designer's document.
QString formXml(DesignerFixture &f)
{
    const ReportTemplate &t = f.w().document().model();
    const int index = keptDialogIndex(t, 0);
    return index < 0 ? QString() : t.kept[size_t(index)].xml;
}

} // namespace

class tst_DesignerDialogs : public QObject
{
    Q_OBJECT

private slots:
    void editsSaveAndReadBack();
    void undoAndRedoEachEdit_data();
    void undoAndRedoEachEdit();
    void untouchedAttributesStayAsWritten();
    void unknownFormOrControlChangesNothing();
    void reportPageEditBesideTheForm();
    void formTabDragsAControl();
};

// Moves and resizes the edit, changes its text and the check box's caption, saves, and
// reads the file back as the engine does.
void tst_DesignerDialogs::editsSaveAndReadBack()
{
    DesignerFixture f;
    QVERIFY(f.w().openFile(QStringLiteral(VANTREL_FIXTURES_DIR "/report/dialog_page.fr3")));
    DesignerDocument &doc = f.w().document();
    QCOMPARE(dialogCount(doc.model()), 1);
    doc.change(QStringLiteral("move"), [](ReportTemplate &t) {
        QVERIFY(setDialogGeometry(t, 0, QStringLiteral("Edit1"), QRectF(104.5, 20, 180, 24)));
    });
    doc.change(QStringLiteral("text"), [](ReportTemplate &t) {
        QVERIFY(setDialogAttribute(t, 0, QStringLiteral("Edit1"), QStringLiteral("Text"),
                                   QStringLiteral("Bergen")));
    });
    doc.change(QStringLiteral("caption"), [](ReportTemplate &t) {
        QVERIFY(setDialogAttribute(t, 0, QStringLiteral("CheckBox1"), QStringLiteral("Caption"),
                                   QStringLiteral("С итогами")));
    });
    doc.change(QStringLiteral("form"), [](ReportTemplate &t) {
        QVERIFY(setDialogAttribute(t, 0, {}, QStringLiteral("Width"), QStringLiteral("400")));
    });
    QCOMPARE(doc.undoStack().count(), 4);

    const QString path = f.path(QStringLiteral("saved.fr3"));
    doc.saveAs(path, PlatformTexts::forLanguage(0x0409));
    const std::vector<DialogPage> pages = dialogPagesOf(readTemplateFile(path));
    QCOMPARE(pages.size(), size_t(1));
    QCOMPARE(pages[0].width, 400.0);
    QCOMPARE(pages[0].caption, QStringLiteral("Sales report"));
    const DialogControl *edit = controlNamed(pages[0], QStringLiteral("Edit1"));
    QVERIFY(edit);
    QCOMPARE(edit->kind, DialogControlKind::Edit);
    QCOMPARE(QRectF(edit->left, edit->top, edit->width, edit->height), QRectF(104.5, 20, 180, 24));
    QCOMPARE(edit->text, QStringLiteral("Bergen"));
    const DialogControl *check = controlNamed(pages[0], QStringLiteral("CheckBox1"));
    QVERIFY(check);
    QCOMPARE(check->caption, QStringLiteral("С итогами"));
    QCOMPARE(QRectF(check->left, check->top, check->width, check->height), QRectF(96, 76, 200, 17));
}

void tst_DesignerDialogs::undoAndRedoEachEdit_data()
{
    QTest::addColumn<DialogEdit>("edit");
    QTest::newRow("move and resize") << DialogEdit([](ReportTemplate &t) {
        return setDialogGeometry(t, 0, QStringLiteral("Button1"), QRectF(10, 180, 90, 30));
    });
    QTest::newRow("text") << DialogEdit([](ReportTemplate &t) {
        return setDialogAttribute(t, 0, QStringLiteral("Edit1"), QStringLiteral("Text"), {});
    });
    QTest::newRow("name") << DialogEdit([](ReportTemplate &t) {
        return setDialogAttribute(t, 0, QStringLiteral("Label1"), QStringLiteral("Name"),
                                  QStringLiteral("CityLabel"));
    });
    QTest::newRow("new attribute") << DialogEdit([](ReportTemplate &t) {
        return setDialogAttribute(t, 0, QStringLiteral("DateEdit1"), QStringLiteral("Caption"),
                                  QStringLiteral("From"));
    });
}

// One step each: undo gives back the file as opened, redo the edited one.
void tst_DesignerDialogs::undoAndRedoEachEdit()
{
    QFETCH(DialogEdit, edit);
    DesignerFixture f;
    QVERIFY(f.w().openFile(QStringLiteral(VANTREL_FIXTURES_DIR "/report/dialog_page.fr3")));
    DesignerDocument &doc = f.w().document();
    const QByteArray before = f.xml();
    doc.change(QStringLiteral("edit"), [&](ReportTemplate &t) { QVERIFY(edit(t)); });
    QCOMPARE(doc.undoStack().count(), 1);
    const QByteArray after = f.xml();
    QVERIFY(after != before);
    doc.undoStack().undo();
    QCOMPARE(f.xml(), before);
    doc.undoStack().redo();
    QCOMPARE(f.xml(), after);
}

// Only the attribute edited changes: the others of the control, their order and the other
// controls stay as the file had them.
void tst_DesignerDialogs::untouchedAttributesStayAsWritten()
{
    DesignerFixture f;
    QVERIFY(f.w().openFile(QStringLiteral(VANTREL_FIXTURES_DIR "/report/dialog_page.fr3")));
    const QString before = formXml(f);
    f.w().document().change(QStringLiteral("move"), [](ReportTemplate &t) {
        QVERIFY(setDialogAttribute(t, 0, QStringLiteral("ComboBox1"), QStringLiteral("Top"),
                                   QStringLiteral("50")));
    });
    QString expected = before;
    const QString old = QStringLiteral("Name=\"ComboBox1\" Left=\"96\" Top=\"44\"");
    QVERIFY(expected.contains(old));
    expected.replace(old, QStringLiteral("Name=\"ComboBox1\" Left=\"96\" Top=\"50\""));
    QCOMPARE(formXml(f), expected);
    const DialogPage page = dialogPagesOf(f.w().document().model()).front();
    const DialogControl *combo = controlNamed(page, QStringLiteral("ComboBox1"));
    QVERIFY(combo);
    QCOMPARE(combo->items, QStringList({"North", "South"}));
    QCOMPARE(combo->itemIndex, 0);
}

void tst_DesignerDialogs::unknownFormOrControlChangesNothing()
{
    DesignerFixture f;
    QVERIFY(f.w().openFile(QStringLiteral(VANTREL_FIXTURES_DIR "/report/dialog_page.fr3")));
    ReportTemplate t = f.w().document().model();
    const QByteArray before = writeTemplateData(t);
    QVERIFY(!setDialogAttribute(t, 0, QStringLiteral("NoSuchControl"), QStringLiteral("Left"),
                                QStringLiteral("1")));
    QVERIFY(!setDialogGeometry(t, 1, QStringLiteral("Edit1"), QRectF(1, 1, 1, 1)));
    QCOMPARE(writeTemplateData(t), before);
}

// The report page is edited as before, and the form beside it is written back unchanged.
void tst_DesignerDialogs::reportPageEditBesideTheForm()
{
    DesignerFixture f;
    QVERIFY(f.w().openFile(QStringLiteral(VANTREL_FIXTURES_DIR "/report/dialog_page.fr3")));
    const QString form = formXml(f);
    DesignerEditor &e = f.w().editor();
    e.setSelection({QStringLiteral("Title")});
    e.moveSelection(5, 2);
    e.setAttribute(QStringLiteral("Font.Style"), QStringLiteral("1"));
    const QString path = f.path(QStringLiteral("saved.fr3"));
    f.w().document().saveAs(path, PlatformTexts::forLanguage(0x0409));
    const ReportTemplate read = readTemplateFile(path);
    QCOMPARE(read.pages.size(), size_t(1));
    const ObjectRef title = findByName(read.pages[0], QStringLiteral("Title"));
    const ReportObject *o = objectAt(read.pages[0], title);
    QVERIFY(o);
    QCOMPARE(o->left, 5.0);
    QCOMPARE(o->font.style, 1);
    QCOMPARE(formXml(f), form);
    const std::vector<DialogPage> pages = dialogPagesOf(read);
    QCOMPARE(pages.size(), size_t(1));
    QCOMPARE(pages[0].controls.size(), size_t(7));
}

// The form has a tab after the report page; a control dragged there moves in one step.
void tst_DesignerDialogs::formTabDragsAControl()
{
    DesignerFixture f;
    QVERIFY(f.w().openFile(QStringLiteral(VANTREL_FIXTURES_DIR "/report/dialog_page.fr3")));
    f.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w()));
    QTabBar &tabs = f.w().pageTabs();
    QCOMPARE(tabs.count(), 2);
    QCOMPARE(tabs.tabText(1), QStringLiteral("DialogPage1"));
    tabs.setCurrentIndex(1);
    DialogView &view = f.w().dialogView();
    QVERIFY(view.isVisible());
    QCOMPARE(view.dialog(), 0);

    const QPoint from = view.mapFromScene(QPointF(96 + 20, 12 + 10));
    const QPoint to = from + QPoint(30, 20);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.viewport(), from + QPoint(10, 5));
    QTest::mouseMove(view.viewport(), to);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);

    DesignerDocument &doc = f.w().document();
    QCOMPARE(doc.undoStack().count(), 1);
    const double scale = view.transform().m11();
    const DialogControl *edit =
        controlNamed(dialogPagesOf(doc.model()).front(), QStringLiteral("Edit1"));
    QVERIFY(edit);
    QCOMPARE(edit->left, 96 + 30 / scale);
    QCOMPARE(edit->top, 12 + 20 / scale);
    QCOMPARE(edit->width, 200.0);
    QCOMPARE(tabs.currentIndex(), 1); // the form stays shown after the change
    doc.undoStack().undo();
    QCOMPARE(controlNamed(dialogPagesOf(doc.model()).front(), QStringLiteral("Edit1"))->left, 96.0);
}

QTEST_MAIN(tst_DesignerDialogs)
#include "tst_designerdialogs.moc"
