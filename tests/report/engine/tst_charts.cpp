// Charts: the series a chart program keeps in its own binary stream, drawn from what can
// be read of it (a hand-made template with bar and line series bound to the data, a pie of
// fixed values, a series of a kind not drawn and a stream that cannot be read).

#include "platform/WindowsFonts.h"
#include "report/engine/ReportLayout.h"
#include "report/template/ChartModel.h"
#include "report/template/TemplateReader.h"

#include <QtTest>

using namespace report;

namespace {

ReportTemplate chartsTemplate()
{
    return readTemplateFile(QStringLiteral(VANTREL_FIXTURES_DIR "/report/charts.fr3"));
}

const ReportObject &chartNamed(const ReportTemplate &t, const QString &name)
{
    for (const ReportObject &o : t.pages[0].bands[0].objects)
        if (o.name == name)
            return o;
    qFatal("no chart %s", qPrintable(name));
}

ReportDataSet sales()
{
    std::vector<std::vector<ReportValue>> rows;
    const char *const names[] = {"Ann", "Bob", "Cy"};
    const double amounts[] = {10, 20, 5}, plans[] = {12, 15, 9};
    for (int i = 0; i < 3; ++i)
        rows.push_back({ReportValue::fromText(QString::fromLatin1(names[i])),
                        ReportValue::fromReal(amounts[i]), ReportValue::fromReal(plans[i])});
    return ReportDataSet({QStringLiteral("name"), QStringLiteral("amount"), QStringLiteral("plan")},
                         std::move(rows));
}

// The picture drawn at a box's top-left corner (mm).
QImage pictureAt(const PreparedReport &out, double x, double y)
{
    for (const PageItem &it : out.pages[0].items)
        if (it.kind == ItemKind::Picture && std::abs(it.x - x) < 0.01 && std::abs(it.y - y) < 0.01)
            return out.pictures[size_t(it.ref)];
    return {};
}

bool near(QRgb pixel, QColor color)
{
    return std::abs(qRed(pixel) - color.red()) < 24 &&
           std::abs(qGreen(pixel) - color.green()) < 24 &&
           std::abs(qBlue(pixel) - color.blue()) < 24;
}

// The heights (in pixels) of the runs of columns holding a colour, left to right.
std::vector<int> barHeights(const QImage &image, QColor color)
{
    std::vector<int> heights;
    bool inBar = false;
    for (int x = 0; x < image.width(); ++x) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            count += near(image.pixel(x, y), color);
        if (count > 4 && !inBar)
            heights.push_back(0);
        inBar = count > 4;
        if (inBar)
            heights.back() = std::max(heights.back(), count);
    }
    return heights;
}

int pixelsOf(const QImage &image, QColor color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += near(image.pixel(x, y), color);
    return count;
}

} // namespace

class tst_Charts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowsFonts::install(); }
    void streamReadsTitleLegendAndSeries();
    void barsStandAsHighAsTheirValues();
    void pieSlicesShareTheCircle();
    void whatCannotBeDrawnIsToldAndFramed();
};

void tst_Charts::streamReadsTitleLegendAndSeries()
{
    const ReportTemplate t = chartsTemplate();
    const ChartModel sales = readChart(chartNamed(t, QStringLiteral("SalesChart")));
    QVERIFY(sales.readable);
    QCOMPARE(sales.title, QStringLiteral("Sales"));
    QVERIFY(sales.legend);
    QCOMPARE(sales.series.size(), size_t(2));
    QCOMPARE(sales.series[0].kind, ChartSeriesKind::Bar);
    QCOMPARE(sales.series[0].title, QStringLiteral("Amount"));
    QCOMPARE(sales.series[0].color, 0x0000FF);
    QCOMPARE(sales.series[0].valuesExpression, QStringLiteral("Report.\"amount\""));
    QCOMPARE(sales.series[1].kind, ChartSeriesKind::Line);
    QCOMPARE(sales.series[1].valuesExpression, QStringLiteral("[Report.\"plan\"]"));

    const ChartModel odd = readChart(chartNamed(t, QStringLiteral("OddChart")));
    QVERIFY(!odd.legend);
    QCOMPARE(odd.series[0].kind, ChartSeriesKind::Other);
    QCOMPARE(odd.series[1].fixedValues, (QStringList{QStringLiteral("1,5"), QStringLiteral("3")}));

    const ChartModel broken = readChart(chartNamed(t, QStringLiteral("BrokenChart")));
    QVERIFY(!broken.readable);
    QVERIFY(!broken.problem.isEmpty());
}

void tst_Charts::barsStandAsHighAsTheirValues()
{
    const ReportTemplate t = chartsTemplate();
    const ReportDataSet data = sales();
    ReportLayout layout(t, data, FormatSettings::english());
    PreparedReport out;
    layout.run(out);
    const QImage chart = pictureAt(out, 10, 10);
    QVERIFY(!chart.isNull());
    // 120 x 80 mm at 8 pixels a mm.
    QCOMPARE(chart.size(), QSize(960, 640));
    const std::vector<int> bars = barHeights(chart, QColor(255, 0, 0));
    // The three bars and the legend's square.
    QCOMPARE(bars.size(), size_t(4));
    QVERIFY2(std::abs(double(bars[1]) / bars[0] - 2.0) < 0.05,
             qPrintable(QString::number(bars[1])));
    QVERIFY2(std::abs(double(bars[2]) / bars[0] - 0.5) < 0.05,
             qPrintable(QString::number(bars[2])));
    // The line of the plan is drawn too.
    QVERIFY(pixelsOf(chart, QColor(0, 0, 255)) > 500);
}

void tst_Charts::pieSlicesShareTheCircle()
{
    const ReportTemplate t = chartsTemplate();
    const ReportDataSet data = sales();
    ReportLayout layout(t, data, FormatSettings::english());
    PreparedReport out;
    layout.run(out);
    const QImage pie = pictureAt(out, 10 + 125, 10);
    QVERIFY(!pie.isNull());
    // Slices of 1, 1 and 2 in the palette's first three colours (legend squares aside).
    const int north = pixelsOf(pie, QColor(0xd6, 0x27, 0x28));
    const int south = pixelsOf(pie, QColor(0x2c, 0xa0, 0x2c));
    const int east = pixelsOf(pie, QColor(0xff, 0xbf, 0x00));
    QVERIFY(north > 10000);
    QVERIFY2(std::abs(double(south) / north - 1) < 0.05, qPrintable(QString::number(south)));
    QVERIFY2(std::abs(double(east) / north - 2) < 0.1, qPrintable(QString::number(east)));
}

void tst_Charts::whatCannotBeDrawnIsToldAndFramed()
{
    const ReportTemplate t = chartsTemplate();
    const ReportDataSet data = sales();
    ReportLayout layout(t, data, FormatSettings::english());
    PreparedReport out;
    layout.run(out);
    QVERIFY2(
        out.notes.contains(QStringLiteral(
            "BrokenChart in charts.fr3: its chart data cannot be read; a placeholder is drawn")),
        qPrintable(out.notes.join(u'\n')));
    QVERIFY(out.notes.contains(
        QStringLiteral("OddChart in charts.fr3: the series Series1 (TBubbleSeries) is not drawn")));
    QVERIFY(out.notes.filter(QStringLiteral("is not drawn")).size() == 1);
    // The placeholder: a grey panel with a dark frame.
    const QImage broken = pictureAt(out, 10 + 65, 10 + 85);
    QVERIFY(!broken.isNull());
    QVERIFY(near(broken.pixel(broken.width() / 4, broken.height() / 4), QColor(0xf4, 0xf4, 0xf4)));
    QVERIFY(qGray(broken.pixel(broken.width() / 2, 2)) < 200);
    // The odd chart still draws the bars it can: 1,5 is read as one and a half.
    const QImage odd = pictureAt(out, 10, 10 + 85);
    const std::vector<int> bars = barHeights(odd, QColor(0, 0xaa, 0));
    QCOMPARE(bars.size(), size_t(2));
    QVERIFY2(std::abs(double(bars[1]) / bars[0] - 2.0) < 0.06,
             qPrintable(QString::number(bars[1])));
}

QTEST_MAIN(tst_Charts)
#include "tst_charts.moc"
