// A page for a dot-matrix printer: a hand-made invoice whose table is drawn with
// box-drawing characters, part in one memo, part in memos a character wide. Every character
// must stand in its cell of the grid (ten an inch, 17 units a line), so that the lines of
// the table meet.

#include "platform/WindowsFonts.h"
#include "report/engine/ReportLayout.h"
#include "report/render/ReportWriters.h"
#include "report/template/DotMatrix.h"
#include "report/template/TemplateReader.h"
#include "report/template/TemplateWriter.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

ReportTemplate invoiceTemplate()
{
    return readTemplateFile(QStringLiteral(VANTREL_FIXTURES_DIR "/report/dot_matrix.fr3"));
}

PreparedReport invoice()
{
    std::vector<std::vector<ReportValue>> rows;
    rows.push_back({ReportValue::fromText(QStringLiteral("Ann")), ReportValue::fromReal(1)});
    rows.push_back({ReportValue::fromText(QStringLiteral("Bob")), ReportValue::fromReal(4.5)});
    const ReportTemplate t = invoiceTemplate();
    const ReportDataSet data({QStringLiteral("name"), QStringLiteral("amount")}, std::move(rows));
    ReportLayout layout(t, data, FormatSettings::english());
    PreparedReport out;
    layout.run(out);
    return out;
}

// The text runs of a page that hold `text`, in order.
std::vector<const PageItem *> runs(const PreparedPage &page, const QString &text)
{
    std::vector<const PageItem *> found;
    for (const PageItem &it : page.items)
        if (it.kind == ItemKind::Text && page.text(it).contains(text))
            found.push_back(&it);
    return found;
}

constexpr double kLeftMm = 10; // the page's margins
constexpr double kTopMm = 10;
const double kCellMm = kCharCellWidth / kUnitsPerMm;
const double kLineMm = kCharCellHeight / kUnitsPerMm;

} // namespace

class tst_DotMatrix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowsFonts::install(); }
    void pageReadsAsAGridOfCells();
    void charactersStandInTheirCells_data();
    void charactersStandInTheirCells();
    void linesFollowTheRows();
    void pdfKeepsTheBoxDrawingCharacters();
    void savedAgainTheFileIsAsWritten();
};

void tst_DotMatrix::pageReadsAsAGridOfCells()
{
    const ReportTemplate t = invoiceTemplate();
    QCOMPARE(t.pages.size(), size_t(1));
    QVERIFY(isDotMatrixPage(t.pages[0]));
    QCOMPARE(t.pages[0].className, QStringLiteral("TfrxDMPPage"));
    const ReportObject &title = t.pages[0].bands[0].objects[0];
    QCOMPARE(title.kind, ObjectKind::Memo);
    QCOMPARE(title.font.name, QStringLiteral("Courier New"));
    QCOMPARE(title.font.style, 1); // fsxBold
    QCOMPARE(title.font.pointSize(), 12.0);
}

void tst_DotMatrix::charactersStandInTheirCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column"); // the cell its first character stands in
    QTest::addColumn<int>("cells");  // how many it covers
    // The header memo's three lines, each one run from the first cell.
    QTest::newRow("top of the table") << QStringLiteral("┌──────────┬─────────┐") << 0 << 22;
    QTest::newRow("its rule") << QStringLiteral("├──────────┼─────────┤") << 0 << 22;
    // Memos of their own: the title from cell 3, names after a space in the memo from cell 1,
    // amounts at the right of the memo that ends with cell 19.
    QTest::newRow("title") << QStringLiteral("INVOICE") << 3 << 7;
    QTest::newRow("name") << QStringLiteral("Bob") << 2 << 3;
    QTest::newRow("amount") << QStringLiteral("4.5") << 17 << 3;
    QTest::newRow("bottom") << QStringLiteral("└──────────┴─────────┘") << 0 << 22;
}

void tst_DotMatrix::charactersStandInTheirCells()
{
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(int, cells);
    const PreparedReport out = invoice();
    QCOMPARE(out.pages.size(), size_t(1));
    const std::vector<const PageItem *> found = runs(out.pages[0], text);
    QVERIFY2(!found.empty(), qPrintable(text));
    const PageItem &run = *found.front();
    const QString printed = out.pages[0].text(run);
    // Where the text starts within the run, in characters (a run may begin with spaces).
    const qsizetype offset = printed.indexOf(text);
    const double x = run.x + run.w * double(offset) / double(printed.size());
    QVERIFY2(std::abs(x - (kLeftMm + column * kCellMm)) < 0.1,
             qPrintable(QStringLiteral("%1 at %2 mm").arg(text).arg(x)));
    QVERIFY2(std::abs(run.w * double(text.size()) / double(printed.size()) - cells * kCellMm) < 0.1,
             qPrintable(QStringLiteral("%1 is %2 mm wide").arg(text).arg(run.w)));
    QCOMPARE(out.fonts[run.font].family(), QFont(QStringLiteral("Courier New")).family());
}

void tst_DotMatrix::linesFollowTheRows()
{
    const PreparedReport out = invoice();
    const PreparedPage &page = out.pages[0];
    // The bars of the rows stand under those of the header's lines: a bar a row, one row
    // (17 units) below the other, from the ninth row of the sheet (title 2, header 3 after
    // the page's top margin, ...).
    const std::vector<const PageItem *> top = runs(page, QStringLiteral("┌"));
    const std::vector<const PageItem *> rule = runs(page, QStringLiteral("├"));
    QCOMPARE(top.size(), size_t(1));
    QCOMPARE(rule.size(), size_t(1));
    QVERIFY2(std::abs(rule[0]->y - top[0]->y - 2 * kLineMm) < 0.01,
             qPrintable(QString::number(rule[0]->y - top[0]->y)));
    const double headerTop = kTopMm + 2 * kLineMm;
    QVERIFY2(std::abs(top[0]->y - top[0]->extra - headerTop) < 0.01,
             qPrintable(QString::number(top[0]->y - top[0]->extra)));
    // The bars of the data rows: three a row (cells 0, 11 and 21), one row apart.
    std::vector<const PageItem *> bars;
    for (const PageItem *b : runs(page, QStringLiteral("│")))
        if (page.text(*b).trimmed() == u"│")
            bars.push_back(b);
    QCOMPARE(bars.size(), size_t(6));
    for (size_t i = 0; i < bars.size(); ++i) {
        const int cell = i % 3 == 0 ? 0 : i % 3 == 1 ? 11 : 21;
        const double rowTop = headerTop + (3 + double(i / 3)) * kLineMm;
        QVERIFY2(std::abs(bars[i]->x - (kLeftMm + cell * kCellMm)) < 0.1,
                 qPrintable(QStringLiteral("bar %1 at %2").arg(i).arg(bars[i]->x)));
        QVERIFY2(std::abs(bars[i]->y - bars[i]->extra - rowTop) < 0.01,
                 qPrintable(QStringLiteral("bar %1 at %2").arg(i).arg(bars[i]->y)));
    }
}

void tst_DotMatrix::pdfKeepsTheBoxDrawingCharacters()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("invoice.pdf"));
    writePdf(invoice(), pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *line :
         {"┌──────────┬─────────┐", "├──────────┼─────────┤", "└──────────┴─────────┘"})
        QVERIFY2(text.contains(QString::fromUtf8(line)), qPrintable(text));
}

void tst_DotMatrix::savedAgainTheFileIsAsWritten()
{
    const ReportTemplate t = invoiceTemplate();
    const QByteArray saved = writeTemplateData(t);
    QVERIFY2(saved.contains("<TfrxDMPPage Name=\"Page1\""), saved.constData());
    QVERIFY(saved.contains("<TfrxDMPMemoView Name=\"Grid\""));
    QVERIFY(!saved.contains("Courier"));
    const ReportTemplate again = readTemplateData(saved, QStringLiteral("again.fr3"));
    QCOMPARE(again.pages[0].bands.size(), t.pages[0].bands.size());
    QVERIFY(isDotMatrixPage(again.pages[0]));
}

QTEST_MAIN(tst_DotMatrix)
#include "tst_dotmatrix.moc"
