#include "ReportFixtures.h"

#include "platform/WindowsFonts.h"
#include "report/engine/ReportLayout.h"
#include "report/template/TemplateReader.h"
#include "report/template/TemplateWriter.h"

#include <QtTest>

using namespace report;

namespace {

using ReportFixtures::layOut;

// Fruit rows: name, quantity, amount.
ReportDataSet fruit(int count)
{
    std::vector<std::vector<ReportValue>> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({ReportValue::fromText(QStringLiteral("fruit %1").arg(i)),
                        ReportValue::fromInteger(i), ReportValue::fromReal(i * 1.25)});
    return ReportDataSet({QStringLiteral("name"), QStringLiteral("qty"), QStringLiteral("amount")},
                         std::move(rows));
}

QString fixture(const QString &name)
{
    return ReportFixtures::path(name);
}

// The objects of a page that print `text`, in the order they were laid out.
std::vector<const PageObject *> objectsOf(const PreparedPage &page, const QString &text)
{
    std::vector<const PageObject *> out;
    for (const PageObject &o : page.objects)
        if (o.role == ObjectRole::Text && page.text(o) == text)
            out.push_back(&o);
    return out;
}

QRectF boxOf(const PageObject &o)
{
    return QRectF(o.x, o.y, o.w, o.h);
}

bool near(const QRectF &a, const QRectF &b)
{
    const double e = 0.01;
    return qAbs(a.x() - b.x()) < e && qAbs(a.y() - b.y()) < e && qAbs(a.width() - b.width()) < e &&
           qAbs(a.height() - b.height()) < e;
}

QString describe(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// One table in the title band of an A4 page with 10 mm margins: columns of 20 and 30 mm
// (75.5906 and 113.3859 units), rows of 5 mm (18.89765 units), at 10 mm from the margin.
QByteArray tableTemplate(const QString &rows, const QString &bandAttributes = {})
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport><TfrxReportPage "
               "Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" LeftMargin=\"10\" "
               "RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\">"
               "<TfrxReportTitle Name=\"ReportTitle1\" Top=\"18,89765\" Width=\"718,1107\" "
               "Height=\"37,7953\" %2><TfrxTableObject Name=\"Table1\" Left=\"37,7953\" "
               "Width=\"188,97649\" Height=\"37,7953\">"
               "<TfrxTableColumn Name=\"TableColumn1\" Width=\"75,5906\"/>"
               "<TfrxTableColumn Name=\"TableColumn2\" Width=\"113,38589\"/>%1"
               "</TfrxTableObject></TfrxReportTitle></TfrxReportPage></TfrxReport>")
        .arg(rows, bandAttributes)
        .toUtf8();
}

QString row(const QString &cells, const QString &attributes = {},
            const QString &height = QStringLiteral("18,89765"))
{
    return QStringLiteral("<TfrxTableRow Name=\"Row\" Height=\"%3\" %2>%1</TfrxTableRow>")
        .arg(cells, attributes, height);
}

QString cell(const QString &text, const QString &attributes = {})
{
    return QStringLiteral("<TfrxTableCell Name=\"Cell\" Text=\"%1\" %2/>").arg(text, attributes);
}

} // namespace

class tst_TableObjects : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tableIsRead();
    void tableIsWrittenBackAsItWas();
    void cellsStandWhereTheDesignerPutThem_data();
    void cellsStandWhereTheDesignerPutThem();
    void grownRowFitsItsTextAndPushesWhatFollows();
    void everyDataRowPrintsItsTable();
    void oddTablesStillPrint_data();
    void oddTablesStillPrint();
};

void tst_TableObjects::initTestCase()
{
    WindowsFonts::install();
}

void tst_TableObjects::tableIsRead()
{
    const ReportTemplate t = readTemplateFile(fixture(QStringLiteral("table_objects.fr3")));
    const ReportObject &table = t.pages[0].bands[0].objects[0];
    QCOMPARE(int(table.kind), int(ObjectKind::Table));
    QCOMPARE(table.tableColumns.size(), size_t(3));
    QCOMPARE(table.tableColumns[1].name, QStringLiteral("TableColumn2"));
    QCOMPARE(table.tableColumns[2].width, 94.48819);
    QCOMPARE(table.tableRows.size(), size_t(3));
    QVERIFY(!table.tableRows[1].autoSize);
    QVERIFY(table.tableRows[2].autoSize);
    QCOMPARE(table.tableCells.size(), size_t(9));
    const ReportObject &goods = table.tableCells[0];
    QCOMPARE(int(goods.kind), int(ObjectKind::Memo));
    QCOMPARE(goods.text, QStringLiteral("Goods"));
    QCOMPARE(goods.colSpan, 2);
    QCOMPARE(goods.rowSpan, 1);
    QCOMPARE(goods.fill.backColor, 12632256);
    QCOMPARE(goods.font.style, 1);
    QCOMPARE(goods.frame.typ, 15);
    QCOMPARE(int(goods.hAlign), int(HAlign::Center));
    QCOMPARE(table.tableCells[3].rowSpan, 2);
    // A cell without a font of its own takes the table's, which is its band's.
    QVERIFY(table.tableCells[4].parentFont);
    QCOMPARE(table.tableCells[4].font, t.pages[0].bands[0].font);
}

void tst_TableObjects::tableIsWrittenBackAsItWas()
{
    const ReportTemplate t = readTemplateFile(fixture(QStringLiteral("table_objects.fr3")));
    const ReportTemplate again = readTemplateData(writeTemplateData(t), QString(), QString());
    const ReportObject &a = t.pages[0].bands[0].objects[0];
    const ReportObject &b = again.pages[0].bands[0].objects[0];
    QCOMPARE(b.tableCells.size(), a.tableCells.size());
    for (size_t i = 0; i < a.tableCells.size(); ++i) {
        QCOMPARE(b.tableCells[i].text, a.tableCells[i].text);
        QCOMPARE(b.tableCells[i].attributes.items(), a.tableCells[i].attributes.items());
    }
    QCOMPARE(b.tableRows[2].autoSize, true);
    QCOMPARE(b.tableColumns[0].width, a.tableColumns[0].width);
}

// The table stands 10 mm right of the left margin and 1 mm below the title's top (10 mm):
// columns at 20, 50, 70 and 95 mm, rows at 11, 16 and 21 mm. The third row grows.
void tst_TableObjects::cellsStandWhereTheDesignerPutThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<bool>("inGrownRow");
    QTest::newRow("spans two columns") << "Goods" << QRectF(20, 11, 50, 5) << false;
    QTest::newRow("right of the span") << "Sum" << QRectF(70, 11, 25, 5) << false;
    QTest::newRow("plain cell") << "Apples" << QRectF(50, 16, 20, 5) << false;
    QTest::newRow("last column") << "12.5" << QRectF(70, 16, 25, 5) << false;
    // Heights of the grown row are added by the test.
    QTest::newRow("spans two rows") << "Fruit" << QRectF(20, 16, 30, 5) << true;
    QTest::newRow("wraps and grows")
        << "Pears from the southern slopes" << QRectF(50, 21, 20, 0) << true;
    QTest::newRow("beside the grown") << "7" << QRectF(70, 21, 25, 0) << true;
}

void tst_TableObjects::cellsStandWhereTheDesignerPutThem()
{
    QFETCH(QString, text);
    QFETCH(QRectF, box);
    QFETCH(bool, inGrownRow);
    const ReportTemplate t = readTemplateFile(fixture(QStringLiteral("table_objects.fr3")));
    const PreparedReport r = layOut(t, fruit(2));
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join(u'\n')));
    const PreparedPage &p = r.pages[0];
    const auto pears = objectsOf(p, QStringLiteral("Pears from the southern slopes"));
    QCOMPARE(pears.size(), size_t(1));
    const double grown = pears[0]->h;
    QVERIFY2(grown > 9, qPrintable(QString::number(grown)));
    if (inGrownRow)
        box.setHeight(box.height() + grown);
    const auto found = objectsOf(p, text);
    QCOMPARE(found.size(), size_t(1));
    QVERIFY2(near(boxOf(*found[0]), box),
             qPrintable(describe(boxOf(*found[0])) + " instead of " + describe(box)));
    // What a span covers does not print.
    QVERIFY(objectsOf(p, QStringLiteral("covered")).empty());
    QVERIFY(objectsOf(p, QStringLiteral("hidden")).empty());
}

void tst_TableObjects::grownRowFitsItsTextAndPushesWhatFollows()
{
    const ReportTemplate t = readTemplateFile(fixture(QStringLiteral("table_objects.fr3")));
    const PreparedReport r = layOut(t, fruit(2));
    const PreparedPage &p = r.pages[0];
    const PageObject &pears = *objectsOf(p, QStringLiteral("Pears from the southern slopes"))[0];
    // Every line of the text is inside its cell, and the cell ends after its last line.
    int lines = 0;
    double lastBaseline = 0;
    for (qint32 i = pears.firstItem; i < pears.firstItem + pears.itemCount; ++i) {
        const PageItem &it = p.items[size_t(i)];
        if (it.kind != ItemKind::Text)
            continue;
        ++lines;
        QVERIFY(it.y - it.extra >= pears.y);
        QVERIFY(it.x + it.w <= pears.x + pears.w + 0.01);
        lastBaseline = it.y;
    }
    QVERIFY2(lines >= 2, qPrintable(QString::number(lines)));
    QVERIFY(lastBaseline < pears.y + pears.h);
    QVERIFY(pears.y + pears.h - lastBaseline < 2);
    // The data band starts where the grown table ends: its rows follow, 5 mm each.
    const double tableBottom = pears.y + pears.h;
    for (int i = 1; i <= 2; ++i) {
        const auto name = objectsOf(p, QStringLiteral("fruit %1").arg(i));
        QCOMPARE(name.size(), size_t(1));
        QVERIFY2(near(boxOf(*name[0]), QRectF(20, tableBottom + 5 * (i - 1), 30, 5)),
                 qPrintable(describe(boxOf(*name[0]))));
    }
}

void tst_TableObjects::everyDataRowPrintsItsTable()
{
    const ReportTemplate t = readTemplateFile(fixture(QStringLiteral("table_objects.fr3")));
    const PreparedReport r = layOut(t, fruit(3));
    const PreparedPage &p = r.pages[0];
    for (int i = 1; i <= 3; ++i) {
        const auto qty = objectsOf(p, QString::number(i));
        const auto amount = objectsOf(p, QString::number(i * 1.25, 'f', 2));
        QCOMPARE(qty.size(), size_t(1));
        QCOMPARE(amount.size(), size_t(1));
        // Spreadsheets take the cells' values as numbers.
        QCOMPARE(int(qty[0]->value), int(CellValue::Number));
        QCOMPARE(qty[0]->number, double(i));
        QCOMPARE(int(amount[0]->value), int(CellValue::Number));
        QCOMPARE(amount[0]->number, i * 1.25);
        QCOMPARE(amount[0]->frameSides, quint8(15));
        QCOMPARE(qty[0]->y, amount[0]->y);
        QCOMPARE(int(amount[0]->hAlign), int(HAlign::Right));
    }
}

// Tables another program or hand wrote: each prints what it can, with no cell outside it.
void tst_TableObjects::oddTablesStillPrint_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("bandAttributes");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<QRectF>>("boxes");
    QTest::newRow("span past the last column")
        << row(cell("a", "ColSpan=\"5\"") + cell("b")) + row(cell("c") + cell("d")) << QString()
        << QStringList{"a", "c", "d"}
        << QList<QRectF>{{20, 10, 50, 5}, {20, 15, 20, 5}, {40, 15, 30, 5}};
    QTest::newRow("span past the last row")
        << row(cell("a", "RowSpan=\"9\"") + cell("b")) + row(cell("c") + cell("d")) << QString()
        << QStringList{"a", "b", "d"}
        << QList<QRectF>{{20, 10, 20, 10}, {40, 10, 30, 5}, {40, 15, 30, 5}};
    QTest::newRow("row with fewer cells")
        << row(cell("a")) + row(cell("c") + cell("d")) << QString() << QStringList{"a", "c", "d"}
        << QList<QRectF>{{20, 10, 20, 5}, {20, 15, 20, 5}, {40, 15, 30, 5}};
    QTest::newRow("row with more cells")
        << row(cell("a") + cell("b") + cell("extra")) << QString() << QStringList{"a", "b"}
        << QList<QRectF>{{20, 10, 20, 5}, {40, 10, 30, 5}};
    QTest::newRow("column span stops at a row span")
        << row(cell("a") + cell("b", "RowSpan=\"2\"")) + row(cell("c", "ColSpan=\"2\"") + cell("x"))
        << QString() << QStringList{"a", "b", "c"}
        << QList<QRectF>{{20, 10, 20, 5}, {40, 10, 30, 10}, {20, 15, 20, 5}};
    QTest::newRow("auto size in a band that does not stretch")
        << row(cell("a") + cell("a long text that needs more than one line of the cell"),
               "AutoSize=\"True\"")
        << QString() << QStringList{"a", "a long text that needs more than one line of the cell"}
        << QList<QRectF>{{20, 10, 20, 5}, {40, 10, 30, 5}};
    // A row 6 mm high holds a line of 10 pt: it does not grow.
    QTest::newRow("auto size in a stretching band")
        << row(cell("a") + cell("short"), "AutoSize=\"True\"", "22,67718") +
               row(cell("c") + cell("d"))
        << QStringLiteral("Stretched=\"True\"") << QStringList{"a", "short", "c", "d"}
        << QList<QRectF>{{20, 10, 20, 6}, {40, 10, 30, 6}, {20, 16, 20, 5}, {40, 16, 30, 5}};
    // The spanning cell's four lines need 18.88 mm: the second row takes what the first,
    // one line high, leaves.
    QTest::newRow("cell over two auto-sized rows")
        << row(cell("1&#13;&#10;2&#13;&#10;3&#13;&#10;4", "RowSpan=\"2\"") + cell("b"),
               "AutoSize=\"True\"") +
               row(cell("x") + cell("d"), "AutoSize=\"True\"")
        << QStringLiteral("Stretched=\"True\"") << QStringList{"1\r\n2\r\n3\r\n4", "b", "d"}
        << QList<QRectF>{{20, 10, 20, 18.877}, {40, 10, 30, 5.116}, {40, 15.116, 30, 13.761}};
    QTest::newRow("no columns") << QString() << QString() << QStringList{} << QList<QRectF>{};
}

void tst_TableObjects::oddTablesStillPrint()
{
    QFETCH(QString, rows);
    QFETCH(QString, bandAttributes);
    QFETCH(QStringList, texts);
    QFETCH(QList<QRectF>, boxes);
    const ReportTemplate t =
        readTemplateData(tableTemplate(rows, bandAttributes), QStringLiteral("odd.fr3"), {});
    const PreparedReport r = layOut(t, fruit(0));
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join(u'\n')));
    QCOMPARE(r.pages.size(), size_t(1));
    const PreparedPage &p = r.pages[0];
    QStringList printed;
    QList<QRectF> placed;
    for (const PageObject &o : p.objects)
        if (o.role == ObjectRole::Text) {
            printed << p.text(o);
            placed << boxOf(o);
        }
    QCOMPARE(printed, texts);
    for (qsizetype i = 0; i < boxes.size(); ++i)
        QVERIFY2(near(placed[i], boxes[i]), qPrintable(texts[i] + ": " + describe(placed[i]) +
                                                       " instead of " + describe(boxes[i])));
}

QTEST_MAIN(tst_TableObjects)
#include "tst_tableobjects.moc"
