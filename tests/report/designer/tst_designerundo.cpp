#include "DesignerFixture.h"
#include "report/designer/DesignerEditor.h"

#include <functional>

using namespace report;

using Edit = std::function<void(DesignerEditor &)>;
Q_DECLARE_METATYPE(Edit)

namespace {

// Selects elements of the first page by name.
Edit selecting(QStringList names, Edit then)
{
    return [names, then](DesignerEditor &e) {
        e.setSelection(names);
        then(e);
    };
}

} // namespace

class tst_DesignerUndo : public QObject
{
    Q_OBJECT

private slots:
    void undoGivesBackTheExactTemplate_data();
    void undoGivesBackTheExactTemplate();
    void arrowKeysMergeIntoOneStep();
};

void tst_DesignerUndo::undoGivesBackTheExactTemplate_data()
{
    QTest::addColumn<Edit>("edit");
    // On story_customer.fr3: a title with the memo Heading, a data band with Who and What.
    QTest::newRow("move") << selecting({"Who", "What"},
                                       [](DesignerEditor &e) { e.moveSelection(7.5, 3.25); });
    QTest::newRow("mouse move into another band") << selecting({"Who"}, [](DesignerEditor &e) {
        const ObjectRef who = findByName(e.page(), QStringLiteral("Who"));
        const ObjectRef title = findByName(e.page(), QStringLiteral("ReportTitle1"));
        e.place({{who, title.band, QRectF(12, 4, 300, 18)}});
    });
    QTest::newRow("resize") << selecting({"What"},
                                         [](DesignerEditor &e) { e.resizeSelection(-20.4, 6); });
    QTest::newRow("band height") << Edit([](DesignerEditor &e) {
        e.resizeBand(findByName(e.page(), QStringLiteral("ReportTitle1")).band, 80);
    });
    QTest::newRow("property") << selecting({"Heading"}, [](DesignerEditor &e) {
        e.setAttribute(QStringLiteral("Font.Style"), QStringLiteral("1"));
    });
    QTest::newRow("property removed") << selecting({"Heading"}, [](DesignerEditor &e) {
        e.setAttribute(QStringLiteral("Font.Height"), QString());
    });
    QTest::newRow("page orientation") << Edit([](DesignerEditor &e) {
        e.setPageAttribute(QStringLiteral("Orientation"), QStringLiteral("poLandscape"));
    });
    QTest::newRow("add object") << Edit([](DesignerEditor &e) {
        e.insertObject(QStringLiteral("TfrxShapeView"), 0, QPointF(30, 2));
    });
    QTest::newRow("add band") << Edit(
        [](DesignerEditor &e) { e.insertBand(BandKind::GroupHeader); });
    QTest::newRow("delete object")
        << selecting({"Who"}, [](DesignerEditor &e) { e.removeSelection(); });
    QTest::newRow("delete band") << selecting({"MasterData1"},
                                              [](DesignerEditor &e) { e.removeSelection(); });
    QTest::newRow("paste") << selecting({"Heading"}, [](DesignerEditor &e) {
        e.copySelection();
        e.paste();
    });
    QTest::newRow("cut") << selecting({"What"}, [](DesignerEditor &e) { e.cutSelection(); });
    QTest::newRow("align") << selecting(
        {"What", "Who"}, [](DesignerEditor &e) { e.align(DesignerEditor::Align::Left); });
    QTest::newRow("send to back") << selecting({"What"}, [](DesignerEditor &e) { e.sendToBack(); });
    QTest::newRow("bring to front")
        << selecting({"Who"}, [](DesignerEditor &e) { e.bringToFront(); });
    QTest::newRow("add page") << Edit([](DesignerEditor &e) { e.addPage(); });
    QTest::newRow("rename") << selecting({"Who"}, [](DesignerEditor &e) {
        e.setAttribute(QStringLiteral("Name"), QStringLiteral("Customer"));
    });
}

void tst_DesignerUndo::undoGivesBackTheExactTemplate()
{
    QFETCH(Edit, edit);
    DesignerFixture f;
    QVERIFY(f.w().openFile(QStringLiteral(VANTREL_FIXTURES_DIR "/report/story_customer.fr3")));
    const QByteArray before = f.xml();
    edit(f.w().editor());
    const QByteArray after = f.xml();
    QVERIFY(after != before);
    QVERIFY(f.w().isWindowModified());
    QUndoStack &undo = f.w().document().undoStack();
    QCOMPARE(undo.count(), 1);
    undo.undo();
    QCOMPARE(f.xml(), before);
    QVERIFY(!f.w().isWindowModified());
    undo.redo();
    QCOMPARE(f.xml(), after);
}

void tst_DesignerUndo::arrowKeysMergeIntoOneStep()
{
    DesignerFixture f;
    QVERIFY(f.w().openFile(QStringLiteral(VANTREL_FIXTURES_DIR "/report/story_customer.fr3")));
    f.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w()));
    const QByteArray before = f.xml();
    f.w().editor().setSelection({QStringLiteral("What")});
    QWidget *view = f.w().findChild<QWidget *>(QStringLiteral("designerView"));
    QVERIFY(view);
    const auto what = [&] {
        return *objectAt(f.w().editor().page(), findByName(f.w().editor().page(), "What"));
    };
    const ReportObject start = what();
    QTest::keyClick(view, Qt::Key_Right);                     // one grid step: 1 mm
    QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier); // one unit
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);  // one unit wider
    // Written with five decimals, as every number the designer writes.
    QCOMPARE(templateNumber(what().left), templateNumber(start.left + kUnitsPerMm));
    QCOMPARE(what().top, start.top + 1);
    QCOMPARE(what().width, start.width + 1);
    QCOMPARE(what().height, start.height);
    // The two moves are one step, the resize another.
    QCOMPARE(f.w().document().undoStack().count(), 2);
    f.w().document().undoStack().undo();
    f.w().document().undoStack().undo();
    QCOMPARE(f.xml(), before);
}

QTEST_MAIN(tst_DesignerUndo)
#include "tst_designerundo.moc"
