#include "platform/WindowsFonts.h"
#include "report/engine/ReportLayout.h"
#include "report/pages/TextMeasure.h"
#include "report/render/PageRenderer.h"
#include "report/render/ReportWriters.h"
#include "report/template/TemplateReader.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

// Three memos of one text in boxes of one width, 0, 2 and 5 units apart per character.
PreparedReport spacedMemos()
{
    const ReportTemplate t =
        readTemplateFile(QStringLiteral(VANTREL_FIXTURES_DIR "/report/char_spacing.fr3"));
    const ReportDataSet noRows;
    ReportLayout layout(t, noRows, FormatSettings::english());
    PreparedReport out;
    layout.run(out);
    return out;
}

// The memo's lines, in the order they were laid out: the one whose box starts at `topMm`.
std::vector<const PageItem *> memoLines(const PreparedPage &page, double topMm, double bottomMm)
{
    std::vector<const PageItem *> out;
    for (const PageItem &it : page.items)
        if (it.kind == ItemKind::Text && it.y > topMm && it.y < bottomMm)
            out.push_back(&it);
    return out;
}

// Left and right ends of what is drawn between two heights of a picture (x in pixels).
std::pair<int, int> inkExtent(const QImage &img, int top, int bottom)
{
    int left = img.width(), right = -1;
    for (int y = std::max(0, top); y < std::min(bottom, img.height()); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// Left and right ends, in mm, of the words pdftotext finds with their bottoms between two
// heights (mm) of the first page; (0, -1) when there are none.
std::pair<double, double> pdfWordsExtent(const QString &pdf, double top, double bottom)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tag(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\""));
    constexpr double mm = 25.4 / 72;
    double left = 1e9, right = -1;
    for (auto it = tag.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const double yMax = m.captured(4).toDouble() * mm;
        if (yMax < top || yMax > bottom)
            continue;
        left = std::min(left, m.captured(1).toDouble() * mm);
        right = std::max(right, m.captured(3).toDouble() * mm);
    }
    return right < 0 ? std::pair<double, double>(0, -1) : std::pair(left, right);
}

constexpr double kBandTopMm = 10; // the title stands at the top margin

} // namespace

class tst_CharSpacing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowsFonts::install(); }
    void linesBreakOnTheSpacedWidth_data();
    void linesBreakOnTheSpacedWidth();
    void drawnTextIsAsWideAsItsLayout_data();
    void drawnTextIsAsWideAsItsLayout();
    void pdfTextIsAsWideAsItsLayout_data() { drawnTextIsAsWideAsItsLayout_data(); }
    void pdfTextIsAsWideAsItsLayout();
};

void tst_CharSpacing::linesBreakOnTheSpacedWidth_data()
{
    QTest::addColumn<double>("topUnits");
    QTest::addColumn<double>("spacingUnits");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("none") << 0.0 << 0.0 << QStringList{"alpha beta gamma"};
    QTest::newRow("2 units still fits") << 60.0 << 2.0 << QStringList{"alpha beta gamma"};
    QTest::newRow("5 units wraps") << 120.0 << 5.0 << QStringList{"alpha beta", "gamma"};
}

void tst_CharSpacing::linesBreakOnTheSpacedWidth()
{
    QFETCH(double, topUnits);
    QFETCH(double, spacingUnits);
    QFETCH(QStringList, lines);
    const PreparedReport r = spacedMemos();
    QCOMPARE(r.pages.size(), size_t(1));
    const PreparedPage &page = r.pages[0];
    const double top = kBandTopMm + topUnits / kUnitsPerMm;
    const auto items = memoLines(page, top, top + 40 / kUnitsPerMm);
    QStringList texts;
    for (const PageItem *it : items)
        texts.append(page.text(*it).trimmed());
    QCOMPARE(texts, lines);
    TextMeasure measure;
    const QFont &font = r.fonts[items[0]->font];
    for (const PageItem *it : items) {
        // The run is as wide as its characters with the spacing after each of them.
        const QString text = page.text(*it);
        const double expected =
            measure.width(font, text) + spacingUnits / kUnitsPerMm * double(text.size());
        QVERIFY2(qAbs(it->w - expected) < 0.01, qPrintable(QString::number(it->w)));
        QVERIFY(qAbs(it->spacing - spacingUnits / kUnitsPerMm) < 1e-6);
    }
}

void tst_CharSpacing::drawnTextIsAsWideAsItsLayout_data()
{
    QTest::addColumn<double>("topUnits");
    QTest::newRow("none") << 0.0;
    QTest::newRow("2 units") << 60.0;
    QTest::newRow("5 units") << 120.0;
}

void tst_CharSpacing::drawnTextIsAsWideAsItsLayout()
{
    QFETCH(double, topUnits);
    const PreparedReport r = spacedMemos();
    const PreparedPage &page = r.pages[0];
    const double top = kBandTopMm + topUnits / kUnitsPerMm;
    const auto items = memoLines(page, top, top + 40 / kUnitsPerMm);
    QVERIFY(!items.empty());
    const PageItem &first = *items[0];
    constexpr double dpi = 192;
    const double px = dpi / 25.4;
    const QImage img = PageRenderer(r).image(0, dpi);
    const auto [left, right] = inkExtent(img, int((first.y - first.extra) * px), int(first.y * px));
    QVERIFY(right > left);
    // The ink ends where the last character does: the run's width less the spacing after
    // it, within a side bearing.
    const double inkMm = (right - left + 1) / px;
    const double drawnMm = first.w - first.spacing;
    QVERIFY2(qAbs(inkMm - drawnMm) < 0.6,
             qPrintable(QStringLiteral("ink %1 mm, laid out %2 mm").arg(inkMm).arg(drawnMm)));
}

void tst_CharSpacing::pdfTextIsAsWideAsItsLayout()
{
    QFETCH(double, topUnits);
    const PreparedReport r = spacedMemos();
    const PreparedPage &page = r.pages[0];
    const double top = kBandTopMm + topUnits / kUnitsPerMm;
    const auto items = memoLines(page, top, top + 40 / kUnitsPerMm);
    QVERIFY(!items.empty());
    const PageItem &first = *items[0];
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("spacing.pdf"));
    writePdf(r, pdf);
    // The words of the first line: their boxes end a little below its baseline.
    const auto [left, right] = pdfWordsExtent(pdf, first.y - 0.5, first.y + 2);
    QVERIFY2(right > left, "pdftotext found no words on the line");
    QVERIFY2(qAbs(left - first.x) < 0.3, qPrintable(QString::number(left)));
    const double drawnMm = first.w - first.spacing;
    QVERIFY2(
        qAbs(right - left - drawnMm) < 0.6,
        qPrintable(QStringLiteral("pdf %1 mm, laid out %2 mm").arg(right - left).arg(drawnMm)));
}

QTEST_MAIN(tst_CharSpacing)
#include "tst_charspacing.moc"
