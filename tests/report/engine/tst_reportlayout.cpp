#include "platform/WindowsFonts.h"
#include "report/engine/ReportLayout.h"
#include "report/pages/TextMeasure.h"
#include "report/template/TemplateReader.h"

#include <QtTest>

using namespace report;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(VANTREL_FIXTURES_DIR "/report/") + name;
}

// Sales rows: name, city, amount.
ReportDataSet sales(const std::vector<std::tuple<QString, QString, double>> &rows)
{
    std::vector<std::vector<ReportValue>> values;
    for (const auto &[name, city, amount] : rows)
        values.push_back({ReportValue::fromText(name), ReportValue::fromText(city),
                          ReportValue::fromReal(amount)});
    return ReportDataSet({QStringLiteral("name"), QStringLiteral("city"), QStringLiteral("amount")},
                         std::move(values));
}

ReportDataSet manySales(int count, const QString &city = QStringLiteral("Oslo"))
{
    std::vector<std::tuple<QString, QString, double>> rows;
    for (int i = 1; i <= count; ++i)
        rows.emplace_back(QStringLiteral("client %1").arg(i), city, 1.0);
    return sales(rows);
}

// The texts of a page in the order they were laid out, runs of one line joined.
QStringList pageTexts(const PreparedPage &page)
{
    QStringList out;
    for (const PageItem &it : page.items)
        if (it.kind == ItemKind::Text)
            out.append(page.text(it));
    return out;
}

const PageItem *findText(const PreparedPage &page, const QString &text)
{
    for (const PageItem &it : page.items)
        if (it.kind == ItemKind::Text && page.text(it).trimmed() == text)
            return &it;
    return nullptr;
}

// Top of the line box of a run, in mm (its baseline less its ascent, less the memo's gap).
double lineTop(const PageItem &it)
{
    return it.y - it.extra - 1 / kUnitsPerMm;
}

// Attributes not given take the defaults here: rows 5 mm high, memos 300 units wide.
QString withDefaults(const QString &attributes, const QString &defaults)
{
    QString out = attributes;
    for (const QString &d : defaults.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!attributes.contains(d.section(QLatin1Char('='), 0, 0) + QLatin1Char('=')))
            out += QLatin1Char(' ') + d;
    return out;
}

// A template around some bands of an A4 page with 10 mm margins.
QByteArray wrap(const QString &bands, const QString &pageAttributes = {}, const QString &root = {})
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<TfrxReport Version=\"4.0\" %3><Datasets><item DataSet=\"frxDBDataset\" "
                          "DataSetName=\"Report\"/></Datasets>"
                          "<TfrxReportPage Name=\"Page1\" %2>%1</TfrxReportPage></TfrxReport>")
        .arg(bands,
             withDefaults(pageAttributes, QStringLiteral("PaperWidth=\"210\" PaperHeight=\"297\" "
                                                         "LeftMargin=\"10\" RightMargin=\"10\" "
                                                         "TopMargin=\"10\" BottomMargin=\"10\"")),
             root)
        .toUtf8();
}

QString masterData(const QString &objects, const QString &attributes = {})
{
    return QStringLiteral("<TfrxMasterData Name=\"MasterData1\" Top=\"100\" Width=\"718\" "
                          "DataSet=\"frxDBDataset\" DataSetName=\"Report\" %2>%1</TfrxMasterData>")
        .arg(objects, withDefaults(attributes, QStringLiteral("Height=\"18,8976375\"")));
}

QString memo(const QString &text, const QString &attributes = {})
{
    QString escaped = text.toHtmlEscaped();
    return QStringLiteral("<TfrxMemoView Name=\"Memo1\" Text=\"%1\" %2/>")
        .arg(escaped,
             withDefaults(attributes, QStringLiteral("Width=\"300\" Height=\"18,8976375\"")));
}

PreparedReport layOut(const ReportTemplate &t, const ReportDataSet &data)
{
    ReportLayout layout(t, data, FormatSettings::english());
    PreparedReport out;
    layout.run(out);
    return out;
}

} // namespace

class tst_ReportLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void groupsFootersAndTotals();
    void bandsStandWhereTheTemplateSays();
    void rowsGoOnOnTheNextPage();
    void pageFlags_data();
    void pageFlags();
    void stretchedMemoGrowsItsBand();
    void objectsBelowAGrownMemoMoveDown();
    void totalPagesNeedsTwoPasses();
    void observerHearsEachPage_data();
    void observerHearsEachPage();
    void progressRisesThroughBothPasses();
    void masterDetailAndRowCount();
    void filterAndHighlight();
    void bandAndPageColumns();
    void objectsOnThePagePrintOnEveryPage();
    void objectsOfEveryKind();
    void aggregatesCoverWhereTheyStand();
    void nestedGroupsNewPagesAndHiddenBands();
    void groupFootersShowTheirLastPrintedRow();
    void hideZeros_data();
    void hideZeros();
    void objectsAlignInTheirBand_data();
    void objectsAlignInTheirBand();
    void picturesFromAColumn_data();
    void picturesFromAColumn();
    void keepTogether_data();
    void keepTogether();
    void keepChild_data();
    void keepChild();
    void badInput_data();
    void badInput();
    void pageCostsLittleBeyondItsTexts();
    void objectsKeepWhatTheyPrint_data();
    void objectsKeepWhatTheyPrint();
};

void tst_ReportLayout::initTestCase()
{
    WindowsFonts::install();
}

void tst_ReportLayout::groupsFootersAndTotals()
{
    const ReportTemplate t = readTemplateFile(fixture(QStringLiteral("layout_groups.fr3")));
    const PreparedReport r =
        layOut(t, sales({{"Anna", "Bergen", 10}, {"Bo", "Bergen", 20.5}, {"Cy", "Oslo", 5}}));
    QCOMPARE(r.pages.size(), size_t(1));
    QCOMPARE(pageTexts(r.pages[0]), (QStringList{"Sales by city", "Bergen", "1. Anna", "10.00",
                                                 "2. Bo", "20.50", "30.50", "Oslo", "3. Cy", "5.00",
                                                 "5.00", "Total 35.50 in 3 sales", "Page 1 of 1"}));
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join('\n')));
}

void tst_ReportLayout::bandsStandWhereTheTemplateSays()
{
    const ReportTemplate t = readTemplateFile(fixture(QStringLiteral("layout_groups.fr3")));
    const PreparedReport r = layOut(t, sales({{"Anna", "Bergen", 10}, {"Bo", "Bergen", 20}}));
    const PreparedPage &p = r.pages[0];
    QCOMPARE(p.sizeMm, QSizeF(210, 297));
    // Page header at the top margin, 10 mm high; then the group header, 5 mm; then rows.
    const PageItem *title = findText(p, "Sales by city");
    const PageItem *city = findText(p, "Bergen");
    const PageItem *first = findText(p, "1. Anna");
    const PageItem *second = findText(p, "2. Bo");
    const PageItem *footer = findText(p, "Page 1 of 1");
    QVERIFY(title && city && first && second && footer);
    QVERIFY(qAbs(lineTop(*title) - 10) < 0.01);
    QVERIFY(qAbs(lineTop(*city) - 20) < 0.01);
    QVERIFY(qAbs(lineTop(*first) - 25) < 0.01);
    QVERIFY(qAbs(lineTop(*second) - 30) < 0.01);
    // The page footer sits on the bottom margin: 297 - 10 - 5.
    QVERIFY(qAbs(lineTop(*footer) - 282) < 0.01);
    // Left 37.8 units is 10 mm from the margin, plus the memo's gap of 2 units.
    QVERIFY(qAbs(first->x - (20 + 2 / kUnitsPerMm)) < 0.01);
    // Font.Height -16 is 12 pt, bold; the default -13 is 10 pt.
    QCOMPARE(r.fonts[title->font].pointSizeF(), 12.0);
    QVERIFY(r.fonts[title->font].bold());
    QCOMPARE(r.fonts[first->font].pointSizeF(), 10.0);
    // haRight: the amount ends at the memo's right edge less its gap.
    const PageItem *amount = findText(p, "10.00");
    QVERIFY(qAbs(amount->x + amount->w - (10 + 650 / kUnitsPerMm - 2 / kUnitsPerMm)) < 0.01);
}

void tst_ReportLayout::rowsGoOnOnTheNextPage()
{
    // 277 mm of paper less the 10 mm header and the 5 mm footer: the group header (5 mm)
    // and 51 rows of 5 mm fill page one; row 52 opens page two under its page header.
    const ReportTemplate t = readTemplateFile(fixture(QStringLiteral("layout_groups.fr3")));
    const PreparedReport r = layOut(t, manySales(60));
    QCOMPARE(r.pages.size(), size_t(2));
    QVERIFY(findText(r.pages[0], "51. client 51"));
    QVERIFY(!findText(r.pages[0], "52. client 52"));
    const PageItem *next = findText(r.pages[1], "52. client 52");
    QVERIFY(next);
    QVERIFY(qAbs(lineTop(*next) - 20) < 0.01);
    QVERIFY(findText(r.pages[0], "Page 1 of 2"));
    QVERIFY(findText(r.pages[1], "Page 2 of 2"));
    QCOMPARE(pageTexts(r.pages[1]).first(), QStringLiteral("Sales by city"));
}

void tst_ReportLayout::pageFlags_data()
{
    QTest::addColumn<QString>("headerAttributes");
    QTest::addColumn<QString>("footerAttributes");
    QTest::addColumn<QList<bool>>("headerOn"); // on pages 1, 2, 3
    QTest::addColumn<QList<bool>>("footerOn");
    QTest::newRow("defaults") << ""
                              << "" << QList<bool>{true, true, true}
                              << QList<bool>{true, true, true};
    QTest::newRow("not on the first page")
        << "PrintOnFirstPage=\"False\""
        << "PrintOnFirstPage=\"False\"" << QList<bool>{false, true, true}
        << QList<bool>{false, true, true};
    QTest::newRow("footer not on the last page")
        << ""
        << "PrintOnLastPage=\"False\"" << QList<bool>{true, true, true}
        << QList<bool>{true, true, false};
}

void tst_ReportLayout::pageFlags()
{
    QFETCH(QString, headerAttributes);
    QFETCH(QString, footerAttributes);
    QFETCH(QList<bool>, headerOn);
    QFETCH(QList<bool>, footerOn);
    // Rows of 100 mm: two to a page, five rows make three pages.
    const QByteArray xml = wrap(
        QStringLiteral("<TfrxPageHeader Name=\"PH\" Top=\"0\" Width=\"718\" Height=\"20\" %1>"
                       "<TfrxMemoView Name=\"H\" Width=\"300\" Height=\"20\" Text=\"HEAD\"/>"
                       "</TfrxPageHeader>"
                       "<TfrxPageFooter Name=\"PF\" Top=\"500\" Width=\"718\" Height=\"20\" %2>"
                       "<TfrxMemoView Name=\"F\" Width=\"300\" Height=\"20\" Text=\"FOOT\"/>"
                       "</TfrxPageFooter>")
            .arg(headerAttributes, footerAttributes) +
        masterData(memo("[Report.\"name\"]"), "Height=\"377,95275\""));
    const ReportTemplate t = readTemplateData(xml, "flags.fr3");
    const PreparedReport r = layOut(t, manySales(5));
    QCOMPARE(r.pages.size(), size_t(3));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(findText(r.pages[size_t(i)], "HEAD") != nullptr, headerOn[i]);
        QCOMPARE(findText(r.pages[size_t(i)], "FOOT") != nullptr, footerOn[i]);
    }
}

void tst_ReportLayout::stretchedMemoGrowsItsBand()
{
    const QString longText = QStringLiteral("one two three four five six seven eight nine ten "
                                            "eleven twelve thirteen fourteen fifteen");
    const QByteArray xml = wrap(
        masterData(memo("[Report.\"name\"]", "Width=\"80\" StretchMode=\"smActualHeight\"") +
                       QStringLiteral("<TfrxMemoView Name=\"After\" Left=\"400\" Width=\"100\" "
                                      "Height=\"18,8976375\" Text=\"[Report.&#34;city&#34;]\"/>"),
                   "Stretched=\"True\""));
    const ReportTemplate t = readTemplateData(xml, "stretch.fr3");
    const PreparedReport r = layOut(t, sales({{longText, "first", 1}, {"short", "second", 2}}));
    const PreparedPage &p = r.pages[0];
    // The first row's memo broke into several lines; the second row starts below them all.
    QStringList firstRowLines;
    double lastBottom = 0;
    for (const PageItem &it : p.items)
        if (it.kind == ItemKind::Text && p.text(it) != "first" && p.text(it) != "second" &&
            p.text(it) != "short") {
            firstRowLines.append(p.text(it));
            lastBottom = std::max(lastBottom, double(lineTop(it) + it.h));
        }
    QVERIFY2(firstRowLines.size() >= 4, qPrintable(firstRowLines.join('|')));
    QCOMPARE(firstRowLines.join(' '), longText);
    const PageItem *second = findText(p, "short");
    QVERIFY(second);
    QVERIFY2(lineTop(*second) >= lastBottom - 0.01,
             qPrintable(QStringLiteral("%1 < %2").arg(lineTop(*second)).arg(lastBottom)));
    // An unstretched band keeps its height whatever its memo holds.
    QByteArray fixed = xml;
    fixed.replace("Stretched=\"True\"", "");
    const PreparedReport f = layOut(readTemplateData(fixed, "fixed.fr3"),
                                    sales({{longText, "first", 1}, {"short", "second", 2}}));
    QVERIFY(qAbs(lineTop(*findText(f.pages[0], "short")) - 15) < 0.01);
    // ... and shows only what fits in it, never over the next row.
    for (const PageItem &it : f.pages[0].items)
        if (it.kind == ItemKind::Text && f.pages[0].text(it) != "short" &&
            f.pages[0].text(it) != "second")
            QVERIFY2(it.y < 15, qPrintable(f.pages[0].text(it)));
}

void tst_ReportLayout::objectsBelowAGrownMemoMoveDown()
{
    // A memo 80 units wide grows; the line under it moves down by as much, the memo beside
    // it stays, the bottom-aligned note follows the band's new bottom.
    const QByteArray xml = wrap(masterData(
        memo("[Report.\"name\"]", "Width=\"80\" Height=\"18,8976375\" "
                                  "StretchMode=\"smActualHeight\"") +
            "<TfrxLineView Name=\"Under\" Left=\"0\" Top=\"20\" Width=\"80\" Height=\"0\"/>"
            "<TfrxMemoView Name=\"Beside\" Left=\"200\" Top=\"20\" Width=\"100\" "
            "Height=\"18\" Text=\"beside\"/>"
            "<TfrxMemoView Name=\"Low\" Left=\"400\" Top=\"30\" Width=\"100\" "
            "Height=\"10\" Align=\"baBottom\" Text=\"low\"/>",
        "Stretched=\"True\" Height=\"40\""));
    const QString text = QStringLiteral("one two three four five six seven eight");
    const PreparedReport r =
        layOut(readTemplateData(xml, "shift.fr3"), sales({{text, "", 0}, {"next", "", 0}}));
    const PreparedPage &p = r.pages[0];
    // The grown memo's last line and the band's start, in mm.
    double memoBottom = 0;
    for (const PageItem &it : p.items)
        if (it.kind == ItemKind::Text && text.contains(p.text(it).trimmed()))
            memoBottom = std::max(memoBottom, double(lineTop(it) + it.h));
    const double bandTop = 10;
    // The memo needs its lines and a gap above and below them.
    const double needed = memoBottom - bandTop + 2 / kUnitsPerMm;
    QVERIFY2(needed > 10, qPrintable(QString::number(needed)));
    const double growth = needed - 18.8976375 / kUnitsPerMm;
    const PageItem *under = nullptr;
    for (const PageItem &it : p.items)
        if (it.kind == ItemKind::Line && !under)
            under = &it; // the first row's
    QVERIFY(under);
    QVERIFY2(qAbs(under->y - (bandTop + 20 / kUnitsPerMm + growth)) < 0.05,
             qPrintable(QStringLiteral("%1 %2").arg(under->y).arg(growth)));
    const PageItem *beside = findText(p, "beside");
    QVERIFY(qAbs(lineTop(*beside) - (bandTop + 20 / kUnitsPerMm)) < 0.01);
    // The band ends below the line; the next row starts there, the low note just above it.
    const PageItem *next = findText(p, "next");
    QVERIFY(lineTop(*next) >= under->y - 0.01);
    const PageItem *low = findText(p, "low");
    QVERIFY(qAbs(lineTop(*low) + 10 / kUnitsPerMm - lineTop(*next)) < 0.05);
}

void tst_ReportLayout::totalPagesNeedsTwoPasses()
{
    const ReportTemplate t = readTemplateFile(fixture(QStringLiteral("layout_groups.fr3")));
    const ReportDataSet data = manySales(200);
    ReportLayout layout(t, data, FormatSettings::english());
    QVERIFY(layout.needsTotalPages());
    PreparedReport r;
    QVERIFY(layout.run(r));
    QCOMPARE(r.pages.size(), size_t(4));
    for (int i = 1; i <= 4; ++i)
        QVERIFY(findText(r.pages[size_t(i - 1)], QStringLiteral("Page %1 of 4").arg(i)));
    const ReportTemplate plain = readTemplateData(wrap(masterData(memo("x"))), "plain.fr3");
    const ReportDataSet one = manySales(1);
    QVERIFY(!ReportLayout(plain, one, FormatSettings::english()).needsTotalPages());
}

namespace {
struct Recorder : LayoutObserver
{
    std::vector<int> finished;
    std::vector<size_t> pagesWhenFinished;
    std::vector<qint64> progressDone;
    int stopAfter = -1;
    bool pageFinished(const PreparedReport &r, int index) override
    {
        finished.push_back(index);
        pagesWhenFinished.push_back(r.pages.size());
        return stopAfter < 0 || int(finished.size()) < stopAfter;
    }
    bool progress(qint64 done, qint64) override
    {
        progressDone.push_back(done);
        return true;
    }
};
} // namespace

void tst_ReportLayout::observerHearsEachPage_data()
{
    QTest::addColumn<int>("rows");      // of 100 mm, two to a page
    QTest::addColumn<int>("stopAfter"); // pages; -1: never
    QTest::addColumn<bool>("finished");
    QTest::addColumn<int>("pages");
    QTest::newRow("every page, each before the next begins") << 7 << -1 << true << 4;
    QTest::newRow("stopped after two pages") << 100 << 2 << false << 2;
}

void tst_ReportLayout::observerHearsEachPage()
{
    QFETCH(int, rows);
    QFETCH(int, stopAfter);
    QFETCH(bool, finished);
    QFETCH(int, pages);
    const ReportTemplate t = readTemplateData(
        wrap(masterData(memo("[Report.\"name\"]"), "Height=\"377,95275\"")), "stream.fr3");
    const ReportDataSet data = manySales(rows);
    ReportLayout layout(t, data, FormatSettings::english());
    PreparedReport r;
    Recorder rec;
    rec.stopAfter = stopAfter;
    QCOMPARE(layout.run(r, &rec), finished);
    std::vector<int> indexes;
    std::vector<size_t> made;
    for (int i = 0; i < pages; ++i) {
        indexes.push_back(i);
        made.push_back(size_t(i + 1));
    }
    QCOMPARE(rec.finished, indexes);
    QCOMPARE(rec.pagesWhenFinished, made);
}

void tst_ReportLayout::progressRisesThroughBothPasses()
{
    // With TotalPages the counting pass is the first half of the way, the pages the second.
    const ReportTemplate t = readTemplateFile(fixture(QStringLiteral("layout_groups.fr3")));
    const ReportDataSet data = manySales(200);
    ReportLayout layout(t, data, FormatSettings::english());
    PreparedReport r;
    Recorder rec;
    QVERIFY(layout.run(r, &rec));
    QCOMPARE(rec.finished.size(), size_t(4)); // the counting pass's pages are not told
    QVERIFY(rec.progressDone.size() >= 400);
    QVERIFY(std::is_sorted(rec.progressDone.begin(), rec.progressDone.end()));
    QVERIFY(rec.progressDone.back() >= 199 - 1);
}

void tst_ReportLayout::masterDetailAndRowCount()
{
    // A data band with RowCount 1 and no data prints once; a detail band under a master
    // prints its rows after each master row.
    const QByteArray xml = wrap(
        QStringLiteral("<TfrxMasterData Name=\"Once\" Top=\"10\" Width=\"718\" Height=\"20\" "
                       "RowCount=\"1\"><TfrxMemoView Name=\"M\" Width=\"300\" Height=\"20\" "
                       "Text=\"ONCE\"/></TfrxMasterData>"
                       "<TfrxMasterData Name=\"Master\" Top=\"100\" Width=\"718\" Height=\"20\" "
                       "DataSetName=\"Report\" Filter=\"&#60;Line#&#62; &#60; 3\">"
                       "<TfrxMemoView Name=\"A\" Width=\"300\" Height=\"20\" "
                       "Text=\"M[Line#]\"/></TfrxMasterData>"
                       "<TfrxDetailData Name=\"Detail\" Top=\"200\" Width=\"718\" Height=\"20\" "
                       "DataSetName=\"Report\"><TfrxMemoView Name=\"B\" Width=\"300\" "
                       "Height=\"20\" Text=\"d[Report.&#34;name&#34;]\"/></TfrxDetailData>"));
    const ReportTemplate t = readTemplateData(xml, "detail.fr3");
    const PreparedReport r = layOut(t, sales({{"x", "", 0}, {"y", "", 0}}));
    QCOMPARE(pageTexts(r.pages[0]), (QStringList{"ONCE", "M1", "dx", "dy", "M2", "dx", "dy"}));
}

void tst_ReportLayout::filterAndHighlight()
{
    const QByteArray xml =
        wrap(masterData(memo("[Report.\"name\"]",
                             "Highlight.Condition=\"&#60;Report.&#34;amount&#34;&#62; &#62; 10\" "
                             "Highlight.Font.Color=\"255\" Highlight.Font.Style=\"1\" "
                             "Highlight.Color=\"65535\""),
                        "Filter=\"&#60;Report.&#34;city&#34;&#62; = 'Oslo'\""));
    const ReportTemplate t = readTemplateData(xml, "highlight.fr3");
    const PreparedReport r =
        layOut(t, sales({{"small", "Oslo", 5}, {"gone", "Bergen", 50}, {"big", "Oslo", 50}}));
    QCOMPARE(pageTexts(r.pages[0]), (QStringList{"small", "big"}));
    const PageItem *small = findText(r.pages[0], "small");
    const PageItem *big = findText(r.pages[0], "big");
    QCOMPARE(small->fill, qRgb(0, 0, 0));
    QCOMPARE(big->fill, qRgb(255, 0, 0));
    QVERIFY(!r.fonts[small->font].bold());
    QVERIFY(r.fonts[big->font].bold());
    // The highlighted row alone has the yellow fill behind it.
    int fills = 0;
    for (const PageItem &it : r.pages[0].items)
        if (it.kind == ItemKind::Rect && it.fill == qRgb(255, 255, 0))
            ++fills;
    QCOMPARE(fills, 1);
}

void tst_ReportLayout::bandAndPageColumns()
{
    // Three band columns 200 units apart: rows go across, then down.
    const QByteArray xml = wrap(masterData(memo("[Report.\"name\"]", "Width=\"150\""),
                                           "Columns=\"3\" ColumnWidth=\"190\" ColumnGap=\"10\""));
    const PreparedReport r = layOut(readTemplateData(xml, "bandcols.fr3"), manySales(4));
    const PageItem *c1 = findText(r.pages[0], "client 1");
    const PageItem *c3 = findText(r.pages[0], "client 3");
    const PageItem *c4 = findText(r.pages[0], "client 4");
    QVERIFY(c1 && c3 && c4);
    QVERIFY(qAbs(c3->x - c1->x - 400 / kUnitsPerMm) < 0.01);
    QVERIFY(qAbs(c3->y - c1->y) < 0.01);
    QVERIFY(qAbs(c4->x - c1->x) < 0.01);
    QVERIFY(qAbs(c4->y - c1->y - 5) < 0.01);

    // Two page columns of 95 mm: the rows fill the left column, then the right one.
    const QByteArray pageCols = wrap(masterData(memo("[Report.\"name\"]"), "Height=\"377,95275\""),
                                     "Columns=\"2\" ColumnWidth=\"95\"");
    const PreparedReport p = layOut(readTemplateData(pageCols, "pagecols.fr3"), manySales(5));
    QCOMPARE(p.pages.size(), size_t(2));
    const PageItem *a = findText(p.pages[0], "client 1");
    const PageItem *c = findText(p.pages[0], "client 3");
    QVERIFY(a && c);
    QVERIFY(qAbs(c->x - a->x - 95) < 0.01);
    QVERIFY(qAbs(c->y - a->y) < 0.01);
    QVERIFY(findText(p.pages[1], "client 5"));
}

void tst_ReportLayout::objectsOnThePagePrintOnEveryPage()
{
    const QByteArray xml =
        wrap(QStringLiteral("<TfrxMemoView Name=\"Stamp\" Left=\"0\" Top=\"0\" Width=\"200\" "
                            "Height=\"20\" Text=\"DRAFT\"/>") +
             masterData(memo("[Report.\"name\"]"), "Height=\"377,95275\""));
    const PreparedReport r = layOut(readTemplateData(xml, "stamp.fr3"), manySales(3));
    QCOMPARE(r.pages.size(), size_t(2));
    for (const PreparedPage &p : r.pages) {
        const PageItem *stamp = findText(p, "DRAFT");
        QVERIFY(stamp);
        QVERIFY(qAbs(lineTop(*stamp) - 10) < 0.01);
    }
    // An overlay band prints over every page at its place below the top margin.
    const QByteArray overlay =
        wrap(QStringLiteral("<TfrxOverlay Name=\"O\" Top=\"377,95275\" Width=\"718\" "
                            "Height=\"20\"><TfrxMemoView Name=\"W\" Width=\"200\" Height=\"20\" "
                            "Text=\"COPY\"/></TfrxOverlay>") +
             masterData(memo("[Report.\"name\"]"), "Height=\"377,95275\""));
    const PreparedReport o = layOut(readTemplateData(overlay, "overlay.fr3"), manySales(3));
    QCOMPARE(o.pages.size(), size_t(2));
    QVERIFY2(o.notes.isEmpty(), qPrintable(o.notes.join('\n')));
    for (const PreparedPage &p : o.pages) {
        const PageItem *copy = findText(p, "COPY");
        QVERIFY(copy);
        QVERIFY(qAbs(lineTop(*copy) - 110) < 0.01);
        QCOMPARE(p.text(p.items.back()), QStringLiteral("COPY")); // drawn last, on top
    }
}

namespace {
std::vector<const PageItem *> itemsIn(const PreparedPage &p, ItemKind kind, QRectF boxMm)
{
    std::vector<const PageItem *> out;
    const QRectF box = boxMm.adjusted(-0.01, -0.01, 0.01, 0.01);
    for (const PageItem &it : p.items)
        if (it.kind == kind && box.contains(QPointF(it.x, it.y)) &&
            box.contains(QPointF(it.x + it.w, it.y + it.h)))
            out.push_back(&it);
    return out;
}
// A box given in template units from the title's top-left corner (10 mm, 10 mm).
QRectF unitsBox(double l, double t, double w, double h)
{
    return QRectF(10 + l / kUnitsPerMm, 10 + t / kUnitsPerMm, w / kUnitsPerMm, h / kUnitsPerMm);
}
} // namespace

void tst_ReportLayout::objectsOfEveryKind()
{
    const ReportTemplate t = readTemplateFile(fixture(QStringLiteral("layout_objects.fr3")));
    const PreparedReport r = layOut(t, manySales(1));
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join('\n')));
    const PreparedPage &p = r.pages[0];
    // Lines: the diagonal from its corner, the upward one with its negative height kept.
    const auto lines = itemsIn(p, ItemKind::Line, unitsBox(0, 0, 400, 40));
    QCOMPARE(lines.size(), size_t(3));
    QVERIFY(qAbs(lines[0]->w - 20) < 0.01 && qAbs(lines[0]->h - 10) < 0.01);
    QCOMPARE(r.strokes[lines[0]->stroke].color, qRgb(255, 0, 0));
    QVERIFY(qAbs(r.strokes[lines[0]->stroke].widthMm - 2 / kUnitsPerMm) < 0.001);
    QVERIFY(qAbs(lines[1]->h + 10) < 0.01);
    QCOMPARE(r.strokes[lines[1]->stroke].style, StrokeStyle::Dash);
    QCOMPARE(lines[2]->h, 0.f);
    QCOMPARE(r.strokes[lines[2]->stroke].style, StrokeStyle::Double);
    // Every shape kind, the rectangle filled green (VCL 65280), the round one in the
    // button face system colour.
    QCOMPARE(itemsIn(p, ItemKind::Rect, unitsBox(0, 56.69, 75.6, 37.8)).front()->fill,
             qRgb(0, 255, 0));
    const auto round = itemsIn(p, ItemKind::RoundRect, unitsBox(94.49, 56.69, 75.6, 37.8));
    QCOMPARE(round.size(), size_t(1));
    QVERIFY(qAlpha(round[0]->fill) == 255);
    QCOMPARE(itemsIn(p, ItemKind::Ellipse, unitsBox(188.98, 56.69, 75.6, 37.8)).size(), size_t(1));
    QCOMPARE(itemsIn(p, ItemKind::Triangle, unitsBox(283.46, 56.69, 75.6, 37.8)).size(), size_t(1));
    QCOMPARE(itemsIn(p, ItemKind::Diamond, unitsBox(377.95, 56.69, 75.6, 37.8)).size(), size_t(1));
    QCOMPARE(itemsIn(p, ItemKind::Gradient, unitsBox(472.44, 56.69, 151.2, 37.8)).size(),
             size_t(1));
    // The framed memo: fill, all four sides, text centred both ways.
    const auto frame = itemsIn(p, ItemKind::Frame, unitsBox(0, 113.39, 226.8, 37.8));
    QCOMPARE(frame.size(), size_t(1));
    QCOMPARE(int(frame[0]->flags), 15);
    const PageItem *framed = findText(p, "Framed and filled");
    QVERIFY(qAbs(framed->x + framed->w / 2 - (10 + 113.39 / kUnitsPerMm)) < 0.05);
    // HTML: three looks on one line, in order, the blue one blue.
    const PageItem *bold = findText(p, "bold");
    const PageItem *blue = findText(p, "blue");
    QVERIFY(bold && blue && findText(p, "italic"));
    QVERIFY(r.fonts[bold->font].bold());
    QCOMPARE(blue->fill, qRgb(0, 0, 255));
    QVERIFY(qAbs(bold->y - blue->y) < 0.01 && bold->x < blue->x);
    // Turned a quarter: reads upwards, from near the box's bottom.
    const PageItem *turned = findText(p, "Turned up");
    QCOMPARE(turned->rotation, qint16(90));
    QVERIFY(turned->y > 10 + 250 / kUnitsPerMm);
    // Barcodes: bars inside their boxes and the EAN's digits as text; the QR code square.
    QVERIFY(itemsIn(p, ItemKind::Rect, unitsBox(0, 170.08, 189, 75.6)).size() > 20);
    QVERIFY(findText(p, "006381") && findText(p, "333931"));
    const auto qr = itemsIn(p, ItemKind::Rect, unitsBox(226.77, 170.08, 94.5, 94.5));
    QVERIFY(qr.size() > 20);
    // The picture from its file beside the template, kept to its shape in the middle.
    const auto pictures = itemsIn(p, ItemKind::Picture, unitsBox(377.95, 170.08, 94.5, 94.5));
    QCOMPARE(pictures.size(), size_t(1));
    QCOMPARE(r.pictures[size_t(pictures[0]->ref)].size(), QSize(32, 16));
    QCOMPARE(int(pictures[0]->flags), int(PictureStretched | PictureKeepAspect | PictureCenter));
    // Font.Height -21 is 16 pt; style 10 is italic and strike-out; colour 128 dark red.
    const PageItem *times = findText(p, "Times 16 pt, italic, struck out");
    const QFont &f = r.fonts[times->font];
    QCOMPARE(f.pointSizeF(), 16.0);
    QVERIFY(f.italic() && f.strikeOut() && !f.bold());
    QCOMPARE(times->fill, qRgb(128, 0, 0));
}

void tst_ReportLayout::aggregatesCoverWhereTheyStand()
{
    // Rows of 100 mm, two to a page; amounts 1, 2, 3, 4, 5.
    std::vector<std::tuple<QString, QString, double>> rows;
    for (int i = 1; i <= 5; ++i)
        rows.emplace_back(QStringLiteral("n%1").arg(i), QString(), i);
    const QString amount = QStringLiteral("&#60;Report.&#34;amount&#34;&#62;");
    auto memoXml = [](const QString &name, const QString &text, int top = 0) {
        return QStringLiteral("<TfrxMemoView Name=\"%1\" Top=\"%3\" Width=\"600\" "
                              "Height=\"18\" Text=\"%2\"/>")
            .arg(name, text)
            .arg(top);
    };
    const QByteArray xml = wrap(
        masterData(memoXml("Row", QStringLiteral("row [Report.&#34;amount&#34;] running "
                                                 "[SUM(%1,MasterData1,2)]")
                                      .arg(amount)),
                   "Height=\"377,95275\"") +
        "<TfrxFooter Name=\"Footer1\" Top=\"200\" Width=\"718\" Height=\"20\">" +
        memoXml("Stats", QStringLiteral("sum [SUM(%1,MasterData1)] count [COUNT(MasterData1)] "
                                        "avg [AVG(%1,MasterData1)] min [MIN(%1,MasterData1)] "
                                        "max [MAX(%1,MasterData1)]")
                             .arg(amount)) +
        "</TfrxFooter>" + "<TfrxPageFooter Name=\"PF\" Top=\"400\" Width=\"718\" Height=\"20\">" +
        memoXml("PageSum", QStringLiteral("page sum [SUM(%1,MasterData1)]").arg(amount)) +
        "</TfrxPageFooter>");
    const PreparedReport r = layOut(readTemplateData(xml, "aggregates.fr3"), sales(rows));
    QCOMPARE(r.pages.size(), size_t(3));
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join('\n')));
    QCOMPARE(pageTexts(r.pages[0]),
             (QStringList{"row 1 running 1", "row 2 running 3", "page sum 3"}));
    QCOMPARE(pageTexts(r.pages[1]),
             (QStringList{"row 3 running 6", "row 4 running 10", "page sum 7"}));
    QCOMPARE(pageTexts(r.pages[2]),
             (QStringList{"row 5 running 15", "sum 15 count 5 avg 3 min 1 max 5", "page sum 5"}));
}

void tst_ReportLayout::nestedGroupsNewPagesAndHiddenBands()
{
    const QByteArray xml = wrap(
        QStringLiteral("<TfrxGroupHeader Name=\"G1\" Top=\"10\" Width=\"718\" Height=\"20\" "
                       "Condition=\"Report.&#34;city&#34;\" StartNewPage=\"True\">"
                       "<TfrxMemoView Name=\"A\" Width=\"300\" Height=\"20\" "
                       "Text=\"city [Report.&#34;city&#34;]\"/></TfrxGroupHeader>"
                       "<TfrxGroupHeader Name=\"G2\" Top=\"40\" Width=\"718\" Height=\"20\" "
                       "Condition=\"Report.&#34;amount&#34;\">"
                       "<TfrxMemoView Name=\"B\" Width=\"300\" Height=\"20\" "
                       "Text=\"amount [Report.&#34;amount&#34;]\"/></TfrxGroupHeader>"
                       "<TfrxGroupFooter Name=\"F2\" Top=\"200\" Width=\"718\" Height=\"20\">"
                       "<TfrxMemoView Name=\"C\" Width=\"300\" Height=\"20\" "
                       "Text=\"end amount [COUNT(MasterData1)]\"/></TfrxGroupFooter>"
                       "<TfrxGroupFooter Name=\"F1\" Top=\"240\" Width=\"718\" Height=\"20\">"
                       "<TfrxMemoView Name=\"D\" Width=\"300\" Height=\"20\" "
                       "Text=\"end city [COUNT(MasterData1)]\"/></TfrxGroupFooter>"
                       "<TfrxFooter Name=\"Hidden\" Top=\"300\" Width=\"718\" Height=\"20\" "
                       "Visible=\"False\"><TfrxMemoView Name=\"E\" Width=\"300\" Height=\"20\" "
                       "Text=\"HIDDEN\"/></TfrxFooter>") +
        masterData(memo("[Report.\"name\"]")));
    const PreparedReport r =
        layOut(readTemplateData(xml, "nested.fr3"),
               sales({{"a", "X", 1}, {"b", "X", 1}, {"c", "X", 2}, {"d", "Y", 2}}));
    QCOMPARE(r.pages.size(), size_t(2));
    QCOMPARE(pageTexts(r.pages[0]), (QStringList{"city X", "amount 1", "a", "b", "end amount 2",
                                                 "amount 2", "c", "end amount 1", "end city 3"}));
    QCOMPARE(pageTexts(r.pages[1]),
             (QStringList{"city Y", "amount 2", "d", "end amount 1", "end city 1"}));
}

void tst_ReportLayout::objectsAlignInTheirBand_data()
{
    // A 100 x 20 unit memo at 50,10 in a band 400 x 60 units, at 10 mm, 10 mm.
    QTest::addColumn<QString>("align");
    QTest::addColumn<QRectF>("box"); // in units from the band's corner
    QTest::newRow("none") << "baNone" << QRectF(50, 10, 100, 20);
    QTest::newRow("left") << "baLeft" << QRectF(0, 10, 100, 20);
    QTest::newRow("right") << "baRight" << QRectF(300, 10, 100, 20);
    QTest::newRow("centre") << "baCenter" << QRectF(150, 10, 100, 20);
    QTest::newRow("width") << "baWidth" << QRectF(0, 10, 400, 20);
    QTest::newRow("bottom") << "baBottom" << QRectF(50, 40, 100, 20);
    QTest::newRow("client") << "baClient" << QRectF(0, 0, 400, 60);
}

void tst_ReportLayout::objectsAlignInTheirBand()
{
    QFETCH(QString, align);
    QFETCH(QRectF, box);
    const QByteArray xml =
        wrap(QStringLiteral(
                 "<TfrxReportTitle Name=\"T\" Top=\"0\" Width=\"400\" Height=\"60\">"
                 "<TfrxMemoView Name=\"M\" Left=\"50\" Top=\"10\" Width=\"100\" Height=\"20\" "
                 "Align=\"%1\" Fill.BackColor=\"255\" Text=\"x\"/></TfrxReportTitle>")
                 .arg(align));
    const PreparedReport r = layOut(readTemplateData(xml, "align.fr3"), manySales(1));
    const PageItem *fill = nullptr;
    for (const PageItem &it : r.pages[0].items)
        if (it.kind == ItemKind::Rect && it.fill == qRgb(255, 0, 0))
            fill = &it;
    QVERIFY(fill);
    const QRectF expected(10 + box.x() / kUnitsPerMm, 10 + box.y() / kUnitsPerMm,
                          box.width() / kUnitsPerMm, box.height() / kUnitsPerMm);
    const QRectF got(fill->x, fill->y, fill->w, fill->h);
    QVERIFY2(qAbs(got.x() - expected.x()) < 0.01 && qAbs(got.y() - expected.y()) < 0.01 &&
                 qAbs(got.width() - expected.width()) < 0.01 &&
                 qAbs(got.height() - expected.height()) < 0.01,
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(got.x())
                            .arg(got.y())
                            .arg(got.width())
                            .arg(got.height())));
}

void tst_ReportLayout::picturesFromAColumn_data()
{
    QTest::addColumn<QByteArray>("bytes"); // null: a NULL value
    QTest::addColumn<int>("pictures");     // picture items on the page, one a row
    QTest::addColumn<QString>("note");
    QFile png(fixture(QStringLiteral("layout_logo.png")));
    png.open(QIODevice::ReadOnly);
    QTest::newRow("a stored PNG") << png.readAll() << 3 << "";
    QTest::newRow("bytes that are no picture")
        << QByteArray("not a picture") << 0 << "the picture cannot be decoded";
    QTest::newRow("NULL") << QByteArray() << 0 << "";
}

void tst_ReportLayout::picturesFromAColumn()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, pictures);
    QFETCH(QString, note);
    std::vector<std::vector<ReportValue>> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back({bytes.isNull() ? ReportValue() : ReportValue::fromBlob(bytes),
                        ReportValue::fromText(QStringLiteral("row %1").arg(i))});
    const ReportDataSet data({QStringLiteral("photo"), QStringLiteral("name")}, std::move(rows));
    const QByteArray xml = wrap(masterData(
        "<TfrxPictureView Name=\"Photo\" Width=\"40\" Height=\"18\" DataSet=\"frxDBDataset\" "
        "DataField=\"photo\"/>" +
        memo("[Report.\"name\"]", "Left=\"100\"")));
    const PreparedReport r = layOut(readTemplateData(xml, "photo.fr3"), data);
    int found = 0;
    for (const PageItem &it : r.pages[0].items)
        found += it.kind == ItemKind::Picture;
    QCOMPARE(found, pictures);
    QVERIFY(findText(r.pages[0], "row 2"));
    // The same bytes are one picture, however many rows show them.
    QVERIFY(r.pictures.size() <= 1);
    if (note.isEmpty())
        QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join('\n')));
    else
        QCOMPARE(r.notes.filter(note).size(), 1);
}

void tst_ReportLayout::keepTogether_data()
{
    QTest::addColumn<QString>("groupAttributes");
    QTest::addColumn<QString>("masterAttributes");
    QTest::addColumn<int>("pageOfB"); // where the second group or master row starts
    // Rows of 50 mm: group A (5 mm + 4 rows) ends at 215 mm of 287; group B needs 155 mm.
    QTest::newRow("group may break") << ""
                                     << "" << 0;
    QTest::newRow("group kept together") << "KeepTogether=\"True\""
                                         << "" << 1;
    // A master row with two 50 mm detail rows; the second master would end below the page.
    QTest::newRow("master may break") << ""
                                      << "master" << 0;
    QTest::newRow("master kept with its details") << ""
                                                  << "master KeepTogether=\"True\"" << 1;
}

void tst_ReportLayout::keepTogether()
{
    QFETCH(QString, groupAttributes);
    QFETCH(QString, masterAttributes);
    QFETCH(int, pageOfB);
    const QString row = QStringLiteral("Height=\"188,976375\"");
    QByteArray xml;
    if (masterAttributes.isEmpty()) {
        xml = wrap(QStringLiteral("<TfrxGroupHeader Name=\"G\" Top=\"10\" Width=\"718\" "
                                  "Height=\"18,8976375\" Condition=\"Report.&#34;city&#34;\" "
                                  "%1><TfrxMemoView Name=\"H\" Width=\"300\" Height=\"18\" "
                                  "Text=\"city [Report.&#34;city&#34;]\"/></TfrxGroupHeader>")
                       .arg(groupAttributes) +
                   masterData(memo("[Report.\"name\"]"), row));
    } else {
        // The master prints once per row of a one-row filter; each has the two details.
        xml = wrap(QStringLiteral("<TfrxMasterData Name=\"M\" Top=\"10\" Width=\"718\" "
                                  "Height=\"188,976375\" DataSetName=\"Report\" "
                                  "Filter=\"&#60;Report.&#34;amount&#34;&#62; = 1\" %1>"
                                  "<TfrxMemoView Name=\"A\" Width=\"300\" Height=\"18\" "
                                  "Text=\"city [Report.&#34;city&#34;]\"/></TfrxMasterData>"
                                  "<TfrxDetailData Name=\"D\" Top=\"300\" Width=\"718\" "
                                  "Height=\"188,976375\" DataSetName=\"Report\" "
                                  "Filter=\"&#60;Report.&#34;amount&#34;&#62; = 2\">"
                                  "<TfrxMemoView Name=\"B\" Width=\"300\" Height=\"18\" "
                                  "Text=\"[Report.&#34;name&#34;]\"/></TfrxDetailData>")
                       .arg(masterAttributes.mid(7)));
    }
    const ReportDataSet data =
        masterAttributes.isEmpty()
            ? sales({{"a1", "A", 1},
                     {"a2", "A", 1},
                     {"a3", "A", 1},
                     {"a4", "A", 1},
                     {"b1", "B", 1},
                     {"b2", "B", 1},
                     {"b3", "B", 1}})
            : sales({{"m1", "A", 1}, {"d1", "A", 2}, {"m2", "B", 1}, {"d2", "B", 2}});
    // Master layout: A (50) + two details (100) = 150; B's row and details need 150 more.
    const PreparedReport r = layOut(readTemplateData(xml, "keep.fr3"), data);
    QVERIFY(r.pages.size() >= 2);
    QVERIFY2(findText(r.pages[size_t(pageOfB)], "city B"),
             qPrintable(pageTexts(r.pages[0]).join('|')));
}

void tst_ReportLayout::groupFootersShowTheirLastPrintedRow()
{
    // The rows a filter leaves out are not the last row of a group.
    const QByteArray xml =
        wrap(QStringLiteral("<TfrxGroupHeader Name=\"G\" Top=\"10\" Width=\"718\" Height=\"20\" "
                            "Condition=\"Report.&#34;city&#34;\"/>"
                            "<TfrxGroupFooter Name=\"F\" Top=\"200\" Width=\"718\" Height=\"20\">"
                            "<TfrxMemoView Name=\"E\" Width=\"300\" Height=\"20\" "
                            "Text=\"last [Report.&#34;name&#34;]\"/></TfrxGroupFooter>") +
             masterData(memo("[Report.\"name\"]"),
                        "Filter=\"&#60;Report.&#34;amount&#34;&#62; &#62; 0\""));
    const PreparedReport r =
        layOut(readTemplateData(xml, "lastrow.fr3"),
               sales({{"a", "X", 1}, {"hidden x", "X", 0}, {"b", "Y", 1}, {"hidden y", "Y", 0}}));
    QCOMPARE(pageTexts(r.pages[0]), (QStringList{"a", "last a", "b", "last b"}));
}

void tst_ReportLayout::hideZeros_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("printed"); // for amounts 0, 2.5
    QTest::newRow("a zero value hides") << "[Report.\"amount\"]" << QStringList{"2.5"};
    QTest::newRow("text around it stays")
        << "sum [Report.\"amount\"]" << QStringList{"sum 0", "sum 2.5"};
    QTest::newRow("a text of zero is text") << "[Report.\"city\"]" << QStringList{"0", "0"};
}

void tst_ReportLayout::hideZeros()
{
    QFETCH(QString, text);
    QFETCH(QStringList, printed);
    const QByteArray xml = wrap(masterData(memo(text, "HideZeros=\"True\"")));
    const PreparedReport r =
        layOut(readTemplateData(xml, "zeros.fr3"), sales({{"a", "0", 0}, {"b", "0", 2.5}}));
    QCOMPARE(pageTexts(r.pages[0]), printed);
}

void tst_ReportLayout::keepChild_data()
{
    QTest::addColumn<bool>("keep");
    QTest::addColumn<int>("rowPage");   // the page of the second row
    QTest::addColumn<int>("childPage"); // and of its child band
    QTest::newRow("child may go on alone") << false << 0 << 1;
    QTest::newRow("KeepChild takes the row along") << true << 1 << 1;
}

void tst_ReportLayout::keepChild()
{
    QFETCH(bool, keep);
    QFETCH(int, rowPage);
    QFETCH(int, childPage);
    // Rows of 130 mm with a 10 mm child: the second row ends at 270 mm of 277, its child
    // would not fit.
    const QByteArray xml = wrap(
        masterData(memo("row [Line#]"), QStringLiteral("Height=\"491,338575\" Child=\"Child1\" "
                                                       "KeepChild=\"%1\"")
                                            .arg(keep ? "True" : "False")) +
        "<TfrxChild Name=\"Child1\" Top=\"300\" Width=\"718\" Height=\"37,795275\">"
        "<TfrxMemoView Name=\"C\" Width=\"300\" Height=\"20\" Text=\"child [Line#]\"/>"
        "</TfrxChild>");
    const PreparedReport r = layOut(readTemplateData(xml, "keepchild.fr3"), manySales(2));
    QCOMPARE(r.pages.size(), size_t(2));
    QVERIFY(findText(r.pages[size_t(rowPage)], "row 2"));
    QVERIFY(findText(r.pages[size_t(childPage)], "child 2"));
    QVERIFY(findText(r.pages[0], "row 1") && findText(r.pages[0], "child 1"));
}

void tst_ReportLayout::badInput_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("note");         // a note the preview shows; empty: none needed
    QTest::addColumn<QString>("stillPrinted"); // a text that must still print
    QTest::newRow("band a billion units high is cut, the next band prints")
        << wrap(masterData(memo("row [Report.\"name\"]"), "Height=\"1E9\"") +
                "<TfrxReportSummary Name=\"S\" Top=\"900\" Width=\"718\" Height=\"20\">"
                "<TfrxMemoView Name=\"E\" Width=\"100\" Height=\"20\" Text=\"END\"/>"
                "</TfrxReportSummary>")
        << 3 << ""
        << "END";
    QTest::newRow("a million band columns")
        << wrap(masterData(memo("[Report.\"name\"]"), "Columns=\"1000000\" ColumnWidth=\"1\"")) << 3
        << ""
        << "client 3";
    QTest::newRow("negative page size")
        << wrap(masterData(memo("[Report.\"name\"]")), "PaperWidth=\"-5\" PaperHeight=\"-7\"") << 2
        << ""
        << "client 2";
    QTest::newRow("font of height 0")
        << wrap(masterData(memo("[Report.\"name\"]", "Font.Height=\"0\""))) << 1 << ""
        << "client 1";
    QTest::newRow("embedded picture that does not decode")
        << wrap(masterData("<TfrxPictureView Name=\"Pic\" Width=\"50\" Height=\"50\" "
                           "Picture.PropData=\"0A54504E474F626A656374000000\"/>" +
                           memo("[Report.\"name\"]", "Left=\"100\"")))
        << 1 << ""
        << "client 1";
    QTest::newRow("barcode text its type refuses")
        << wrap(masterData("<TfrxBarCodeView Name=\"Bar\" Width=\"150\" Height=\"50\" "
                           "BarType=\"bcCodeEAN13\" Expression=\"'12345678901A'\"/>" +
                           memo("[Report.\"name\"]", "Left=\"200\"")))
        << 1 << "Bar in"
        << "client 1";
    QTest::newRow("object kind not drawn")
        << wrap(masterData("<TfrxOLEView Name=\"Ole1\" Width=\"150\" Height=\"50\"/>" +
                           memo("[Report.\"name\"]", "Left=\"200\"")))
        << 2 << "Ole1 (TfrxOLEView)"
        << "client 2";
    QTest::newRow("expression that cannot be evaluated prints its text")
        << wrap(masterData(memo("[NoSuchThing(1)]"))) << 1 << "Memo1 in"
        << "[NoSuchThing(1)]";
    QTest::newRow("script in another language")
        << wrap(masterData(memo("[Report.\"name\"]")), {},
                "ScriptLanguage=\"JScript\" ScriptText.Text=\"{ Memo1.Visible = false; }\"")
        << 1 << "The script of bad.fr3 is in JScript, which the engine does not run"
        << "client 1";
    QTest::newRow("script that cannot be read")
        << wrap(masterData(memo("[Report.\"name\"]")), {},
                "ScriptText.Text=\"begin&#13;&#10;  Memo1.Visible := False&#13;&#10;  x&#13;&#10;"
                "end.\"")
        << 1 << "The script of bad.fr3 cannot be read (line 3: \";\" expected, not \"x\")"
        << "client 1";
    QTest::newRow("script that stops")
        << wrap(masterData(memo("[Report.\"name\"]")), {},
                "ScriptText.Text=\"var i: Integer;&#13;&#10;begin&#13;&#10;  i := 1 div 0"
                "&#13;&#10;end.\"")
        << 1 << "The script of bad.fr3 stopped (line 3: division by zero)"
        << "client 1";
    QTest::newRow("page header higher than the page")
        << wrap("<TfrxPageHeader Name=\"PH\" Top=\"0\" Width=\"718\" Height=\"100000\">"
                "<TfrxMemoView Name=\"H\" Width=\"300\" Height=\"20\" Text=\"HEAD\"/>"
                "</TfrxPageHeader>" +
                masterData(memo("[Report.\"name\"]")))
        << 50 << ""
        << "HEAD";
    QTest::newRow("page footer higher than the page")
        << wrap("<TfrxPageFooter Name=\"PF\" Top=\"900\" Width=\"718\" Height=\"100000\">"
                "<TfrxMemoView Name=\"F\" Width=\"300\" Height=\"20\" Text=\"FOOT\"/>"
                "</TfrxPageFooter>" +
                masterData(memo("[Report.\"name\"]")))
        << 50 << ""
        << "FOOT";
    QTest::newRow("group condition that cannot be evaluated")
        << wrap("<TfrxGroupHeader Name=\"G\" Top=\"10\" Width=\"718\" Height=\"20\" "
                "Condition=\"NoSuch(\"/>" +
                masterData(memo("[Report.\"name\"]")))
        << 3 << "The condition NoSuch( of G cannot be evaluated"
        << "client 3";
    QTest::newRow("dialog page is not shown")
        << wrap(masterData(memo("[Report.\"name\"]")))
               .replace("</TfrxReport>", "<TfrxDialogPage Name=\"Ask\"/></TfrxReport>")
        << 1 << "TfrxDialogPage in bad.fr3 is not shown"
        << "client 1";
    QTest::newRow("child band naming itself")
        << wrap(masterData(memo("[Report.\"name\"]"), "Child=\"MasterData1\"")) << 2 << ""
        << "client 2";
}

void tst_ReportLayout::badInput()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, rows);
    QFETCH(QString, note);
    QFETCH(QString, stillPrinted);
    const ReportTemplate t = readTemplateData(xml, "bad.fr3");
    const PreparedReport r = layOut(t, manySales(rows));
    QVERIFY(!r.pages.empty());
    QVERIFY(r.pages.size() <= size_t(rows) + 1);
    bool found = false;
    for (const PreparedPage &p : r.pages)
        found = found || findText(p, stillPrinted);
    QVERIFY2(found, qPrintable(stillPrinted));
    if (!note.isEmpty()) {
        QVERIFY2(r.notes.join('\n').contains(note), qPrintable(r.notes.join('\n')));
        // Said once, however many rows printed it.
        QCOMPARE(r.notes.filter(note).size(), 1);
    }
}

void tst_ReportLayout::pageCostsLittleBeyondItsTexts()
{
    const ReportTemplate t = readTemplateFile(fixture(QStringLiteral("layout_groups.fr3")));
    const PreparedReport r = layOut(t, manySales(500));
    QVERIFY(r.pages.size() >= 9);
    qsizetype textBytes = 0, total = 0;
    for (const PreparedPage &p : r.pages) {
        total += p.byteSize();
        textBytes += p.allText.size() * 2;
    }
    const qsizetype perPage = (total - textBytes) / qsizetype(r.pages.size());
    // A page's primitives (40 bytes) and one record per object (64 bytes, for the office
    // formats) for some hundred objects.
    QVERIFY2(perPage < 12 * 1024, qPrintable(QString::number(perPage)));
    // Fonts and strokes are shared, not copied per run.
    QVERIFY(r.fonts.size() <= 4);
}

void tst_ReportLayout::objectsKeepWhatTheyPrint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("wholeText");
    QTest::addColumn<int>("value"); // CellValue
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("formatKind"); // -1: no format kept
    const int text = int(CellValue::Text), number = int(CellValue::Number),
              date = int(CellValue::Date);
    QTest::newRow("literal text") << "Total"
                                  << ""
                                  << "Total" << text << 0.0 << -1;
    QTest::newRow("a number value") << "[Report.\"amount\"]"
                                    << ""
                                    << "1234.5" << number << 1234.5 << -1;
    QTest::newRow("blanks around one value") << " [Report.\"amount\"] "
                                             << ""
                                             << " 1234.5 " << number << 1234.5 << -1;
    QTest::newRow("numeric display format")
        << "[Report.\"amount\"]"
        << "DisplayFormat.Kind=\"fkNumeric\" DisplayFormat.FormatStr=\"%2.2f\""
        << "1234.50" << number << 1234.5 << int(FormatKind::Numeric);
    QTest::newRow("numeric format on a text that is a number")
        << "[Report.\"code\"]"
        << "DisplayFormat.Kind=\"fkNumeric\" DisplayFormat.FormatStr=\"%2.2f\""
        << "7" << number << 7.0 << int(FormatKind::Numeric);
    QTest::newRow("a text that is a number") << "[Report.\"code\"]"
                                             << ""
                                             << "7" << number << 7.0 << -1;
    QTest::newRow("text around a value") << "sum [Report.\"amount\"]"
                                         << ""
                                         << "sum 1234.5" << text << 0.0 << -1;
    QTest::newRow("two values") << "[Report.\"amount\"][Report.\"code\"]"
                                << ""
                                << "1234.57" << number << 1234.57 << -1;
    QTest::newRow("a plain text") << "[Report.\"name\"]"
                                  << ""
                                  << "Иванов" << text << 0.0 << -1;
    QTest::newRow("a date")
        << "[Report.\"day\"]"
        << "DisplayFormat.Kind=\"fkDateTime\" DisplayFormat.FormatStr=\"dd.mm.yyyy\""
        << "15.03.2023" << date << 45000.0 << int(FormatKind::DateTime);
    // Dates come from the database as their stored texts.
    QTest::newRow("a stored date")
        << "[Report.\"stored\"]"
        << "DisplayFormat.Kind=\"fkDateTime\" DisplayFormat.FormatStr=\"dd.mm.yyyy hh:nn\""
        << "15.03.2023 12:30" << date << 45000.5 + 1.0 / 48 << int(FormatKind::DateTime);
    QTest::newRow("a stored date printed as it is")
        << "[Report.\"stored\"]"
        << ""
        << "2023-03-15 12:30:00.000" << text << 0.0 << -1;
    QTest::newRow("tags are the look, not the text") << "<b>[Report.\"name\"]</b> &amp; co"
                                                     << "AllowHTMLTags=\"True\""
                                                     << "Иванов & co" << text << 0.0 << -1;
}

// The record each memo leaves beside its primitives: what spreadsheets and documents are
// rebuilt from.
void tst_ReportLayout::objectsKeepWhatTheyPrint()
{
    QFETCH(QString, text);
    QFETCH(QString, attributes);
    QFETCH(QString, wholeText);
    QFETCH(int, value);
    QFETCH(double, number);
    QFETCH(int, formatKind);
    const ReportDataSet data(
        {QStringLiteral("name"), QStringLiteral("amount"), QStringLiteral("code"),
         QStringLiteral("day"), QStringLiteral("stored")},
        {{ReportValue::fromText(QStringLiteral("Иванов")), ReportValue::fromReal(1234.5),
          ReportValue::fromText(QStringLiteral("7")), ReportValue::fromDateTime(45000.0),
          ReportValue::fromText(QStringLiteral("2023-03-15 12:30:00.000"))}});
    const QByteArray xml = wrap(
        masterData(memo(text, attributes + " Frame.Typ=\"15\" Color=\"255\" HAlign=\"haRight\"")));
    const PreparedReport r = layOut(readTemplateData(xml, "objects.fr3"), data);
    QCOMPARE(r.pages.size(), size_t(1));
    const PreparedPage &page = r.pages[0];
    const PageObject *memoObject = nullptr;
    for (const PageObject &o : page.objects)
        if (o.role == ObjectRole::Text)
            memoObject = memoObject ? nullptr : &o;
    QVERIFY(memoObject);
    const PageObject &o = *memoObject;
    QCOMPARE(page.text(o), wholeText);
    QCOMPARE(int(o.value), value);
    if (value != int(CellValue::Text))
        QCOMPARE(o.number, number);
    if (formatKind < 0)
        QCOMPARE(o.format, quint16(0xffff));
    else
        QCOMPARE(int(r.formats.at(o.format).kind), formatKind);
    QCOMPARE(o.hAlign, HAlign::Right);
    QCOMPARE(o.frameSides, quint8(15));
    QCOMPARE(QColor::fromRgba(o.fill), QColor(Qt::red));
    // 10 mm margin, the band at 100 units, the memo 300 units wide.
    QCOMPARE(qRound(o.x * 10), 100);
    QCOMPARE(qRound(o.w * 100), qRound(300 / kUnitsPerMm * 100));
    // Its primitives: the fill, the runs of its text and the frame, in that order.
    QVERIFY(o.itemCount >= 3);
    QCOMPARE(page.items[size_t(o.firstItem)].kind, ItemKind::Rect);
    QCOMPARE(page.items[size_t(o.firstItem + o.itemCount - 1)].kind, ItemKind::Frame);
}

QTEST_MAIN(tst_ReportLayout)
#include "tst_reportlayout.moc"
