#include "HeadlessChromium.h"
#include "OfficeConversion.h"

#include "platform/WindowsFonts.h"
#include "report/engine/ReportLayout.h"
#include "report/export/HtmlWriter.h"
#include "report/export/OdsWriter.h"
#include "report/export/OdtWriter.h"
#include "report/export/RtfWriter.h"
#include "report/export/XlsxWriter.h"
#include "report/render/ReportWriters.h"
#include "report/template/TemplateReader.h"

#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

QString runProgram(const QString &program, const QStringList &args, bool *ok = nullptr)
{
    QProcess p;
    p.start(program, args);
    const bool done =
        p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!done)
        qWarning().noquote() << program << "failed:" << p.readAllStandardError();
    if (ok)
        *ok = done;
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Word
{
    QString text;
    QRectF box; // mm from the page's top-left corner
};

// The first page's words with their boxes, as pdftotext reads them.
std::vector<Word> firstPageWords(const QString &pdf)
{
    const QString html =
        runProgram(QStringLiteral("pdftotext"), {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const double mm = 25.4 / 72;
    std::vector<Word> out;
    for (const QRegularExpressionMatch &m : word.globalMatch(html))
        out.push_back(
            {m.captured(5),
             QRectF(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
                    QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm))});
    return out;
}

// Reads a workbook back with openpyxl: each non-empty cell's place, value, type, fill and
// borders, and the merged ranges.
const char *const kReadBook = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None:
            continue
        fill = c.fill.fgColor.rgb if c.fill.fill_type == "solid" else None
        cells[str(c.value)] = {"ref": c.coordinate, "type": c.data_type, "value": c.value,
            "fill": fill if isinstance(fill, str) else None,
            "border": [c.border.left.style, c.border.right.style,
                       c.border.top.style, c.border.bottom.style]}
print(json.dumps({"cells": cells, "merged": [str(r) for r in ws.merged_cells.ranges]}))
)";

// The box of the object that prints `text`.
QRectF textBox(const PreparedPage &page, const QString &text)
{
    for (const PageObject &o : page.objects)
        if (o.role == ObjectRole::Text && page.text(o) == text)
            return QRectF(o.x, o.y, o.w, o.h);
    return {};
}

} // namespace

// The fruit table of fixtures/report/table_objects.fr3, written in every format and read
// back by the program a user opens it with: each cell stands in its own box, spans are
// merged, what a span covers is nowhere.
class tst_TableExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void documentsPlaceEveryCellInItsBox_data();
    void documentsPlaceEveryCellInItsBox();
    void spreadsheetsMergeSpannedCells_data();
    void spreadsheetsMergeSpannedCells();
    void picturesDrawTheGrid_data();
    void picturesDrawTheGrid();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QRectF cellBox(const QString &text) const;

    QTemporaryDir m_dir;
    PreparedReport m_report;
    QString m_officeFailure;
    QString m_chromiumFailure;
};

QRectF tst_TableExport::cellBox(const QString &text) const
{
    return textBox(m_report.pages.at(0), text);
}

void tst_TableExport::initTestCase()
{
    WindowsFonts::install();
    QVERIFY(m_dir.isValid());
    const ReportTemplate t =
        readTemplateFile(QStringLiteral(VANTREL_FIXTURES_DIR "/report/table_objects.fr3"));
    std::vector<std::vector<ReportValue>> rows;
    for (int i = 1; i <= 2; ++i)
        rows.push_back({ReportValue::fromText(QStringLiteral("fruit%1").arg(i)),
                        ReportValue::fromInteger(i), ReportValue::fromReal(i * 1.25)});
    const ReportDataSet data(
        {QStringLiteral("name"), QStringLiteral("qty"), QStringLiteral("amount")}, std::move(rows));
    ReportLayout layout(t, data, FormatSettings::english());
    layout.run(m_report);
    QVERIFY2(m_report.notes.isEmpty(), qPrintable(m_report.notes.join(u'\n')));

    writePdf(m_report, path("table.pdf"));
    writeOdt(m_report, path("table_odt.odt"));
    writeRtf(m_report, path("table_rtf.rtf"));
    writeHtml(m_report, path("table_html.html"));
    writeXlsx(m_report, path("table.xlsx"));
    writeOds(m_report, path("table_ods.ods"));
    writeJpegs(m_report, path("table.jpg"), 2);
    writeTiff(m_report, path("table.tiff"), 2);

    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        m_officeFailure = QStringLiteral("soffice is not installed");
    } else {
        m_officeFailure = ConvertWithOffice(path("profile"), QStringLiteral("pdf"), m_dir.path(),
                                            {path("table_odt.odt"), path("table_rtf.rtf")});
        if (m_officeFailure.isEmpty())
            m_officeFailure = ConvertWithOffice(path("profile"), QStringLiteral("xlsx"),
                                                m_dir.path(), {path("table_ods.ods")});
    }
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty()) {
        m_chromiumFailure = QStringLiteral("chromium is not installed");
    } else {
        QTemporaryDir profile;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(chromium, headlessChromiumArguments(profile.path()) +
                              QStringList{"--no-pdf-header-footer",
                                          "--print-to-pdf=" + path("table_html.pdf"),
                                          QUrl::fromLocalFile(path("table_html.html")).toString()});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            m_chromiumFailure = QString::fromLocal8Bit(p.readAll());
    }
}

void tst_TableExport::documentsPlaceEveryCellInItsBox_data()
{
    QTest::addColumn<QString>("pdf");
    QTest::newRow("pdf") << "table.pdf";
    QTest::newRow("odt through LibreOffice") << "table_odt.pdf";
    QTest::newRow("rtf through LibreOffice") << "table_rtf.pdf";
    QTest::newRow("html through Chromium") << "table_html.pdf";
}

void tst_TableExport::documentsPlaceEveryCellInItsBox()
{
    QFETCH(QString, pdf);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    if (pdf.contains(u"_od") || pdf.contains(u"_rtf"))
        QVERIFY2(m_officeFailure.isEmpty(), qPrintable(m_officeFailure));
    if (pdf.contains(u"_html"))
        QVERIFY2(m_chromiumFailure.isEmpty(), qPrintable(m_chromiumFailure));
    const std::vector<Word> words = firstPageWords(path(pdf));
    QVERIFY2(!words.empty(), qPrintable(pdf));
    // The first word of each cell, and the cell's text as prepared.
    const std::pair<const char *, const char *> cells[] = {
        {"Goods", "Goods"},   {"Sum", "Sum"},       {"Fruit", "Fruit"},
        {"Apples", "Apples"}, {"12.5", "12.5"},     {"Pears", "Pears from the southern slopes"},
        {"7", "7"},           {"fruit1", "fruit1"}, {"fruit2", "fruit2"},
        {"1.25", "1.25"},     {"2.50", "2.50"}};
    for (const auto &c : cells) {
        const char *first = c.first, *text = c.second;
        const QRectF cell = cellBox(QLatin1String(text));
        QVERIFY2(!cell.isEmpty(), text);
        const auto word = std::find_if(words.begin(), words.end(), [&](const Word &w) {
            return w.text == QLatin1String(first);
        });
        QVERIFY2(word != words.end(), qPrintable(pdf + ": no " + first));
        QVERIFY2(
            cell.adjusted(-0.5, -0.5, 0.5, 0.5).contains(word->box.center()),
            qPrintable(QStringLiteral("%1: %2 at (%3, %4) is outside its cell (%5, %6) %7 x %8")
                           .arg(pdf, first)
                           .arg(word->box.center().x())
                           .arg(word->box.center().y())
                           .arg(cell.x())
                           .arg(cell.y())
                           .arg(cell.width())
                           .arg(cell.height())));
    }
    for (const Word &w : words)
        QVERIFY2(w.text != u"covered" && w.text != u"hidden", qPrintable(pdf));
}

void tst_TableExport::spreadsheetsMergeSpannedCells_data()
{
    QTest::addColumn<QString>("book");
    QTest::newRow("xlsx") << "table.xlsx";
    QTest::newRow("ods through LibreOffice") << "table_ods.xlsx";
}

void tst_TableExport::spreadsheetsMergeSpannedCells()
{
    QFETCH(QString, book);
    // The system's Python, which has the system's openpyxl.
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        QSKIP("/usr/bin/python3 (with openpyxl) is missing");
    if (book.contains(u"_ods"))
        QVERIFY2(m_officeFailure.isEmpty(), qPrintable(m_officeFailure));
    bool ok = false;
    const QString json =
        runProgram(python, {QStringLiteral("-c"), QString::fromUtf8(kReadBook), path(book)}, &ok);
    QVERIFY2(ok, "openpyxl could not read the workbook");
    const QJsonObject read = QJsonDocument::fromJson(json.toUtf8()).object();
    const QJsonObject cells = read[QStringLiteral("cells")].toObject();
    QStringList merged;
    for (const QJsonValue &m : read[QStringLiteral("merged")].toArray())
        merged << m.toString();
    const auto ref = [&](const char *text) {
        return cells[QLatin1String(text)][QStringLiteral("ref")].toString();
    };
    QVERIFY2(!cells.contains(QStringLiteral("covered")) &&
                 !cells.contains(QStringLiteral("hidden")),
             qPrintable(json));
    // Columns and rows of the sheet are the table's: a span merges the cells it covers.
    const QRegularExpression cellRef(QStringLiteral("^([A-Z]+)(\\d+)$"));
    const auto column = [&](const char *text) { return cellRef.match(ref(text)).captured(1); };
    const auto rowOf = [&](const char *text) {
        return cellRef.match(ref(text)).captured(2).toInt();
    };
    QCOMPARE(column("Fruit"), column("Goods"));
    QCOMPARE(rowOf("Apples"), rowOf("Fruit"));
    QCOMPARE(rowOf("Pears from the southern slopes"), rowOf("Apples") + 1);
    QCOMPARE(column("Apples"), column("Pears from the southern slopes"));
    QCOMPARE(rowOf("Sum"), rowOf("Goods"));
    const QString goodsEnd =
        QString(QChar(column("Apples").at(0))) + QString::number(rowOf("Goods"));
    QVERIFY2(merged.contains(ref("Goods") + u':' + goodsEnd), qPrintable(merged.join(u' ')));
    const QString fruitEnd = column("Fruit") + QString::number(rowOf("Fruit") + 1);
    QVERIFY2(merged.contains(ref("Fruit") + u':' + fruitEnd), qPrintable(merged.join(u' ')));
    // Numbers stay numbers; fills and frames come along.
    QCOMPARE(cells[QStringLiteral("12.5")][QStringLiteral("type")].toString(), QStringLiteral("n"));
    QCOMPARE(cells[QStringLiteral("2.5")][QStringLiteral("type")].toString(), QStringLiteral("n"));
    QVERIFY(cells[QStringLiteral("Goods")][QStringLiteral("fill")].toString().endsWith(
        QStringLiteral("C0C0C0")));
    for (const QJsonValue &side :
         cells[QStringLiteral("Apples")][QStringLiteral("border")].toArray())
        QVERIFY2(!side.isNull(), qPrintable(json));
}

void tst_TableExport::picturesDrawTheGrid_data()
{
    QTest::addColumn<QString>("picture");
    QTest::newRow("jpeg") << "table.jpg";
    QTest::newRow("tiff") << "table.tiff";
}

// At twice 96 dots per inch: a cell's frame is dark, a span has no line inside it, the
// header's fill is silver.
void tst_TableExport::picturesDrawTheGrid()
{
    QFETCH(QString, picture);
    QImageReader reader(path(picture));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    const double dotsPerMm = 2 * 96 / 25.4;
    const auto darkest = [&](double xMm, double yMm) {
        const QPoint c(int(std::lround(xMm * dotsPerMm)), int(std::lround(yMm * dotsPerMm)));
        int least = 255;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                least = std::min(least, qGray(image.pixel(c + QPoint(dx, dy))));
        return least;
    };
    const QRectF goods = cellBox(QStringLiteral("Goods"));
    const QRectF fruit = cellBox(QStringLiteral("Fruit"));
    const QRectF apples = cellBox(QStringLiteral("Apples"));
    const double belowText = goods.bottom() - 0.6;
    QVERIFY(darkest(goods.left(), belowText) < 100);
    QVERIFY(darkest(apples.left(), apples.center().y()) < 100);
    // The covered cell's left side would cross the header here; the row below it is split.
    QVERIFY2(darkest(apples.left(), belowText) > 150,
             qPrintable(QString::number(darkest(apples.left(), belowText))));
    QVERIFY(darkest(fruit.center().x(), apples.bottom()) > 150);
    QVERIFY(darkest(apples.center().x(), apples.bottom()) < 100);
    const QRgb fill = image.pixel(int((goods.left() + 2) * dotsPerMm), int(belowText * dotsPerMm));
    QVERIFY2(qAbs(qGray(fill) - 192) < 16, qPrintable(QString::number(qGray(fill))));
}

QTEST_MAIN(tst_TableExport)
#include "tst_tableexport.moc"
