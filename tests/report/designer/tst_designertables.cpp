#include "DesignerFixture.h"
#include "report/designer/BandItem.h"
#include "report/designer/DesignLook.h"
#include "report/designer/DesignerEditor.h"
#include "report/designer/DesignerScene.h"
#include "report/designer/DesignerView.h"
#include "report/designer/PropertyPanel.h"
#include "report/designer/TemplateEdits.h"
#include "report/expr/FormatSettings.h"
#include "report/template/TemplateReader.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace report;

namespace {

const ReportObject *tableOf(const ReportTemplate &t)
{
    for (const ReportBand &b : t.pages.front().bands)
        for (const ReportObject &o : b.objects)
            if (o.kind == ObjectKind::Table)
                return &o;
    return nullptr;
}

double sumOfColumns(const ReportObject &table)
{
    double w = 0;
    for (const ReportTableColumn &c : table.tableColumns)
        w += c.width;
    return w;
}

double sumOfRows(const ReportObject &table)
{
    double h = 0;
    for (const ReportTableRow &r : table.tableRows)
        h += r.height;
    return h;
}

// The boxes of the cells as the designer draws them (mm from the table's corner).
QList<QRectF> drawnCells(const ReportObject &table)
{
    const PreparedReport look = DesignLook(FormatSettings::english(), QString()).object(table);
    QList<QRectF> out;
    for (const PageObject &o : look.pages.front().objects)
        if (o.role == ObjectRole::Text)
            out << QRectF(o.x, o.y, o.w, o.h);
    return out;
}

} // namespace

// Tables in the designer, and the switches that decide whether and where pages, bands and
// texts print: placed from the toolbox, drawn cell by cell, moved and sized with their
// columns and rows, each change one undo step.
class tst_DesignerTables : public QObject
{
    Q_OBJECT

private slots:
    void tableFromTheToolbox();
    void sizedTableKeepsItsShares();
    void switchesWrittenByTheirNames_data();
    void switchesWrittenByTheirNames();
    void frameColourIsEverySidesColour();
};

void tst_DesignerTables::tableFromTheToolbox()
{
    DesignerFixture f;
    DesignerWindow &w = f.w();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.editor().insertBand(BandKind::ReportTitle);
    QApplication::processEvents();
    BandItem *title = w.scene().bands().front();
    w.view().setZoom(1);
    w.view().centerOn(title->bandRect().topLeft());
    w.action(QStringLiteral("toolTable"))->trigger();
    const QPointF at = title->bandRect().topLeft() + QPointF(10 * kUnitsPerMm, 1);
    QTest::mouseClick(w.view().viewport(), Qt::LeftButton, {}, w.view().mapFromScene(at));
    const ReportObject *table = tableOf(w.document().model());
    QVERIFY(table);
    QCOMPARE(table->className, QStringLiteral("TfrxTableObject"));
    QCOMPARE(table->name, QStringLiteral("Table1"));
    QCOMPARE(table->tableColumns.size(), size_t(3));
    QCOMPARE(table->tableRows.size(), size_t(3));
    QCOMPARE(table->tableCells.size(), size_t(9));
    QVERIFY(qAbs(sumOfColumns(*table) - table->width) < 0.01);
    QVERIFY(qAbs(sumOfRows(*table) - table->height) < 0.01);
    for (const ReportObject &cell : table->tableCells)
        QCOMPARE(cell.frame.typ, 15);
    // The panel offers no frame or fill of the table's own: its cells have them.
    QApplication::processEvents();
    QVERIFY(w.properties().findChild<QLineEdit *>(QStringLiteral("prop_Width")));
    QVERIFY(!w.properties().findChild<QCheckBox *>(QStringLiteral("prop_Frame.Typ.1")));
    // Drawn as it prints: nine framed cells filling its box.
    const QList<QRectF> cells = drawnCells(*table);
    QCOMPARE(cells.size(), 9);
    QVERIFY(qAbs(cells.last().right() - table->width / kUnitsPerMm) < 0.01);
    QVERIFY(qAbs(cells.last().bottom() - table->height / kUnitsPerMm) < 0.01);
    // Saved and read again, it is the same table; one undo takes it away.
    const ReportTemplate again = readTemplateData(f.xml(), QString());
    QCOMPARE(tableOf(again)->tableCells.size(), size_t(9));
    w.document().undoStack().undo();
    QVERIFY(!tableOf(w.document().model()));
}

void tst_DesignerTables::sizedTableKeepsItsShares()
{
    DesignerFixture f;
    DesignerEditor &e = f.w().editor();
    e.insertBand(BandKind::ReportTitle);
    const QString name = e.insertObject(QStringLiteral("TfrxTableObject"), 0, QPointF(0, 0));
    const QByteArray before = f.xml();
    e.setSelection({name});
    const ReportObject was = *tableOf(f.w().document().model());
    e.resizeSelection(was.width, -was.height / 2); // twice as wide, half as high
    const ReportObject &now = *tableOf(f.w().document().model());
    QVERIFY(qAbs(now.width - 2 * was.width) < 0.01);
    for (size_t i = 0; i < now.tableColumns.size(); ++i)
        QVERIFY(qAbs(now.tableColumns[i].width - 2 * was.tableColumns[i].width) < 0.01);
    for (size_t i = 0; i < now.tableRows.size(); ++i)
        QVERIFY(qAbs(now.tableRows[i].height - was.tableRows[i].height / 2) < 0.01);
    // The property panel's width sizes the columns too.
    e.setAttribute(QStringLiteral("Width"), templateNumber(3 * was.width));
    QVERIFY(qAbs(sumOfColumns(*tableOf(f.w().document().model())) - 3 * was.width) < 0.01);
    // Moved, its parts stay as they are.
    e.moveSelection(15, 4);
    const ReportObject &moved = *tableOf(f.w().document().model());
    QVERIFY(qAbs(moved.left - (was.left + 15)) < 0.01);
    QVERIFY(qAbs(sumOfColumns(moved) - 3 * was.width) < 0.01);
    for (int i = 0; i < 3; ++i)
        f.w().document().undoStack().undo();
    QCOMPARE(f.xml(), before);
}

void tst_DesignerTables::switchesWrittenByTheirNames_data()
{
    QTest::addColumn<QString>("select"); // "page", "band" or "memo"
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<bool>("defaultOn");
    QTest::newRow("band splits") << "band"
                                 << "AllowSplit" << false;
    QTest::newRow("page without data") << "page"
                                       << "PrintIfEmpty" << true;
    QTest::newRow("endless height") << "page"
                                    << "EndlessHeight" << false;
    QTest::newRow("endless width") << "page"
                                   << "EndlessWidth" << false;
    QTest::newRow("repeated values") << "memo"
                                     << "SuppressRepeated" << false;
    QTest::newRow("ruled memo") << "memo"
                                << "Underlines" << false;
}

void tst_DesignerTables::switchesWrittenByTheirNames()
{
    QFETCH(QString, select);
    QFETCH(QString, attribute);
    QFETCH(bool, defaultOn);
    DesignerFixture f;
    DesignerWindow &w = f.w();
    DesignerEditor &e = w.editor();
    const QString band = e.insertBand(BandKind::MasterData);
    const QString memo = e.insertObject(QStringLiteral("TfrxMemoView"), 0, QPointF(0, 0));
    e.setSelection(select == u"page" ? QStringList()
                                     : QStringList{select == u"band" ? band : memo});
    QApplication::processEvents();
    auto *box = w.properties().findChild<QCheckBox *>(QStringLiteral("prop_") + attribute);
    QVERIFY(box);
    QCOMPARE(box->isChecked(), defaultOn);
    box->setChecked(!defaultOn);
    const QString written = !defaultOn ? QStringLiteral("True") : QStringLiteral("False");
    QVERIFY2(f.xml().contains((attribute + QStringLiteral("=\"") + written + u'"').toUtf8()),
             f.xml().constData());
    const ReportTemplate t = readTemplateData(f.xml(), QString());
    const ReportPage &p = t.pages.front();
    const bool read = attribute == u"AllowSplit"      ? p.bands.front().allowSplit
                      : attribute == u"PrintIfEmpty"  ? p.printIfEmpty
                      : attribute == u"EndlessHeight" ? p.endlessHeight
                      : attribute == u"EndlessWidth"  ? p.endlessWidth
                      : attribute == u"SuppressRepeated"
                          ? p.bands.front().objects.front().suppressRepeated
                          : p.bands.front().objects.front().underlines;
    QCOMPARE(read, !defaultOn);
}

// A frame whose left side has a line of its own: the colour picked for the frame is every
// side's, the left one's width stays its own.
void tst_DesignerTables::frameColourIsEverySidesColour()
{
    DesignerFixture f;
    DesignerEditor &e = f.w().editor();
    e.insertBand(BandKind::ReportTitle);
    const QString memo = e.insertObject(QStringLiteral("TfrxMemoView"), 0, QPointF(0, 0));
    e.setSelection({memo});
    e.setAttributes({{QStringLiteral("Frame.Typ"), QStringLiteral("15")},
                     {QStringLiteral("Frame.LeftLine.Color"), QStringLiteral("255")},
                     {QStringLiteral("Frame.LeftLine.Width"), QStringLiteral("3")}});
    const auto frame = [&] {
        return f.w().document().model().pages.front().bands.front().objects.front().frame;
    };
    QVERIFY(frame().sidesDiffer());
    e.setAttribute(QStringLiteral("Frame.Color"), QStringLiteral("16711680"));
    const ReportFrame now = frame();
    for (const ReportFrameLine &side : now.lines)
        QCOMPARE(side.color, 16711680);
    QCOMPARE(now.lines[0].width, 3.0);
    QCOMPARE(now.lines[1].width, 1.0);
}

QTEST_MAIN(tst_DesignerTables)
#include "tst_designertables.moc"
