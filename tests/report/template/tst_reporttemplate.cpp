#include "platform/EngineError.h"
#include "platform/XmlNesting.h"
#include "report/template/PropData.h"
#include "report/template/TemplateReader.h"
#include "report/template/TemplateWriter.h"

#include <QDir>
#include <QImage>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <sys/stat.h>

using namespace report;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(VANTREL_FIXTURES_DIR "/report/") + name;
}

const ReportBand *band(const ReportTemplate &t, const QString &name)
{
    for (const ReportPage &p : t.pages)
        for (const ReportBand &b : p.bands)
            if (b.name == name)
                return &b;
    return nullptr;
}

const ReportObject *object(const ReportTemplate &t, const QString &name)
{
    for (const ReportPage &p : t.pages) {
        for (const ReportObject &o : p.objects)
            if (o.name == name)
                return &o;
        for (const ReportBand &b : p.bands)
            for (const ReportObject &o : b.objects)
                if (o.name == name)
                    return &o;
    }
    return nullptr;
}

QByteArray reportWith(const QString &pageAttributes, const QString &bandAttributes,
                      const QString &memoAttributes)
{
    return QStringLiteral("<TfrxReport><TfrxReportPage Name=\"Page1\" %1>"
                          "<TfrxMasterData Name=\"MasterData1\" %2>"
                          "<TfrxMemoView Name=\"Memo1\" %3/></TfrxMasterData>"
                          "</TfrxReportPage></TfrxReport>")
        .arg(pageAttributes, bandAttributes, memoAttributes)
        .toUtf8();
}

// A report whose band holds `depth` levels of an element the reader does not understand,
// one per line from line 2.
QByteArray nestedInBand(int depth)
{
    QByteArray xml = "<TfrxReport><TfrxReportPage Name=\"Page1\"><TfrxMasterData Name=\"M\">\n";
    for (int i = 0; i < depth; ++i)
        xml += "<Unknown Level=\"" + QByteArray::number(i + 1) + "\">\n";
    for (int i = 0; i < depth; ++i)
        xml += "</Unknown>";
    return xml + "</TfrxMasterData></TfrxReportPage></TfrxReport>";
}

// Every element's attribute names in document order, element after element, read with a
// streaming reader (the DOM keeps attributes in no order at all).
QStringList attributeOrder(const QByteArray &xml)
{
    QStringList elements;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        QStringList names;
        for (const QXmlStreamAttribute &a : reader.attributes())
            names << a.qualifiedName().toString();
        elements << reader.qualifiedName().toString() + u':' + names.join(u' ');
    }
    return elements;
}

} // namespace

class TestReportTemplate : public QObject
{
    Q_OBJECT

private slots:
    void everyBandKind_data();
    void everyBandKind();
    void bandAttributes();
    void everyObjectKind_data();
    void everyObjectKind();
    void memoProperties();
    void defaultsWhereAttributesAreLeftOut();
    void pageAndHeaderBlocks();
    void styleFillsWhatTheObjectLacks();
    void oldFilePropDataAndMemoText();
    void commaAndPointDecimals_data();
    void commaAndPointDecimals();
    void roundTripKeepsEverything_data();
    void roundTripKeepsEverything();
    void changedAttributeIsWritten();
    void keptElementsStayInTheirPlaces();
    void keptElementsNestedToTheBound();
    void keptTextReadsBackAsItWas();
    void attributesKeepTheirOrder();
    void encodingOfTheDeclaration();
    void writtenForms_data();
    void writtenForms();
    void inheritedTemplates();
    void inheritedVariablesAndDataSetsMerge_data();
    void inheritedVariablesAndDataSetsMerge();
    void parentIsLookedForOnlyInTheFolder();
    void propDataForms_data();
    void propDataForms();
    void embeddedPictures_data();
    void embeddedPictures();
    void badInputs_data();
    void badInputs();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
};

void TestReportTemplate::everyBandKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("title") << "ReportTitle1" << int(BandKind::ReportTitle);
    QTest::newRow("page header") << "PageHeader1" << int(BandKind::PageHeader);
    QTest::newRow("column header") << "ColumnHeader1" << int(BandKind::ColumnHeader);
    QTest::newRow("header") << "Header1" << int(BandKind::Header);
    QTest::newRow("group header") << "GroupHeader1" << int(BandKind::GroupHeader);
    QTest::newRow("child") << "Child1" << int(BandKind::Child);
    QTest::newRow("master") << "MasterData1" << int(BandKind::MasterData);
    QTest::newRow("detail") << "DetailData1" << int(BandKind::DetailData);
    QTest::newRow("subdetail") << "SubdetailData1" << int(BandKind::SubdetailData);
    QTest::newRow("footer") << "Footer1" << int(BandKind::Footer);
    QTest::newRow("group footer") << "GroupFooter1" << int(BandKind::GroupFooter);
    QTest::newRow("column footer") << "ColumnFooter1" << int(BandKind::ColumnFooter);
    QTest::newRow("summary") << "ReportSummary1" << int(BandKind::ReportSummary);
    QTest::newRow("page footer") << "PageFooter1" << int(BandKind::PageFooter);
}

void TestReportTemplate::everyBandKind()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    const ReportTemplate t = readTemplateFile(fixture("bands.fr3"));
    const ReportBand *b = band(t, name);
    QVERIFY(b);
    QCOMPARE(int(b->kind), kind);
    QCOMPARE(b->width, 718.1107);
    const bool data = kind == int(BandKind::MasterData) || kind == int(BandKind::DetailData) ||
                      kind == int(BandKind::SubdetailData);
    QCOMPARE(b->isDataBand(), data);
}

void TestReportTemplate::bandAttributes()
{
    const ReportTemplate t = readTemplateFile(fixture("bands.fr3"));
    const ReportBand *title = band(t, "ReportTitle1");
    QCOMPARE(title->height, 30.23622);
    QCOMPARE(title->top, 18.89765);
    QVERIFY(!band(t, "PageHeader1")->printOnFirstPage);
    QVERIFY(band(t, "PageHeader1")->printOnLastPage);
    QVERIFY(!band(t, "PageFooter1")->printOnLastPage);
    QVERIFY(band(t, "Header1")->reprintOnNewPage);
    const ReportBand *group = band(t, "GroupHeader1");
    QCOMPARE(group->condition, QStringLiteral("Report.\"city\""));
    QVERIFY(group->keepChild);
    QVERIFY(group->startNewPage);
    QCOMPARE(group->childName, QStringLiteral("Child1"));
    const ReportBand *master = band(t, "MasterData1");
    QCOMPARE(master->dataSetName, QStringLiteral("Report"));
    QCOMPARE(master->filter, QStringLiteral("<Report.\"qty\"> > 0"));
    QVERIFY(master->keepTogether);
    QVERIFY(master->stretched);
    QCOMPARE(master->columns, 3);
    QCOMPARE(master->columnWidth, 200.0);
    QCOMPARE(master->columnGap, 10.0);
    QCOMPARE(master->eventHandlers, QStringList{"OnBeforePrint"});
    QVERIFY(!band(t, "ReportSummary1")->visible);
    // Bands read in file order; Top orders them for printing.
    QCOMPARE(t.pages[0].bands.front().name, QStringLiteral("ReportTitle1"));
    // The page's font is the band's where the band names none.
    QCOMPARE(master->font.name, QStringLiteral("Times New Roman"));
    QCOMPARE(master->font.height, -16);
}

void TestReportTemplate::everyObjectKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("className");
    QTest::newRow("memo") << "Memo3" << int(ObjectKind::Memo) << "TfrxMemoView";
    QTest::newRow("system memo") << "SysMemo1" << int(ObjectKind::SysMemo) << "TfrxSysMemoView";
    QTest::newRow("line") << "Line1" << int(ObjectKind::Line) << "TfrxLineView";
    QTest::newRow("shape") << "Shape1" << int(ObjectKind::Shape) << "TfrxShapeView";
    QTest::newRow("picture") << "Picture1" << int(ObjectKind::Picture) << "TfrxPictureView";
    QTest::newRow("gradient") << "Gradient1" << int(ObjectKind::Gradient) << "TfrxGradientView";
    QTest::newRow("barcode") << "BarCode1" << int(ObjectKind::BarCode) << "TfrxBarCodeView";
    QTest::newRow("2D barcode") << "QR1" << int(ObjectKind::BarCode2D) << "TfrxBarcode2DView";
    QTest::newRow("chart is not drawn") << "Chart1" << int(ObjectKind::Other) << "TfrxChartView";
    QTest::newRow("object on the page") << "PageMemo" << int(ObjectKind::Memo) << "TfrxMemoView";
}

void TestReportTemplate::everyObjectKind()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, className);
    const ReportTemplate t = readTemplateFile(fixture("bands.fr3"));
    const ReportObject *o = object(t, name);
    QVERIFY(o);
    QCOMPARE(int(o->kind), kind);
    QCOMPARE(o->className, className);
}

void TestReportTemplate::memoProperties()
{
    const ReportTemplate t = readTemplateFile(fixture("bands.fr3"));
    const ReportObject &m = *object(t, "Memo3");
    QCOMPARE(m.text, QStringLiteral("[Report.\"name\"] [Report.\"price\"]"));
    QVERIFY(!m.parentFont);
    QCOMPARE(m.font.name, QStringLiteral("Arial"));
    QCOMPARE(m.font.pointSize(), 9.75);
    QCOMPARE(m.font.style, 3);
    QCOMPARE(m.font.color, 255);
    QCOMPARE(m.dataField, QStringLiteral("name"));
    QCOMPARE(m.dataSetName, QStringLiteral("Report")); // the component's alias
    QCOMPARE(m.stretchMode, StretchMode::ActualHeight);
    QVERIFY(!m.wordWrap);
    QVERIFY(m.allowHtmlTags);
    QCOMPARE(m.gapX, 3.0);
    QCOMPARE(m.gapY, 2.0);
    QCOMPARE(m.lineSpacing, 4.0);
    QCOMPARE(m.frame.typ, 9);
    QCOMPARE(m.frame.width, 0.5);
    QCOMPARE(m.frame.color, 16711680);
    QCOMPARE(m.frame.style, FrameStyle::Dot);
    QCOMPARE(m.fill.backColor, kColorNone);
    QCOMPARE(m.highlight.condition, QStringLiteral("<Report.\"qty\"> > 10"));
    QVERIFY(m.highlight.hasFont);
    QCOMPARE(m.highlight.font.color, 255);
    QCOMPARE(m.highlight.font.style, 1);
    QCOMPARE(m.highlight.font.name, QStringLiteral("Arial"));
    QCOMPARE(m.highlight.fillColor, 65535);
    QCOMPARE(m.displayFormat.kind, FormatKind::Numeric);
    QCOMPARE(m.displayFormat.formatStr, QStringLiteral("%2.2f"));
    QCOMPARE(m.displayFormat.decimalSeparator, QStringLiteral(","));
    QCOMPARE(m.formats.size(), size_t(2));
    QCOMPARE(m.formats[0].kind, FormatKind::Text);
    QCOMPARE(m.formats[1].formatStr, QStringLiteral("%2.2n"));
    QCOMPARE(m.formats[1].decimalSeparator, QStringLiteral("."));

    const ReportObject &title = *object(t, "Memo1");
    QCOMPARE(title.text, QStringLiteral("[Title] \"list\"\r\nsecond line"));
    QCOMPARE(title.hAlign, HAlign::Center);
    QVERIFY(title.parentFont);
    QCOMPARE(title.font.name, QStringLiteral("Times New Roman"));

    const ReportObject &sys = *object(t, "SysMemo1");
    QCOMPARE(sys.hAlign, HAlign::Right);
    QCOMPARE(sys.vAlign, VAlign::Center);

    const ReportObject &line = *object(t, "Line1");
    QCOMPARE(line.height, -18.0);
    QVERIFY(line.diagonal);
    QCOMPARE(line.frame.width, 2.0);

    const ReportObject &shape = *object(t, "Shape1");
    QCOMPARE(shape.shape, ShapeKind::RoundRectangle);
    QCOMPARE(shape.curve, 4.0);
    QCOMPARE(shape.fill.backColor, 12632256);

    const ReportObject &picture = *object(t, "Picture1");
    QVERIFY(picture.center);
    QVERIFY(!picture.stretched);
    QVERIFY(!picture.keepAspectRatio);
    QCOMPARE(picture.pictureClass, QStringLiteral("TPNGObject"));
    const QImage image = QImage::fromData(picture.pictureData);
    QCOMPARE(image.size(), QSize(2, 1));
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(object(t, "Picture2")->dataField, QStringLiteral("photo"));
    QVERIFY(object(t, "Picture2")->pictureData.isEmpty());

    const ReportObject &gradient = *object(t, "Gradient1");
    QVERIFY(gradient.fill.gradient);
    QCOMPARE(gradient.fill.startColor, 16777215);
    QCOMPARE(gradient.fill.endColor, 255);
    QCOMPARE(gradient.fill.gradientStyle, GradientStyle::Vertical);

    const ReportObject &barcode = *object(t, "BarCode1");
    QCOMPARE(barcode.barType, QStringLiteral("bcCodeEAN13"));
    QCOMPARE(barcode.expression, QStringLiteral("<Report.\"ean\">"));
    QVERIFY(!barcode.showText);
    QCOMPARE(barcode.rotation, 90);
    QCOMPARE(barcode.zoom, 1.5);
    QCOMPARE(object(t, "QR1")->barType, QStringLiteral("bsQRCode"));
}

void TestReportTemplate::defaultsWhereAttributesAreLeftOut()
{
    const ReportTemplate t =
        readTemplateData(reportWith({}, {}, {}), QStringLiteral("defaults.fr3"));
    const ReportPage &p = t.pages.at(0);
    QCOMPARE(p.paperWidth, 210.0);
    QCOMPARE(p.paperHeight, 297.0);
    QCOMPARE(p.leftMargin, 10.0);
    QCOMPARE(p.columns, 1);
    QVERIFY(p.titleBeforeHeader);
    const ReportBand &b = p.bands.at(0);
    QVERIFY(b.visible);
    QVERIFY(b.printOnFirstPage);
    QCOMPARE(b.rowCount, 0);
    const ReportObject &m = b.objects.at(0);
    QCOMPARE(m.font, ReportFont());
    QCOMPARE(m.font.name, QStringLiteral("Arial"));
    QCOMPARE(m.font.pointSize(), 9.75);
    QVERIFY(m.wordWrap);
    QVERIFY(m.allowExpressions);
    QCOMPARE(m.expressionDelimiters, QStringLiteral("[,]"));
    QCOMPARE(m.gapX, 2.0);
    QCOMPARE(m.gapY, 1.0);
    QCOMPARE(m.frame.typ, 0);
    QCOMPARE(m.frame.width, 1.0);
    QCOMPARE(m.fill.backColor, kColorNone);
    QCOMPARE(m.hAlign, HAlign::Left);
    QCOMPARE(m.displayFormat.kind, FormatKind::Text);
    QVERIFY(t.warnings.empty());
    QVERIFY(!t.hasScript());
}

void TestReportTemplate::pageAndHeaderBlocks()
{
    const ReportTemplate t = readTemplateFile(fixture("bands.fr3"));
    QCOMPARE(t.pages.size(), size_t(1)); // the data and dialog pages are only kept
    const ReportPage &p = t.pages[0];
    QCOMPARE(p.columns, 2);
    QCOMPARE(p.columnWidth, 95.0);
    QCOMPARE(p.columnPositions, (std::vector<double>{0, 95}));
    QVERIFY(!p.titleBeforeHeader);
    QCOMPARE(p.objects.size(), size_t(1));
    QCOMPARE(t.dataSets.size(), size_t(1));
    QCOMPARE(t.dataSets[0].dataSet, QStringLiteral("frxDBDataset1"));
    QCOMPARE(t.dataSets[0].dataSetName, QStringLiteral("Report"));
    QCOMPARE(t.variables.size(), size_t(1));
    QCOMPARE(t.variables[0].name, QStringLiteral("Title"));
    QCOMPARE(t.variables[0].value, QStringLiteral("'Sales'"));
    QCOMPARE(t.variables[0].category, QStringLiteral("Heading"));
    QVERIFY(t.doublePass);
    QVERIFY(!t.hasScript()); // begin, blank lines, end.
    QCOMPARE(t.styles.size(), size_t(1));

    ReportTemplate scripted = t;
    scripted.scriptText = QStringLiteral("begin\r\n  Memo1.Visible := False;\r\nend.");
    QVERIFY(scripted.hasScript());
    scripted.scriptText = QStringLiteral("// nothing\r\nbegin { still nothing } end.");
    QVERIFY(!scripted.hasScript());
}

void TestReportTemplate::styleFillsWhatTheObjectLacks()
{
    const ReportTemplate t = readTemplateFile(fixture("bands.fr3"));
    const ReportObject &m = *object(t, "Memo2");
    QCOMPARE(m.styleName, QStringLiteral("Header"));
    QVERIFY(!m.parentFont);
    QCOMPARE(m.font.name, QStringLiteral("Tahoma"));
    QCOMPARE(m.font.height, -15);
    QCOMPARE(m.font.style, 1);
    QCOMPARE(m.font.color, 128);
    QCOMPARE(m.frame.typ, 15);
    QCOMPARE(m.fill.backColor, 15790320);
    // The style is not copied into the object's own attributes: saving leaves it as it was.
    QVERIFY(!m.attributes.has("Font.Name"));
}

void TestReportTemplate::oldFilePropDataAndMemoText()
{
    const ReportTemplate t = readTemplateFile(fixture("old_propdata.fr3"));
    QCOMPARE(t.dataSets.size(), size_t(1));
    QCOMPARE(t.dataSets[0].dataSet, QStringLiteral("frxDBDataset1"));
    QCOMPARE(t.dataSets[0].dataSetName, QStringLiteral("Orders"));
    QCOMPARE(t.variables.size(), size_t(2));
    QCOMPARE(t.variables[0].name, QStringLiteral("Boss"));
    QCOMPARE(t.variables[0].value, QStringLiteral("'Ann & Co'"));
    QCOMPARE(t.variables[0].category, QStringLiteral("Company"));
    QCOMPARE(t.variables[1].value, QStringLiteral("0,2"));
    QCOMPARE(t.styles.size(), size_t(1));
    QCOMPARE(t.styles[0].name, QStringLiteral("Title"));

    const ReportPage &p = t.pages.at(0);
    QCOMPARE(p.orientation, Orientation::Landscape);
    QCOMPARE(p.paperWidth, 297.0);
    QCOMPARE(p.paperHeight, 210.0);
    const ReportBand &b = p.bands.at(0);
    QCOMPARE(b.dataSetName, QStringLiteral("Orders")); // from the component's entry
    const ReportObject &m = b.objects.at(0);
    QCOMPARE(m.text, QStringLiteral("[Orders.\"item\"]\r\n[Boss]"));
    QCOMPARE(m.font.name, QStringLiteral("Tahoma")); // the style's
    QCOMPARE(m.font.height, -16);
    QCOMPARE(m.fill.backColor, 65535); // the style's `Color`
    const ReportObject &own = b.objects.at(1);
    QCOMPARE(own.font.name, QStringLiteral("Courier New")); // the object's own wins
    QCOMPARE(own.font.height, -16);                         // the rest from the style
    QCOMPARE(own.fill.backColor, 255);
}

void TestReportTemplate::commaAndPointDecimals_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<double>("expected");
    QTest::newRow("comma") << "18,89765" << 18.89765;
    QTest::newRow("point") << "18.89765" << 18.89765;
    QTest::newRow("comma exponent") << "-2,685E-5" << -2.685e-5;
    QTest::newRow("point exponent") << "1.5E+2" << 150.0;
    QTest::newRow("whole") << "20" << 20.0;
    QTest::newRow("blanks") << " 7,5 " << 7.5;
}

void TestReportTemplate::commaAndPointDecimals()
{
    QFETCH(QString, written);
    QFETCH(double, expected);
    const ReportTemplate t =
        readTemplateData(reportWith({}, QStringLiteral("Top=\"%1\"").arg(written),
                                    QStringLiteral("Left=\"%1\"").arg(written)),
                         QStringLiteral("numbers.fr3"));
    QCOMPARE(t.pages[0].bands[0].top, expected);
    QCOMPARE(t.pages[0].bands[0].objects[0].left, expected);
}

void TestReportTemplate::roundTripKeepsEverything_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("every band and object") << "bands.fr3";
    QTest::newRow("old file with PropData") << "old_propdata.fr3";
    QTest::newRow("inherited, written merged") << "inherited_child.fr3";
}

void TestReportTemplate::roundTripKeepsEverything()
{
    QFETCH(QString, file);
    const ReportTemplate first = readTemplateFile(fixture(file));
    const QByteArray written = writeTemplateData(first);
    const ReportTemplate second = readTemplateData(written, file);
    const QByteArray again = writeTemplateData(second);
    QCOMPARE(again, written);
    QCOMPARE(second.attributes, first.attributes);
    QCOMPARE(second.pages.size(), first.pages.size());
    for (size_t p = 0; p < first.pages.size(); ++p) {
        const ReportPage &a = first.pages[p], &b = second.pages[p];
        QCOMPARE(b.attributes, a.attributes);
        QCOMPARE(b.bands.size(), a.bands.size());
        for (size_t i = 0; i < a.bands.size(); ++i) {
            QCOMPARE(b.bands[i].attributes, a.bands[i].attributes);
            QCOMPARE(b.bands[i].objects.size(), a.bands[i].objects.size());
            for (size_t j = 0; j < a.bands[i].objects.size(); ++j) {
                const ReportObject &x = a.bands[i].objects[j], &y = b.bands[i].objects[j];
                QCOMPARE(y.attributes, x.attributes);
                QCOMPARE(y.text, x.text);
                QCOMPARE(y.font, x.font);
                QCOMPARE(y.pictureData, x.pictureData);
                QCOMPARE(y.kept.size(), x.kept.size());
            }
        }
    }
    QCOMPARE(second.dataSets.size(), first.dataSets.size());
    QCOMPARE(second.variables.size(), first.variables.size());
    QCOMPARE(second.kept.size(), first.kept.size());
    if (file == u"bands.fr3") {
        // What the model does not understand is written back as it was.
        QVERIFY(written.contains("FutureOption=\"kept as written\""));
        QVERIFY(written.contains("<Deep Value=\"1\"/>"));
        QVERIFY(written.contains("ChartElevation=\"345\""));
        QVERIFY(written.contains("<TfrxButtonControl"));
        QVERIFY(written.contains("<TfrxDataPage"));
        QCOMPARE(object(second, "Memo1")->text, QStringLiteral("[Title] \"list\"\r\nsecond line"));
    }
}

void TestReportTemplate::keptElementsStayInTheirPlaces()
{
    const QByteArray data = "<TfrxReport><First/>"
                            "<TfrxReportPage Name=\"P1\"><BeforeBands/><TfrxPageHeader Name=\"H\"/>"
                            "<Between/><TfrxMasterData Name=\"M\"><InBand k=\"1\"/>"
                            "<TfrxMemoView Name=\"O\"><InObject><Deeper/></InObject></TfrxMemoView>"
                            "</TfrxMasterData><AfterBands/></TfrxReportPage>"
                            "<Middle/><TfrxReportPage Name=\"P2\"/><Last/></TfrxReport>";
    const QByteArray written = writeTemplateData(readTemplateData(data, "kept.fr3"));
    const QStringList order{"<First",    "P1",      "<BeforeBands",    "\"H\"",
                            "<Between",  "\"M\"",   "<InBand k=\"1\"", "\"O\"",
                            "<InObject", "<Deeper", "<AfterBands",     "<Middle",
                            "P2",        "<Last"};
    qsizetype at = 0;
    for (const QString &piece : order) {
        const qsizetype found = written.indexOf(piece.toUtf8(), at);
        QVERIFY2(found >= 0, qPrintable(piece + " is missing or out of place:\n" + written));
        at = found;
    }
}

void TestReportTemplate::keptElementsNestedToTheBound()
{
    // The report, page and band take three levels.
    const QByteArray data = nestedInBand(kMaxXmlDepth - 3);
    const QByteArray written = writeTemplateData(readTemplateData(data, "deep.fr3"));
    QVERIFY(written.contains(QByteArray("<Unknown Level=\"") +
                             QByteArray::number(kMaxXmlDepth - 3) + "\"/>"));
    QCOMPARE(writeTemplateData(readTemplateData(written, "deep.fr3")), written);
}

void TestReportTemplate::keptTextReadsBackAsItWas()
{
    // A carriage return in a text would read back as a line feed if it were written as it is.
    const QByteArray data = "<TfrxReport><Kept>one&#13;two<![CDATA[a ]]]]><![CDATA[> b]]>"
                            "<!-- note --><?step x?>three&#13;&#10;</Kept></TfrxReport>";
    const ReportTemplate first = readTemplateData(data, "text.fr3");
    const ReportTemplate second = readTemplateData(writeTemplateData(first), "text.fr3");
    QCOMPARE(second.kept.size(), size_t(1));
    const QString kept = second.kept[0].xml;
    QCOMPARE(kept, first.kept[0].xml);
    QString text;
    QXmlStreamReader reader(kept);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::Characters)
            text += reader.text();
    QCOMPARE(text, QStringLiteral("one\rtwoa ]]> bthree\r\n"));
    QVERIFY2(kept.contains(u"<!-- note -->") && kept.contains(u"<?step x?>"), qPrintable(kept));
}

void TestReportTemplate::attributesKeepTheirOrder()
{
    // Orders no sorting gives, on every kind of element the writer writes.
    const QByteArray data =
        "<TfrxReport Version=\"4.0\" ScriptLanguage=\"PascalScript\" DotMatrixReport=\"False\" "
        "ReportOptions.Name=\"R\" IniFile=\"x\">"
        "<Datasets><item DataSetName=\"Report\" DataSet=\"frxDBDataset\"/></Datasets>"
        "<TfrxReportPage PaperWidth=\"210\" Name=\"Page1\" PaperHeight=\"297\" Zed=\"1\" "
        "LeftMargin=\"10\">"
        "<TfrxMasterData Name=\"M\" Top=\"20\" Height=\"30\" Left=\"0\" Width=\"700\" "
        "RowCount=\"1\">"
        "<TfrxMemoView Width=\"90\" Name=\"Memo1\" Top=\"1\" Left=\"2\" Height=\"18\" "
        "Text=\"a\" Font.Name=\"Arial\" Font.Height=\"-13\" Font.Color=\"0\" "
        "Font.Charset=\"1\" ParentFont=\"False\" Frame.Typ=\"15\" HAlign=\"haRight\">"
        "<Formats><item Kind=\"fkNumeric\" FormatStr=\"%2.2f\" DecimalSeparator=\",\"/>"
        "</Formats></TfrxMemoView>"
        "<Chart Series=\"1\" Angle=\"30\" Legend=\"True\" Back=\"9\" Alpha=\"2\"/>"
        "</TfrxMasterData></TfrxReportPage></TfrxReport>";
    ReportTemplate t = readTemplateData(data, "order.fr3");
    const QStringList order = attributeOrder(data);
    QCOMPARE(attributeOrder(writeTemplateData(t)), order);

    // A changed attribute stays in its place; new ones follow in the order they were set.
    ReportAttributes &memo = t.pages[0].bands[0].objects[0].attributes;
    memo.set("Top", "5");
    memo.set("Visible", "False");
    memo.set("Color", "255");
    QStringList expected = order;
    for (QString &element : expected)
        if (element.startsWith(u"TfrxMemoView:"))
            element += QStringLiteral(" Visible Color");
    const QByteArray written = writeTemplateData(t);
    QCOMPARE(attributeOrder(written), expected);
    QCOMPARE(object(readTemplateData(written, "order.fr3"), "Memo1")->top, 5.0);
}

void TestReportTemplate::changedAttributeIsWritten()
{
    ReportTemplate t = readTemplateFile(fixture("bands.fr3"));
    t.pages[0].bands[0].objects[0].attributes.set("Text", "changed");
    const ReportTemplate back = readTemplateData(writeTemplateData(t), "x.fr3");
    QCOMPARE(object(back, "Memo1")->text, QStringLiteral("changed"));

    QTemporaryDir dir;
    const QString path = dir.filePath("saved.fr3");
    writeTemplateFile(t, path);
    QCOMPARE(object(readTemplateFile(path), "Memo1")->text, QStringLiteral("changed"));
    QVERIFY_THROWS_EXCEPTION(EngineError,
                             writeTemplateFile(t, dir.filePath("no/such/folder/x.fr3")));
}

void TestReportTemplate::encodingOfTheDeclaration()
{
    // Older Russian templates are saved in the Windows code page their declaration names.
    const QString text = QStringLiteral("Счёт № [Report.\"номер\"]");
    QByteArray data = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                      "<TfrxReport><TfrxReportPage><TfrxReportTitle Name=\"T\">"
                      "<TfrxMemoView Name=\"M\" Text=\"";
    QStringEncoder encode("windows-1251");
    QVERIFY(encode.isValid());
    data += QByteArray(encode(text.toHtmlEscaped()));
    data += "\"/></TfrxReportTitle></TfrxReportPage></TfrxReport>";
    QVERIFY(!data.contains(text.toUtf8()));
    const ReportTemplate t = readTemplateData(data, QStringLiteral("cp1251.fr3"));
    QCOMPARE(object(t, "M")->text, text);
    // Written back as UTF-8, it reads the same.
    const QByteArray written = writeTemplateData(t);
    QVERIFY(written.contains(QStringLiteral("Счёт").toUtf8()));
    QCOMPARE(object(readTemplateData(written, "utf8.fr3"), "M")->text, text);
}

void TestReportTemplate::writtenForms_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("fontStyle");
    QTest::addColumn<qint32>("color");

    const QString utf8AsBytes = QString::fromLatin1(QStringLiteral("Цена").toUtf8());
    QTest::newRow("numbers") << "Text=\"a\" Frame.Typ=\"15\" Font.Style=\"3\" Color=\"255\""
                             << "a" << 15 << 3 << 255;
    QTest::newRow("sets in brackets")
        << "Text=\"a\" Frame.Typ=\"[ftLeft,ftBottom]\" Font.Style=\"[fsItalic]\" Color=\"clRed\""
        << "a" << 9 << 2 << 255;
    QTest::newRow("sets without brackets")
        << "Text=\"a\" Frame.Typ=\"ftTop, ftRight\" Font.Style=\"fsBold\" Color=\"$00FF00\""
        << "a" << 6 << 1 << 0x00FF00;
    QTest::newRow("empty set")
        << "Text=\"a\" Frame.Typ=\"[]\" Font.Style=\"[]\" Color=\"-16777201\""
        << "a" << 0 << 0 << qint32(0xFF00000F);
    QTest::newRow("old Memo.Text") << "Memo.Text=\"b\""
                                   << "b" << 0 << 0 << kColorNone;
    QTest::newRow("UTF-8 bytes as characters")
        << QStringLiteral("Memo.UTF8=\"%1\"").arg(utf8AsBytes) << "Цена" << 0 << 0 << kColorNone;
    QTest::newRow("UTF-8 form holding the text") << "Memo.UTF8W=\"Цена\""
                                                 << "Цена" << 0 << 0 << kColorNone;
    QTest::newRow("Text wins") << "Text=\"new\" Memo.Text=\"old\""
                               << "new" << 0 << 0 << kColorNone;
}

void TestReportTemplate::writtenForms()
{
    QFETCH(QString, memo);
    QFETCH(QString, text);
    QFETCH(int, frame);
    QFETCH(int, fontStyle);
    QFETCH(qint32, color);
    const ReportTemplate t = readTemplateData(
        reportWith({}, {}, QStringLiteral("ParentFont=\"False\" ") + memo), "forms.fr3");
    const ReportObject &o = t.pages[0].bands[0].objects[0];
    QCOMPARE(o.text, text);
    QCOMPARE(o.frame.typ, frame);
    QCOMPARE(o.font.style, fontStyle);
    QCOMPARE(o.fill.backColor, color);
}

void TestReportTemplate::inheritedTemplates()
{
    const ReportTemplate child = readTemplateFile(fixture("inherited_child.fr3"));
    QCOMPARE(child.parentReport, QStringLiteral("BASE.fr3")); // found ignoring case
    QCOMPARE(child.attributes.value("ReportOptions.Name"), QStringLiteral("Invoice"));
    QCOMPARE(child.dataSets.size(), size_t(1)); // the parent's
    const ReportBand *header = band(child, "PageHeader1");
    QVERIFY(header);
    QCOMPARE(header->height, 40.0);
    QCOMPARE(object(child, "Company")->text, QStringLiteral("Invoice of our company"));
    QCOMPARE(object(child, "Logo")->text, QStringLiteral("logo"));      // untouched
    QCOMPARE(object(child, "PageNo")->text, QStringLiteral("[Page#]")); // untouched
    QVERIFY(band(child, "MasterData1"));                                // added
    QCOMPARE(child.pages.size(), size_t(1));

    // Two levels, the parent named with a Windows path: only its file name counts.
    const ReportTemplate grand = readTemplateFile(fixture("inherited_grandchild.fr3"));
    QCOMPARE(object(grand, "Item")->text, QStringLiteral("[Report.\"item\"]!"));
    QCOMPARE(object(grand, "Company")->text, QStringLiteral("Invoice of our company"));
}

void TestReportTemplate::inheritedVariablesAndDataSetsMerge_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("variables"); // name=value, in the merged order
    QTest::addColumn<QStringList>("dataSets");
    // The child's blocks replaced the parent's whole: Company, defined in the parent only,
    // was gone, and "[Company]" printed as it is written.
    QTest::newRow("blocks as elements")
        << "inherited_vars.fr3"
        << QStringList{"Title='Visits'", "Company='Our clinic'", "Doctor='Dr Berg'"}
        << QStringList{"Report", "Clinic", "Visits"};
    QTest::newRow("blocks in PropData")
        << "inherited_propdata.fr3" << QStringList{"Boss='Bo'", "Rate=0,2", "Tax=0,25"}
        << QStringList{"Orders"};
}

void TestReportTemplate::inheritedVariablesAndDataSetsMerge()
{
    QFETCH(QString, file);
    QFETCH(QStringList, variables);
    QFETCH(QStringList, dataSets);
    const ReportTemplate t = readTemplateFile(fixture(file));
    QStringList gotVariables, gotDataSets;
    for (const ReportVariable &v : t.variables)
        gotVariables << v.name + u'=' + v.value;
    for (const ReportDataSetRef &d : t.dataSets)
        gotDataSets << d.dataSetName;
    QCOMPARE(gotVariables, variables);
    QCOMPARE(gotDataSets, dataSets);
    // Written merged, the file reads back the same.
    const ReportTemplate again = readTemplateData(writeTemplateData(t), file);
    QStringList againVariables;
    for (const ReportVariable &v : again.variables)
        againVariables << v.name + u'=' + v.value;
    QCOMPARE(againVariables, variables);
}

void TestReportTemplate::parentIsLookedForOnlyInTheFolder()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Report");
    QDir(dir.path()).mkpath("secret");
    QFile::copy(fixture("base.fr3"), dir.filePath("secret/base.fr3"));
    QFile child(dir.filePath("Report/child.fr3"));
    QVERIFY(child.open(QIODevice::WriteOnly));
    child.write("<inherited ParentReport=\"../secret/base.fr3\"/>");
    child.close();
    try {
        readTemplateFile(child.fileName());
        QFAIL("a parent outside the template's folder was read");
    } catch (const EngineError &e) {
        QVERIFY2(e.message().contains("child.fr3"), qPrintable(e.message()));
        QVERIFY2(e.message().contains("not found"), qPrintable(e.message()));
    }
}

void TestReportTemplate::propDataForms_data()
{
    // A Delphi stream: a list's name as a short string, vaList (1), its strings as vaString
    // (6, a length byte) or vaLString (12, four length bytes), vaNull (0) at its end.
    const auto name = [](const QByteArray &n) { return char(n.size()) + n; };
    const auto str = [](const QByteArray &v) { return QByteArray("\x06") + char(v.size()) + v; };
    const auto lstr = [](const QByteArray &v) {
        QByteArray b("\x0C");
        const quint32 n = quint32(v.size());
        for (int i = 0; i < 4; ++i)
            b += char((n >> (8 * i)) & 0xFF);
        return b + v;
    };
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("variables"); // name=value
    QTest::addColumn<QStringList>("aliases");

    QTest::newRow("items") << name("Variables") + '\x01' + str(" Name=\"A\" Value=\"1\"") + '\x00'
                           << QStringList{"A=1"} << QStringList{};
    QTest::newRow("name and value pairs")
        << name("Variables") + '\x01' + str(" Totals") + str("") + str("Tax") +
               str("<Report.\"sum\"> = 0") + '\x00'
        << QStringList{"Tax=<Report.\"sum\"> = 0"} << QStringList{};
    QTest::newRow("long strings") << name("Datasets") + '\x01' +
                                         lstr(" DataSet=\"db1\" DataSetName=\"Orders\"") + '\x00'
                                  << QStringList{} << QStringList{"Orders"};
    QTest::newRow("unknown list skipped")
        << name("Outline") + '\x01' + str(" Name=\"x\"") + '\x00' + name("Datasets") + '\x01' +
               str(" DataSet=\"a\" DataSetName=\"B\"") + '\x00'
        << QStringList{} << QStringList{"B"};
    QTest::newRow("cut short") << name("Datasets") + '\x01' + QByteArray("\x06\x40 DataSet")
                               << QStringList{} << QStringList{};
    QTest::newRow("not hex at all") << QByteArray() << QStringList{} << QStringList{};
}

void TestReportTemplate::propDataForms()
{
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, variables);
    QFETCH(QStringList, aliases);
    const PropDataBlocks blocks = decodePropData(QString::fromLatin1(stream.toHex()));
    QStringList gotVariables, gotAliases;
    for (const ReportVariable &v : blocks.variables)
        gotVariables << v.name + u'=' + v.value;
    for (const ReportDataSetRef &d : blocks.dataSets)
        gotAliases << d.dataSetName;
    QCOMPARE(gotVariables, variables);
    QCOMPARE(gotAliases, aliases);
}

void TestReportTemplate::embeddedPictures_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("offset"); // where the picture file starts; -1: none
    const QByteArray png("\x89PNG\r\n\x1a\nrest", 12);
    const QByteArray jpeg("\xFF\xD8\xFF\xE0jpeg", 8);
    QTest::newRow("class then PNG") << QByteArray("\x0ATPNGObject") + png << "TPNGObject" << 11;
    QTest::newRow("class, length, JPEG")
        << QByteArray("\x0ATJPEGImage") + QByteArray("\x08\x00\x00\x00", 4) + jpeg << "TJPEGImage"
        << 15;
    QTest::newRow("bitmap") << QByteArray("\x07TBitmap") + QByteArray("\x06\x00\x00\x00", 4) +
                                   QByteArray("BM\x06\x00\x00\x00")
                            << "TBitmap" << 12;
    QTest::newRow("no class name") << png << "" << 0;
    QTest::newRow("a metafile is not a picture we know")
        << QByteArray("\x09TMetafile\x01\x00\x00\x00\xD7\xCD\xC6\x9A") << "TMetafile" << -1;
    QTest::newRow("empty") << QByteArray() << "" << -1;
    QTest::newRow("truncated class name") << QByteArray("\x30TPNG") << "" << -1;
}

void TestReportTemplate::embeddedPictures()
{
    QFETCH(QByteArray, stream);
    QFETCH(QString, className);
    QFETCH(int, offset);
    QString cls;
    QByteArray bytes;
    const bool found = decodeEmbeddedPicture(QString::fromLatin1(stream.toHex()), &cls, &bytes);
    QCOMPARE(found, offset >= 0);
    QCOMPARE(cls, className);
    if (found)
        QCOMPARE(bytes, stream.mid(offset));
}

void TestReportTemplate::badInputs_data()
{
    // Each bad input either cannot be read at all (an error naming the file) or is read with
    // the absurd value held to its limit and listed among the warnings.
    QTest::addColumn<QString>("file"); // a fixture, or empty for `data`
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("error"); // part of the error, besides the file's name
    QTest::addColumn<QString>("held");  // else: the property listed as held

    const auto absurd = [](const char *name, const QString &page, const QString &bandAttrs,
                           const QString &memo, const char *property) {
        QTest::newRow(name) << QString() << reportWith(page, bandAttrs, memo) << QString()
                            << QString::fromLatin1(property);
    };
    const auto unreadable = [](const char *name, const QString &file, const QByteArray &data,
                               const char *error) {
        QTest::newRow(name) << file << data << QString::fromLatin1(error) << QString();
    };
    unreadable("not XML", {}, QByteArray("PK\x03\x04 a zip, not a template"),
               "not a report template");
    unreadable("broken XML", {}, QByteArray("<TfrxReport><TfrxReportPage></TfrxReport>"),
               "XML error");
    unreadable("empty file", {}, QByteArray(), "not a report template");
    unreadable("XML but not a report", {}, QByteArray("<forms><frmMain/></forms>"),
               "its root element is forms");
    unreadable("missing parent", "inherited_missing.fr3", {}, "\"nowhere.fr3\" is not found");
    unreadable("parent is itself", "inherited_self.fr3", {}, "inherits from itself");
    unreadable("ring of parents", "inherited_ring_a.fr3", {}, "inherits from itself");
    unreadable("missing file", "no_such_template.fr3", {}, "cannot be read");
    // An element kept as written is copied and saved whole, however deep it nests; the
    // error names the line of the first element past the bound (the report, the page and
    // the band are levels 1 to 3, the first kept one stands on line 2).
    const QByteArray tooDeep = QStringLiteral("bad.fr3:%1: the elements nest deeper than %2")
                                   .arg(kMaxXmlDepth - 1)
                                   .arg(kMaxXmlDepth)
                                   .toUtf8();
    unreadable("kept elements one level past the bound", {}, nestedInBand(kMaxXmlDepth - 2),
               tooDeep.constData());
    unreadable("kept elements 4500 levels deep", {}, nestedInBand(4500), tooDeep.constData());
    // UTF-7 can spell half of a surrogate pair, which is no character: a model holding it could
    // never be written again.
    unreadable("half a surrogate pair", {},
               QByteArray("<?xml version=\"1.0\" encoding=\"utf-7\"?>\n<TfrxReport "
                          "Title=\"+2D0-\"/>"),
               "line 2");
    absurd("band 10^9 high", {}, "Height=\"1E9\"", {}, "Height");
    absurd("10^6 band columns", {}, "Columns=\"1000000\"", {}, "Columns");
    absurd("10^6 page columns", "Columns=\"1000000\"", {}, {}, "Columns");
    absurd("negative page width", "PaperWidth=\"-210\"", {}, {}, "PaperWidth");
    absurd("zero page height", "PaperHeight=\"0\"", {}, {}, "PaperHeight");
    absurd("font height 0", {}, {}, "ParentFont=\"False\" Font.Height=\"0\"", "Font.Height");
    absurd("huge font", {}, {}, "ParentFont=\"False\" Font.Height=\"-99999999\"", "Font.Height");
    absurd("huge row count", {}, "RowCount=\"2000000000\"", {}, "RowCount");
    absurd("negative band height", {}, "Height=\"-50\"", {}, "Height");
    absurd("margins wider than the page", "LeftMargin=\"150\" RightMargin=\"150\"", {}, {},
           "LeftMargin");
    absurd("not a number", {}, {}, "Width=\"wide\"", "Width");
    absurd("object far away", {}, {}, "Left=\"1E300\"", "Left");
    absurd("zero zoom", {}, {}, "Zoom=\"0\"", "Zoom");
}

void TestReportTemplate::badInputs()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, data);
    QFETCH(QString, error);
    QFETCH(QString, held);
    const QString name = file.isEmpty() ? QStringLiteral("bad.fr3") : file;
    ReportTemplate t;
    try {
        t = file.isEmpty() ? readTemplateData(data, name, QStringLiteral(VANTREL_FIXTURES_DIR))
                           : readTemplateFile(fixture(file));
        QVERIFY2(error.isEmpty(), "the template was read");
    } catch (const EngineError &e) {
        QVERIFY2(!error.isEmpty(), qPrintable(e.message()));
        QVERIFY2(e.message().contains(name), qPrintable(e.message()));
        QVERIFY2(e.message().contains(error), qPrintable(e.message()));
        return;
    }
    QCOMPARE(t.warnings.size(), size_t(1));
    QCOMPARE(t.warnings[0].property, held);
    QVERIFY2(t.warnings[0].message.contains(name), qPrintable(t.warnings[0].message));
    const ReportPage &p = t.pages[0];
    const ReportBand &b = p.bands[0];
    const ReportObject &o = b.objects[0];
    using L = TemplateLimits;
    QVERIFY(p.paperWidth > 0 && p.paperWidth <= L::maxPaperMm);
    QVERIFY(p.paperHeight > 0 && p.paperHeight <= L::maxPaperMm);
    QVERIFY(p.leftMargin + p.rightMargin < p.paperWidth);
    QVERIFY(p.columns >= 1 && p.columns <= L::maxColumns);
    QVERIFY(b.height >= 0 && b.height <= L::maxUnits);
    QVERIFY(b.columns >= 0 && b.columns <= L::maxColumns);
    QVERIFY(b.rowCount >= 0 && b.rowCount <= L::maxRowCount);
    QVERIFY(o.font.height != 0 && std::abs(o.font.height) <= L::maxFontHeight);
    QVERIFY(std::abs(o.left) <= L::maxUnits);
    QVERIFY(o.zoom >= L::minZoom);
    // The file's own text is still what gets written back.
    QVERIFY(writeTemplateData(t).contains(("=\"" + t.warnings[0].written + "\"").toUtf8()));
}

void TestReportTemplate::onlyRegularFilesAreRead_data()
{
    // A template that came with a project from elsewhere: a FIFO nobody writes into would
    // hold the program, /dev/zero would fill the memory.
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a link to /dev/zero") << "device";
}

void TestReportTemplate::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("card.fr3");
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link("/dev/zero", path));
    try {
        readTemplateFile(path);
        QFAIL("the template was read");
    } catch (const EngineError &e) {
        QVERIFY2(e.message().startsWith(path + ": the report template cannot be read: it is not "
                                               "a regular file"),
                 qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TestReportTemplate)
#include "tst_reporttemplate.moc"
