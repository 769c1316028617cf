// A report whose clients stand in columns across the page, written in every format and read
// back by the program users open it with: each column where our own PDF has it, each
// client's name and amount in the same column of a sheet.

#include "ExportReaders.h"
#include "platform/WindowsFonts.h"
#include "report/engine/ReportLayout.h"
#include "report/export/OdsWriter.h"
#include "report/export/XlsxWriter.h"
#include "report/output/ExportFormats.h"
#include "report/render/ReportWriters.h"
#include "report/template/TemplateReader.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;
using namespace ExportReaders;

namespace {

const QStringList kRow = {QStringLiteral("Client"), QStringLiteral("No."), QStringLiteral("Ann"),
                          QStringLiteral("Bob"),    QStringLiteral("Cy"),  QStringLiteral("Total")};

PreparedReport clientsAcross()
{
    const ReportTemplate t =
        readTemplateFile(QStringLiteral(VANTREL_FIXTURES_DIR "/report/vertical_bands.fr3"));
    std::vector<std::vector<ReportValue>> rows;
    const double amounts[] = {10, 20.5, 7};
    for (int i = 0; i < 3; ++i)
        rows.push_back({ReportValue::fromText(kRow[i + 2]), ReportValue::fromReal(amounts[i])});
    const ReportDataSet data({QStringLiteral("name"), QStringLiteral("amount")}, std::move(rows));
    ReportLayout layout(t, data, FormatSettings::english());
    PreparedReport out;
    layout.run(out);
    return out;
}

// Every cell of the first sheet as openpyxl reads it: "row,column,value" (the top-left
// cell of a merged range holds its value).
const char *const kReadCells = R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            print("%d,%d,%s" % (c.row, c.column, c.value))
)py";

// The columns of each text of `row` in one line of cells, and the line under it: the
// client names lie side by side, in order, with their amounts below them.
void checkColumns(const QList<QStringList> &lines, const QString &where)
{
    qsizetype names = -1;
    for (qsizetype i = 0; i < lines.size() && names < 0; ++i)
        if (lines[i].contains(QStringLiteral("Ann")))
            names = i;
    QVERIFY2(names >= 0 && names + 1 < lines.size(), qPrintable(where));
    qsizetype last = -1;
    for (const QString &text : kRow) {
        const qsizetype at = lines[names].indexOf(text);
        QVERIFY2(at > last, qPrintable(QStringLiteral("%1: %2 out of order in %3")
                                           .arg(where, text, lines[names].join(u'|'))));
        last = at;
    }
    const QStringList amounts = {QStringLiteral("10"), QStringLiteral("20.5"), QStringLiteral("7")};
    for (int i = 0; i < 3; ++i)
        QVERIFY2(lines[names + 1].value(lines[names].indexOf(kRow[i + 2])) == amounts[i],
                 qPrintable(QStringLiteral("%1: %2 under %3 in %4")
                                .arg(where, amounts[i], kRow[i + 2], lines[names + 1].join(u'|'))));
}

} // namespace

class tst_VerticalBandExports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void documentsPlaceEachColumn_data();
    void documentsPlaceEachColumn();
    void workbookKeepsTheColumns();
    void openDocumentSheetKeepsTheColumns();
    void picturesDrawTheColumns();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    PreparedReport m_report;
};

void tst_VerticalBandExports::initTestCase()
{
    WindowsFonts::install();
    QVERIFY(m_dir.isValid());
    m_report = clientsAcross();
    QCOMPARE(m_report.pages.size(), size_t(1));
    writePdf(m_report, path(QStringLiteral("own.pdf")));
}

void tst_VerticalBandExports::documentsPlaceEachColumn_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"clients.pdf", "clients.odt", "clients.rtf", "clients.html"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_VerticalBandExports::documentsPlaceEachColumn()
{
    QFETCH(QString, name);
    const QString file = path(name);
    exportFormatForFile(file)->write(m_report, file);
    const QString shown = printed(file, m_dir.path());
    QVERIFY2(!shown.isEmpty(), qPrintable(name + QStringLiteral(" could not be shown")));
    const QString own = path(QStringLiteral("own.pdf"));
    // Our PDF: the first client's column starts 60 mm from the paper's edge (its text 2
    // units in), each next one 25 mm further.
    const double pt = 72 / 25.4;
    QVERIFY2(std::abs(wordAt(own, QStringLiteral("Ann")).x() - (60 + 2 / kUnitsPerMm) * pt) < 1.5,
             qPrintable(QString::number(wordAt(own, QStringLiteral("Ann")).x())));
    const QString misplaced = misplacedWords(shown, own, kRow);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
    const double step =
        wordAt(own, QStringLiteral("Bob")).x() - wordAt(own, QStringLiteral("Ann")).x();
    QVERIFY2(std::abs(step - 25 * pt) < 0.5, qPrintable(QString::number(step)));
}

void tst_VerticalBandExports::workbookKeepsTheColumns()
{
    const QString book = path(QStringLiteral("clients.xlsx"));
    writeXlsx(m_report, book);
    const Run r = run(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"), QString::fromLatin1(kReadCells), book});
    QVERIFY2(r.ok, qPrintable(r.err));
    // Cells into lines of columns.
    QMap<int, QStringList> rows;
    for (const QString &line : r.out.split(u'\n', Qt::SkipEmptyParts)) {
        const int row = line.section(u',', 0, 0).toInt();
        const int column = line.section(u',', 1, 1).toInt();
        QStringList &cells = rows[row];
        while (cells.size() < column)
            cells << QString();
        cells[column - 1] = line.section(u',', 2);
    }
    checkColumns(rows.values(), QStringLiteral("openpyxl"));
}

void tst_VerticalBandExports::openDocumentSheetKeepsTheColumns()
{
    const QString book = path(QStringLiteral("clients.ods"));
    writeOds(m_report, book);
    QList<QStringList> lines;
    for (QString line : officeCsv(book, m_dir.path()))
        lines << line.remove(u'"').split(u',');
    checkColumns(lines, QStringLiteral("LibreOffice"));
}

void tst_VerticalBandExports::picturesDrawTheColumns()
{
    const QStringList files = writeJpegs(m_report, path(QStringLiteral("clients.jpg")));
    QCOMPARE(files.size(), 1);
    QImage page;
    QVERIFY(page.load(files.first()));
    const double px = 96 / 25.4;
    // The darkest pixel of a small square around a point, in mm.
    auto darkest = [&](double xMm, double yMm) {
        int dark = 255;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                dark = std::min(dark, qGray(page.pixel(int(xMm * px) + dx, int(yMm * px) + dy)));
        return dark;
    };
    // The frames between the columns of the header row (20 to 25 mm), none past the last.
    for (double x : {60.0, 85.0, 110.0, 135.0, 155.0})
        QVERIFY2(darkest(x, 23.5) < 100, qPrintable(QString::number(x)));
    QVERIFY(darkest(170, 23.5) > 200);
    // The footer column's grey fill runs down every row it crosses.
    const int fill = qGray(page.pixel(int(145 * px), int(32.5 * px)));
    QVERIFY2(fill > 225 && fill < 250, qPrintable(QString::number(fill)));
}

QTEST_MAIN(tst_VerticalBandExports)
#include "tst_verticalbandexports.moc"
