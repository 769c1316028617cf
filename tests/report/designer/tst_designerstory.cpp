#include "DesignerFixture.h"
#include "ModalDriver.h"
#include "report/designer/BandItem.h"
#include "report/designer/DataTree.h"
#include "report/designer/DesignerEditor.h"
#include "report/designer/DesignerScene.h"
#include "report/designer/DesignerView.h"
#include "report/designer/ObjectItem.h"
#include "report/designer/PropertyPanel.h"
#include "report/engine/ReportLayout.h"
#include "report/preview/ReportPreview.h"
#include "report/template/TemplateReader.h"

#include <QVariant>

#include <QComboBox>
#include <QLineEdit>

using namespace report;

namespace {

ReportDataSet orders()
{
    return ReportDataSet(
        {QStringLiteral("name"), QStringLiteral("qty")},
        {{ReportValue::fromText(QStringLiteral("Baker")), ReportValue::fromReal(2.0)},
         {ReportValue::fromText(QStringLiteral("Carter")), ReportValue::fromReal(20.25)}});
}

const ReportBand *bandOf(const ReportTemplate &t, BandKind kind)
{
    for (const ReportBand &b : t.pages.front().bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

const ReportObject *memoNamed(const ReportBand &band, const QString &name)
{
    for (const ReportObject &o : band.objects)
        if (o.name == name)
            return &o;
    return nullptr;
}

// The text runs of a prepared page holding `text`, in page order.
std::vector<PageItem> runsOf(const PreparedPage &page, const QString &text)
{
    std::vector<PageItem> found;
    for (const PageItem &it : page.items)
        if (it.kind == ItemKind::Text && page.text(it) == text)
            found.push_back(it);
    return found;
}

} // namespace

class tst_DesignerStory : public QObject
{
    Q_OBJECT

private slots:
    void invoiceListDrawnSavedAndPrinted();
    void toolsAndBandsGoWhereTheyBelong();
    void previewLaysOutTheBoundData();
    void droppedFieldIsAsWideAsItsLongestValue_data();
    void droppedFieldIsAsWideAsItsLongestValue();
    void choicesInWordsWhileTheFileKeepsItsNames_data();
    void choicesInWordsWhileTheFileKeepsItsNames();
};

void tst_DesignerStory::invoiceListDrawnSavedAndPrinted()
{
    DesignerFixture f(orders());
    DesignerWindow &w = f.w();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.document().path(), QString());
    // A new report is one A4 portrait page with 10 mm margins.
    const ReportPage &page = w.document().model().pages.front();
    QCOMPARE(page.paperSize, 9);
    QCOMPARE(page.paperWidth, 210.0);
    QCOMPARE(page.paperHeight, 297.0);
    QCOMPARE(page.leftMargin, 10.0);
    QCOMPARE(page.bottomMargin, 10.0);
    QCOMPARE(page.font.name, QStringLiteral("Arial"));

    w.action(QStringLiteral("bandMasterData"))->trigger();
    w.action(QStringLiteral("bandPageHeader"))->trigger();
    QApplication::processEvents();
    const ReportBand *header = bandOf(w.document().model(), BandKind::PageHeader);
    const ReportBand *master = bandOf(w.document().model(), BandKind::MasterData);
    QVERIFY(header && master);
    // The page header went above the data band although it came second.
    QVERIFY(header->top + header->height <= master->top);
    const QString masterName = master->name;
    const double masterHeight = master->height;

    // Two fields dragged from the data tree onto the data band.
    DesignerView &view = w.view();
    DesignerScene &scene = w.scene();
    BandItem *band = nullptr;
    for (BandItem *b : scene.bands())
        if (b->name() == masterName)
            band = b;
    QVERIFY(band);
    const double mm = kUnitsPerMm;
    // At 100%, with the data band in sight.
    view.setZoom(1);
    view.centerOn(band->bandRect().center() + QPointF(0, 40));
    const QPointF corner = band->bandRect().topLeft();
    for (const auto &[column, leftMm] :
         {std::pair{QStringLiteral("name"), 5.0}, std::pair{QStringLiteral("qty"), 80.0}}) {
        std::unique_ptr<QMimeData> data(w.dataTree().mimeDataFor({w.dataTree().itemFor(column)}));
        QVERIFY(data);
        QVERIFY(dropOnView(view, *data, corner + QPointF(leftMm * mm, 0.4 * mm)));
        QApplication::processEvents();
    }
    const ReportBand *filled = bandOf(w.document().model(), BandKind::MasterData);
    QCOMPARE(int(filled->objects.size()), 2);
    const QString nameMemo = filled->objects[0].name, qtyMemo = filled->objects[1].name;
    QCOMPARE(filled->objects[0].text, QStringLiteral("[Report.\"name\"]"));
    QCOMPARE(filled->objects[1].text, QStringLiteral("[Report.\"qty\"]"));
    // Dropped where the mouse let go, on the grid.
    QCOMPARE(qRound(filled->objects[0].left / mm * 100), 500);
    QCOMPARE(qRound(filled->objects[1].left / mm * 100), 8000);

    // The name memo moved 10 mm to the right with the mouse.
    ObjectItem *item = scene.object(nameMemo);
    QVERIFY(item);
    const QPoint from = view.mapFromScene(item->sceneBox().center());
    const QPoint to = view.mapFromScene(item->sceneBox().center() + QPointF(10 * mm, 0));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.viewport(), to);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    QApplication::processEvents();
    const ReportObject *moved =
        memoNamed(*bandOf(w.document().model(), BandKind::MasterData), nameMemo);
    QVERIFY(moved);
    QCOMPARE(qRound(moved->left / mm), 15);

    // The quantity memo clicked, and a display format set in the property panel.
    item = scene.object(qtyMemo);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.mapFromScene(item->sceneBox().center()));
    QCOMPARE(w.editor().selection(), QStringList{qtyMemo});
    w.properties().rebuildNow();
    auto *kind =
        qobject_cast<QComboBox *>(w.properties().editorFor(QStringLiteral("DisplayFormat.Kind")));
    QVERIFY(kind);
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Down); // fkText -> fkNumeric
    QApplication::processEvents();
    w.properties().rebuildNow();
    auto *format = qobject_cast<QComboBox *>(
        w.properties().editorFor(QStringLiteral("DisplayFormat.FormatStr")));
    QVERIFY(format && format->lineEdit());
    format->lineEdit()->selectAll();
    QTest::keyClicks(format->lineEdit(), QStringLiteral("%2.2f"));
    QTest::keyClick(format->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    const ReportObject *qty =
        memoNamed(*bandOf(w.document().model(), BandKind::MasterData), qtyMemo);
    QCOMPARE(qty->displayFormat.kind, FormatKind::Numeric);
    QCOMPARE(qty->displayFormat.formatStr, QStringLiteral("%2.2f"));
    QVERIFY(w.isWindowModified());

    // Saved under a name without its extension, then closed without a question.
    f.dialogs.fileAnswers << f.path(QStringLiteral("orders"));
    w.action(QStringLiteral("actSave"))->trigger();
    const QString saved = f.path(QStringLiteral("orders.fr3"));
    QCOMPARE(w.document().path(), saved);
    QVERIFY(QFileInfo::exists(saved));
    QVERIFY(!w.isWindowModified());
    QCOMPARE(f.dialogs.fileDialogDirectories.last(), f.dir.path());
    const QByteArray designed = f.xml();
    w.reject();
    QVERIFY(!w.isVisible());
    QVERIFY(f.dialogs.messages().isEmpty());

    // The engine prints the saved file with the data where the memos were drawn.
    const ReportTemplate t = readTemplateFile(saved);
    const ReportDataSet data = orders();
    ReportLayout layout(t, data, FormatSettings::english());
    PreparedReport prepared;
    layout.run(prepared);
    QCOMPARE(int(prepared.pages.size()), 1);
    const PreparedPage &printed = prepared.pages.front();
    const ReportBand &tb = *bandOf(t, BandKind::MasterData);
    const ReportBand &th = *bandOf(t, BandKind::PageHeader);
    const double rowTop = 10 + th.height / mm; // the page header prints first
    const struct
    {
        QString text;
        QString memo;
        int row;
    } expected[] = {{QStringLiteral("Baker"), nameMemo, 0},
                    {QStringLiteral("Carter"), nameMemo, 1},
                    {QStringLiteral("2.00"), qtyMemo, 0},
                    {QStringLiteral("20.25"), qtyMemo, 1}};
    for (const auto &e : expected) {
        const std::vector<PageItem> runs = runsOf(printed, e.text);
        QVERIFY2(runs.size() == 1, qPrintable(e.text));
        const ReportObject &o = *memoNamed(tb, e.memo);
        const double left = 10 + o.left / mm;
        const double top = rowTop + e.row * masterHeight / mm;
        QVERIFY2(runs[0].x >= left && runs[0].x <= left + 2, qPrintable(e.text));
        QVERIFY2(runs[0].y > top && runs[0].y < top + masterHeight / mm, qPrintable(e.text));
    }

    // Opened again, the file gives the same template.
    DesignerFixture again(orders());
    QVERIFY(again.w().openFile(saved));
    QCOMPARE(again.xml(), designed);
    QVERIFY(!again.w().isWindowModified());
}

void tst_DesignerStory::toolsAndBandsGoWhereTheyBelong()
{
    DesignerFixture f;
    DesignerWindow &w = f.w();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Every kind the toolbox offers, inserted in an order of its own.
    for (const char *band : {"bandPageFooter", "bandMasterData", "bandReportSummary",
                             "bandReportTitle", "bandGroupHeader", "bandFooter", "bandHeader",
                             "bandDetailData", "bandGroupFooter", "bandPageHeader"})
        w.action(QString::fromLatin1(band))->trigger();
    const ReportPage &page = w.document().model().pages.front();
    QStringList printed;
    for (int i : bandsInPrintOrder(page))
        printed << page.bands[size_t(i)].className;
    QCOMPARE(printed,
             QStringList({"TfrxReportTitle", "TfrxPageHeader", "TfrxHeader", "TfrxGroupHeader",
                          "TfrxMasterData", "TfrxDetailData", "TfrxGroupFooter", "TfrxFooter",
                          "TfrxReportSummary", "TfrxPageFooter"}));
    // No band overlaps the one above it.
    const std::vector<int> order = bandsInPrintOrder(page);
    for (size_t i = 1; i < order.size(); ++i) {
        const ReportBand &above = page.bands[size_t(order[i - 1])];
        QVERIFY(above.top + above.height <= page.bands[size_t(order[i])].top);
    }

    // A tool puts its object where the band is clicked; the select tool comes back.
    QApplication::processEvents();
    BandItem *title = w.scene().bands().front();
    const int index = title->index();
    w.view().setZoom(1);
    w.view().centerOn(title->bandRect().topLeft());
    w.action(QStringLiteral("toolPageNumber"))->trigger();
    const QPointF at = title->bandRect().topLeft() + QPointF(20 * kUnitsPerMm, 1);
    QTest::mouseClick(w.view().viewport(), Qt::LeftButton, {}, w.view().mapFromScene(at));
    const ReportBand &b = w.document().model().pages.front().bands[size_t(index)];
    QCOMPARE(int(b.objects.size()), 1);
    QCOMPARE(b.objects[0].className, QStringLiteral("TfrxSysMemoView"));
    QCOMPARE(b.objects[0].text, QStringLiteral("[Page#]"));
    QVERIFY(w.action(QStringLiteral("toolSelect"))->isChecked());
    QVERIFY(w.view().toolClass().isEmpty());
}

void tst_DesignerStory::previewLaysOutTheBoundData()
{
    std::vector<std::vector<ReportValue>> rows;
    for (int i = 0; i < 120; ++i)
        rows.push_back({ReportValue::fromText(QStringLiteral("Row %1").arg(i))});
    DesignerFixture f(ReportDataSet({QStringLiteral("name")}, std::move(rows)));
    DesignerWindow &w = f.w();
    w.editor().insertBand(BandKind::MasterData); // 6 mm a row: 46 rows a page
    w.editor().dropField(QStringLiteral("[Report.\"name\"]"), 0, QPointF(0, 0));
    const QByteArray designed = f.xml();
    int pages = -1;
    whenModalShown<ReportPreview>([&](ReportPreview *preview) {
        QTRY_VERIFY(preview->pageCount() > 0 && !preview->isPreparing());
        pages = preview->pageCount();
        preview->reject();
    });
    w.preview();
    QCOMPARE(pages, 3);
    // The preview lays out a copy: the designer's template is as it was.
    QCOMPARE(f.xml(), designed);
}

void tst_DesignerStory::droppedFieldIsAsWideAsItsLongestValue_data()
{
    QTest::addColumn<QList<QVariant>>("values");
    QTest::addColumn<double>("atMm");
    QTest::addColumn<QString>("width"); // "fits": its longest value; "edge": to the band's edge
    const QString longText = QStringLiteral("Limited liability company ").repeated(12);
    QTest::newRow("names") << QList<QVariant>{"Ann", "Wolfeschlegelstein", "Bo"} << 5.0 << "fits";
    QTest::newRow("numbers") << QList<QVariant>{2.0, 1234.5, -7.25} << 5.0 << "fits";
    QTest::newRow("Cyrillic") << QList<QVariant>{"Щербаков", "Ли"} << 40.0 << "fits";
    QTest::newRow("lines of a text: the longest line")
        << QList<QVariant>{"12 Long Street\nLeeds"} << 5.0 << "fits";
    QTest::newRow("longer than the band") << QList<QVariant>{"A", longText} << 20.0 << "edge";
    QTest::newRow("no rows: as before") << QList<QVariant>{} << 5.0 << "32";
}

// A field dropped from the data tree makes a memo that prints its longest value on one
// line, no wider than that (up to the next millimetre), and never past the band.
void tst_DesignerStory::droppedFieldIsAsWideAsItsLongestValue()
{
    QFETCH(QList<QVariant>, values);
    QFETCH(double, atMm);
    QFETCH(QString, width);
    std::vector<std::vector<ReportValue>> rows;
    for (const QVariant &v : values)
        rows.push_back({v.typeId() == QMetaType::Double ? ReportValue::fromReal(v.toDouble())
                                                        : ReportValue::fromText(v.toString())});
    DesignerFixture f(ReportDataSet({QStringLiteral("v")}, std::move(rows)));
    DesignerWindow &w = f.w();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.editor().insertBand(BandKind::MasterData);
    QApplication::processEvents();
    BandItem *band = w.scene().bands().front();
    w.view().setZoom(1);
    w.view().centerOn(band->bandRect().topLeft() + QPointF(atMm * kUnitsPerMm, 0));
    std::unique_ptr<QMimeData> data(w.dataTree().mimeDataFor({w.dataTree().itemFor("v")}));
    QVERIFY(data);
    QVERIFY(
        dropOnView(w.view(), *data,
                   band->bandRect().topLeft() + QPointF(atMm * kUnitsPerMm, 0.4 * kUnitsPerMm)));
    const ReportTemplate t = readTemplateData(f.xml(), QStringLiteral("dropped.fr3"));
    const ReportBand &master = *bandOf(t, BandKind::MasterData);
    QCOMPARE(int(master.objects.size()), 1);
    const ReportObject &memo = master.objects.front();
    const double mm = kUnitsPerMm;
    QCOMPARE(qRound(memo.left / mm), qRound(atMm));
    if (width == u"32") {
        QCOMPARE(qRound(memo.width / mm), 32);
        return;
    }
    if (width == u"edge") {
        QCOMPARE(qRound((memo.left + memo.width) / mm * 100), 19000); // A4 less the margins
        return;
    }

    // Printed, every value keeps to one line; the widest fills the memo but for its gaps.
    ReportLayout layout(t, w.data(), FormatSettings::english());
    PreparedReport prepared;
    layout.run(prepared);
    QCOMPARE(int(prepared.pages.size()), 1);
    const PreparedPage &page = prepared.pages.front();
    double widest = 0;
    for (const PageItem &it : page.items)
        if (it.kind == ItemKind::Text)
            widest = std::max(widest, double(it.w));
    int lines = 0;
    for (const PageItem &it : page.items)
        lines += it.kind == ItemKind::Text;
    // The memo is one line high: a value of several lines shows its first.
    QCOMPARE(lines, int(values.size()));
    const double room = memo.width / mm - 2 * memo.gapX / mm;
    QVERIFY2(room >= widest && room < widest + 1.01,
             qPrintable(QStringLiteral("%1 mm for %2 mm").arg(room).arg(widest)));
}

void tst_DesignerStory::choicesInWordsWhileTheFileKeepsItsNames_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("written");
    const int en = 0x0409, ru = 0x0419;
    QTest::newRow("alignment") << en << "HAlign"
                               << QStringList{"Left", "Centre", "Right", "Justified"} << 2
                               << "haRight";
    QTest::newRow("alignment, Russian")
        << ru << "HAlign"
        << QStringList{"По левому краю", "По центру", "По правому краю", "По ширине"} << 3
        << "haBlock";
    QTest::newRow("vertical alignment, Russian")
        << ru << "VAlign" << QStringList{"По верхнему краю", "По середине", "По нижнему краю"} << 2
        << "vaBottom";
    QTest::newRow("frame style")
        << en << "Frame.Style"
        << QStringList{"Solid", "Dashes", "Dots", "Dash and dot", "Dash and two dots", "Double"}
        << 5 << "fsDouble";
    QTest::newRow("display format, Russian")
        << ru << "DisplayFormat.Kind" << QStringList{"Текст", "Число", "Дата и время", "Да или нет"}
        << 1 << "fkNumeric";
    QTest::newRow("stretch") << en << "StretchMode"
                             << QStringList{"Fixed height", "Height of its text",
                                            "Height of the tallest in the band"}
                             << 1 << "smActualHeight";
    QTest::newRow("font colour, Russian")
        << ru << "Font.Color"
        << QStringList{"Черный",      "Темно-бордовый", "Зеленый",      "Оливковый",
                       "Темно-синий", "Фиолетовый",     "Сине-зеленый", "Серый",
                       "Серебристый", "Красный",        "Ярко-зеленый", "Желтый",
                       "Синий",       "Пурпурный",      "Голубой",      "Белый"}
        << 9 << "255";
}

// The property panel offers the choices in words of the interface language; the template
// gets the names its format reads.
void tst_DesignerStory::choicesInWordsWhileTheFileKeepsItsNames()
{
    QFETCH(int, languageId);
    QFETCH(QString, attribute);
    QFETCH(QStringList, shown);
    QFETCH(int, chosen);
    QFETCH(QString, written);
    DesignerFixture f(orders(), true, languageId);
    DesignerWindow &w = f.w();
    w.editor().insertBand(BandKind::MasterData);
    const QString memo = w.editor().insertObject(QStringLiteral("TfrxMemoView"), 0, QPointF(0, 0));
    w.editor().setSelection({memo});
    w.properties().rebuildNow();
    auto *combo = qobject_cast<QComboBox *>(w.properties().editorFor(attribute));
    QVERIFY(combo);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    QCOMPARE(items, shown);
    combo->setFocus();
    for (int i = combo->currentIndex(); i < chosen; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QApplication::processEvents();
    const QString xml = QString::fromUtf8(f.xml());
    QVERIFY2(xml.contains(QStringLiteral("%1=\"%2\"").arg(attribute, written)), qPrintable(xml));
}

QTEST_MAIN(tst_DesignerStory)
#include "tst_designerstory.moc"
