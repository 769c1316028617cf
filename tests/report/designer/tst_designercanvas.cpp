/*
 * Drives the designer's canvas with mouse and key events and checks what they leave in the
 * selection, the model and the undo stack. The Canvas fixture opens a known template in a shown
 * window and turns scene positions into viewport pixels, so tests speak in template units. Most
 * tests act through the view, a panel or an action and then read the result through the editor.
 * The memo editor is also tried alone, without a window.
 */
#include "DesignerFixture.h"
#include "ModalDriver.h"
#include "report/designer/BandItem.h"
#include "report/designer/DesignerEditor.h"
#include "report/designer/DesignerScene.h"
#include "report/designer/DesignerView.h"
#include "report/designer/MemoEditor.h"
#include "report/designer/ObjectItem.h"
#include "report/designer/PropertyPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTreeWidget>

using namespace report;

namespace {

// story_customer.fr3: the title band holds Heading; the data band Who (0..400 units) and
// What (420..710), both 20 high.
struct Canvas : DesignerFixture
{
    // A QVERIFY in here could not stop the test that makes the Canvas, so the outcome of the wait
    // is kept in exposed and each test checks it first.
    Canvas()
    {
        w().openFile(QStringLiteral(VANTREL_FIXTURES_DIR "/report/story_customer.fr3"));
        w().show();
        exposed = QTest::qWaitForWindowExposed(&w());
        // A fixed zoom makes a drag of so many units cover the same number of pixels in each test.
        w().view().setZoom(1);
        QApplication::processEvents();
    }
    bool exposed = false;
    // A graphics view gets its mouse events through its viewport, and mapFromScene() gives
    // positions in the viewport's coordinates, so both belong together.
    QWidget *viewport() { return w().view().viewport(); }
    QPoint at(QPointF scene) { return w().view().mapFromScene(scene); }
    QRectF box(const QString &name) { return w().scene().object(name)->sceneBox(); }
    // Looks the name up again at each call, so it still finds an object that has moved to another
    // band. The result is dereferenced unchecked: the name must exist on the current page.
    const ReportObject &object(const QString &name)
    {
        return *objectAt(w().editor().page(), findByName(w().editor().page(), name));
    }
    // Sends one move halfway and one at the end, so the canvas sees a drag in progress rather than
    // a jump. Both ends are scene positions.
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(viewport(), Qt::LeftButton, mods, at(from));
        QTest::mouseMove(viewport(), at((from + to) / 2));
        QTest::mouseMove(viewport(), at(to));
        QTest::mouseRelease(viewport(), Qt::LeftButton, mods, at(to));
        QApplication::processEvents();
    }
};

} // namespace

class tst_DesignerCanvas : public QObject
{
    Q_OBJECT

private slots:
    void clicksSelect();
    void rubberBandSelects();
    void moveSnapsToTheGridAndToEdges();
    void resizeByTheHandle();
    void objectDraggedIntoAnotherBand();
    void bandHeightByItsLowerEdge();
    void propertyPanelSetsFrameFontAndPage();
    void memoEditorInsertsWhatItOffers();
    void doubleClickEditsTheText();
    void alignAndSameSize_data();
    void alignAndSameSize();
    void pagesAreTabs();
    void deleteKeyRemovesTheSelection();
};

void tst_DesignerCanvas::clicksSelect()
{
    Canvas c;
    QVERIFY(c.exposed);
    QTest::mouseClick(c.viewport(), Qt::LeftButton, {}, c.at(c.box("Who").center()));
    QCOMPARE(c.w().editor().selection(), QStringList{"Who"});
    QTest::mouseClick(c.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      c.at(c.box("What").center()));
    QCOMPARE(c.w().editor().selection(), QStringList({"Who", "What"}));
    // Shift and a click on an object already selected takes it out again and leaves the other.
    QTest::mouseClick(c.viewport(), Qt::LeftButton, Qt::ShiftModifier, c.at(c.box("Who").center()));
    QCOMPARE(c.w().editor().selection(), QStringList{"What"});
    // A band's title selects the band; the empty paper, nothing.
    BandItem *title = c.w().scene().band(findByName(c.w().editor().page(), "ReportTitle1").band);
    QTest::mouseClick(c.viewport(), Qt::LeftButton, {}, c.at(title->titleRect().center()));
    QCOMPARE(c.w().editor().selection(), QStringList{"ReportTitle1"});
    QTest::mouseClick(c.viewport(), Qt::LeftButton, {},
                      c.at(c.w().scene().marginOrigin() + QPointF(300, 600)));
    QVERIFY(c.w().editor().selection().isEmpty());
}

void tst_DesignerCanvas::rubberBandSelects()
{
    Canvas c;
    QVERIFY(c.exposed);
    const QRectF who = c.box("Who"), what = c.box("What");
    // From the paper below the bands up across both data memos.
    c.drag(QPointF(who.left() + 50, who.bottom() + 80), QPointF(what.left() + 10, who.top() + 5));
    QCOMPARE(c.w().editor().selection(), QStringList({"Who", "What"}));
    // Now x runs from 50 to 60, over Who alone. Without Shift the new band replaces the old
    // selection.
    c.drag(QPointF(who.left() + 50, who.bottom() + 80), QPointF(who.left() + 60, who.top() + 5));
    QCOMPARE(c.w().editor().selection(), QStringList{"Who"});
}

void tst_DesignerCanvas::moveSnapsToTheGridAndToEdges()
{
    Canvas c;
    QVERIFY(c.exposed);
    const double mm = kUnitsPerMm;
    // Moved by 10.3 mm: the grid makes it 10 mm.
    QPointF from = c.box("Heading").center();
    c.drag(from, from + QPointF(10.3 * mm, 0));
    QCOMPARE(templateNumber(c.object("Heading").left), templateNumber(10 * mm));
    // What moved close to the right edge of Who, 420 - 400 = 20 units away, then 2 more:
    // its left edge takes Who's right edge.
    from = c.box("What").center();
    // The left edge goes from 420 to 402, which is 2 units from Who's right edge at 400 and close
    // enough to be caught.
    c.drag(from, from - QPointF(18, 0));
    QCOMPARE(c.object("What").left, 400.0);
    QCOMPARE(c.object("What").top, 0.0);
    // One entry for each drag, although each sent two mouse moves: a single undo takes back a
    // whole move.
    QCOMPARE(c.w().document().undoStack().count(), 2);
}

void tst_DesignerCanvas::resizeByTheHandle()
{
    Canvas c;
    QVERIFY(c.exposed);
    QTest::mouseClick(c.viewport(), Qt::LeftButton, {}, c.at(c.box("What").center()));
    const QRectF box = c.box("What");
    // The right-hand middle handle, 20 mm further right.
    const QPointF handle(box.right(), box.center().y());
    // The 3 units downwards are deliberate: this handle changes the width alone, so the height
    // must still be 20 afterwards.
    c.drag(handle, handle + QPointF(20 * kUnitsPerMm, 3));
    // The left edge stays (the click that selected it moved nothing); the right one goes
    // to the grid line 20 mm on.
    QCOMPARE(c.object("What").left, 420.0);
    // It is the edge that goes to the grid, not the width: 710 units plus 20 mm, rounded to whole
    // millimetres. The width is what remains from the unmoved left edge at 420.
    const double right = std::round((420 + 290 + 20 * kUnitsPerMm) / kUnitsPerMm) * kUnitsPerMm;
    QCOMPARE(templateNumber(c.object("What").left + c.object("What").width), templateNumber(right));
    QCOMPARE(c.object("What").height, 20.0);
    // The click that selected the object left no entry of its own.
    QCOMPARE(c.w().document().undoStack().count(), 1);
}

void tst_DesignerCanvas::objectDraggedIntoAnotherBand()
{
    Canvas c;
    QVERIFY(c.exposed);
    const ObjectRef title = findByName(c.w().editor().page(), "ReportTitle1");
    const QRectF titleRect = c.w().scene().band(title.band)->bandRect();
    const QPointF from = c.box("What").topLeft() + QPointF(5, 5);
    // The object is held 5 units below its top and dropped 8 below the band's, so its top lands
    // about 3 units into the band, before any snapping.
    c.drag(from, QPointF(from.x(), titleRect.top() + 8));
    // Has to be looked up after the drag, since a reference holds the band's index and the object
    // has changed bands.
    const ObjectRef what = findByName(c.w().editor().page(), "What");
    QCOMPARE(what.band, title.band);
    // Its place is now counted from the title band's corner.
    QVERIFY(c.object("What").top >= 0 && c.object("What").top < titleRect.height());
    // Heading was there before; What makes two.
    QCOMPARE(int(c.w().editor().page().bands[size_t(title.band)].objects.size()), 2);
}

void tst_DesignerCanvas::bandHeightByItsLowerEdge()
{
    Canvas c;
    QVERIFY(c.exposed);
    const ObjectRef master = findByName(c.w().editor().page(), "MasterData1");
    const QRectF band = c.w().scene().band(master.band)->bandRect();
    // Grips the lower edge 5 units in from the band's right end.
    const QPointF edge(band.right() - 5, band.bottom());
    c.drag(edge, edge + QPointF(0, 10 * kUnitsPerMm));
    const ReportBand &b = c.w().editor().page().bands[size_t(master.band)];
    // 20 units and 10 mm, to the whole millimetre of the grid.
    QCOMPARE(templateNumber(b.height), templateNumber(15 * kUnitsPerMm));
}

// Changes made in the panel reach both selected objects, and with nothing selected the page
// itself. The panel is rebuilt before each lookup, so the test never uses a widget that an earlier
// rebuild may have replaced.
void tst_DesignerCanvas::propertyPanelSetsFrameFontAndPage()
{
    Canvas c;
    QVERIFY(c.exposed);
    PropertyPanel &panel = c.w().properties();
    c.w().editor().setSelection({"Who", "What"});
    panel.rebuildNow();
    auto *bottom = panel.findChild<QCheckBox *>(QStringLiteral("prop_Frame.Typ.8"));
    QVERIFY(bottom);
    bottom->click();
    panel.rebuildNow();
    auto *left = panel.findChild<QCheckBox *>(QStringLiteral("prop_Frame.Typ.1"));
    left->click();
    panel.rebuildNow();
    auto *size = qobject_cast<QLineEdit *>(panel.editorFor(QStringLiteral("Font.Height")));
    QCOMPARE(size->text(), QStringLiteral("10"));
    size->setText(QStringLiteral("12"));
    // setText() does not emit this signal, which Qt sends when a user presses Enter or leaves the
    // field, so the test sends it.
    emit size->editingFinished();
    for (const char *name : {"Who", "What"}) {
        // The sides are bits added together: 8 for the bottom and 1 for the left make 9. The
        // second click must keep the first one's bit.
        QCOMPARE(c.object(name).frame.typ, 9);
        // The panel shows points, the model holds a negative pixel height at 96 dots per inch: 12
        // * 96 / 72 = 16.
        QCOMPARE(c.object(name).font.height, -16);
    }
    // The page's own properties when nothing is selected: landscape swaps the sides.
    c.w().editor().setSelection({});
    panel.rebuildNow();
    auto *orientation = qobject_cast<QComboBox *>(panel.editorFor(QStringLiteral("Orientation")));
    orientation->setFocus();
    QTest::keyClick(orientation, Qt::Key_Down);
    const ReportPage &page = c.w().editor().page();
    QCOMPARE(page.orientation, Orientation::Landscape);
    QCOMPARE(page.paperWidth, 297.0);
    QCOMPARE(page.paperHeight, 210.0);
    panel.rebuildNow();
    auto *margin = qobject_cast<QLineEdit *>(panel.editorFor(QStringLiteral("LeftMargin")));
    // A decimal comma is accepted as typed, but the attribute kept for the template has a point.
    margin->setText(QStringLiteral("12,5"));
    emit margin->editingFinished();
    QCOMPARE(c.w().editor().page().leftMargin, 12.5);
    QCOMPARE(c.w().editor().page().attributes.value("LeftMargin"), QStringLiteral("12.5"));
}

void tst_DesignerCanvas::memoEditorInsertsWhatItOffers()
{
    MemoEditor editor(DesignerTexts::english(), {QStringLiteral("qty")},
                      {{QStringLiteral("Shop"), QStringLiteral("'Corner'"), QString()}});
    editor.setText(QStringLiteral("Total\r\n"));
    // Items go in at the cursor, so it is put after the line break first.
    editor.editor()->moveCursor(QTextCursor::End);
    QTreeWidget *tree = editor.insertables();
    for (const QString &item :
         {QStringLiteral("qty"), QStringLiteral("Shop"), QStringLiteral("Page number")}) {
        const QList<QTreeWidgetItem *> found =
            tree->findItems(item, Qt::MatchExactly | Qt::MatchRecursive);
        // Also guards front() below, since a failed comparison leaves the test before an empty
        // list is used.
        QCOMPARE(found.size(), 1);
        editor.insertItem(found.front());
    }
    // A data column becomes a quoted field of Report, a variable its bare name in brackets, and
    // the page number its own expression. The line break comes back as CR LF.
    QCOMPARE(editor.text(), QStringLiteral("Total\r\n[Report.\"qty\"][Shop][Page#]"));
}

void tst_DesignerCanvas::doubleClickEditsTheText()
{
    Canvas c;
    QVERIFY(c.exposed);
    bool shown = false;
    // Set up before the double click, because the editor opens and closes while mouseDClick() is
    // still running: shown is checked right after it.
    whenModalShown<MemoEditor>([&](MemoEditor *editor) {
        shown = true;
        QCOMPARE(editor->text(), QStringLiteral("Name: [Report.\"name\"]"));
        editor->editor()->moveCursor(QTextCursor::End);
        // A plain line feed goes in here, while the template's text must hold CR LF.
        editor->editor()->insertPlainText(QStringLiteral("\nSince 2020"));
        editor->accept();
    });
    QTest::mouseDClick(c.viewport(), Qt::LeftButton, {}, c.at(c.box("Who").center()));
    QVERIFY(shown);
    QCOMPARE(c.object("Who").text, QStringLiteral("Name: [Report.\"name\"]\r\nSince 2020"));
}

// Deleting a band takes its objects along: What goes although it was not selected. Who is both
// selected and on the deleted band, yet the whole deletion is one undo entry.
void tst_DesignerCanvas::deleteKeyRemovesTheSelection()
{
    Canvas c;
    QVERIFY(c.exposed);
    c.w().editor().setSelection({"Who", "MasterData1"});
    QTest::keyClick(&c.w().view(), Qt::Key_Delete);
    QVERIFY(!findByName(c.w().editor().page(), "MasterData1").isValid());
    QVERIFY(!findByName(c.w().editor().page(), "What").isValid());
    QVERIFY(findByName(c.w().editor().page(), "Heading").isValid());
    QVERIFY(c.w().editor().selection().isEmpty());
    QCOMPARE(c.w().document().undoStack().count(), 1);
}

void tst_DesignerCanvas::alignAndSameSize_data()
{
    // Who (0, 0, 400 x 20) leads; What (420, 0, 290 x 20) follows, first moved to (420, 10).
    QTest::addColumn<QString>("action");
    QTest::addColumn<QRectF>("what");
    QTest::newRow("left") << "actAlignLeft" << QRectF(0, 10, 290, 20);
    // Right edges meet at 400, so the left edge is 400 - 290 = 110.
    QTest::newRow("right") << "actAlignRight" << QRectF(110, 10, 290, 20);
    QTest::newRow("top") << "actAlignTop" << QRectF(420, 0, 290, 20);
    QTest::newRow("bottom") << "actAlignBottom" << QRectF(420, 0, 290, 20);
    // Who's centre is at 200, and half of What's width is 145: 200 - 145 = 55.
    QTest::newRow("horizontal centres") << "actAlignHCenter" << QRectF(55, 10, 290, 20);
    QTest::newRow("vertical centres") << "actAlignVCenter" << QRectF(420, 0, 290, 20);
    QTest::newRow("same width") << "actSameWidth" << QRectF(420, 10, 400, 20);
    // Both are 20 high already, so this gives the same box as the same width.
    QTest::newRow("same size") << "actSameSize" << QRectF(420, 10, 400, 20);
}

void tst_DesignerCanvas::alignAndSameSize()
{
    QFETCH(QString, action);
    QFETCH(QRectF, what);
    Canvas c;
    QVERIFY(c.exposed);
    c.w().editor().setSelection({"What"});
    // Both objects start with their top at 0; without this shift the vertical alignments would
    // pass without doing anything.
    c.w().editor().moveSelection(0, 10);
    // The order matters: the first name is the one the others are fitted to.
    c.w().editor().setSelection({"Who", "What"});
    c.w().action(action)->trigger();
    const ReportObject &o = c.object("What");
    QCOMPARE(QRectF(o.left, o.top, o.width, o.height), what);
    // The leading object must not move or change size.
    const ReportObject &who = c.object("Who");
    QCOMPARE(QRectF(who.left, who.top, who.width, who.height), QRectF(0, 0, 400, 20));
}

// The tabs, the editor's current page and the scene must stay in step, whichever of them a change
// starts from: an action adds or deletes a page, and the tab bar switches between them.
void tst_DesignerCanvas::pagesAreTabs()
{
    Canvas c;
    QVERIFY(c.exposed);
    QTabBar &tabs = c.w().pageTabs();
    QCOMPARE(tabs.count(), 1);
    c.w().action(QStringLiteral("actNewPage"))->trigger();
    QCOMPARE(tabs.count(), 2);
    QCOMPARE(tabs.currentIndex(), 1);
    QCOMPARE(tabs.tabText(1), QStringLiteral("Page2"));
    // The new page is empty; the first one keeps its bands.
    QVERIFY(c.w().scene().bands().empty());
    QCOMPARE(c.w().scene().paperRect().width(), 210 * kUnitsPerMm);
    tabs.setCurrentIndex(0);
    // Choosing a tab changes the editor's page, and the scene shows that page's two bands again.
    QCOMPARE(c.w().editor().currentPage(), 0);
    QCOMPARE(int(c.w().scene().bands().size()), 2);
    // The delete action removes the current page, so the empty one is chosen first.
    tabs.setCurrentIndex(1);
    c.w().action(QStringLiteral("actDeletePage"))->trigger();
    QCOMPARE(tabs.count(), 1);
    QCOMPARE(int(c.w().document().model().pages.size()), 1);
    QCOMPARE(int(c.w().scene().bands().size()), 2);
}

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(tst_DesignerCanvas)
#include "tst_designercanvas.moc"
