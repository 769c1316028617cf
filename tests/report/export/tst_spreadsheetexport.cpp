#include "OfficeConversion.h"
#include "ReportSamples.h"

#include "platform/EngineError.h"
#include "report/export/CellNumberFormat.h"
#include "report/export/OdsWriter.h"
#include "report/export/SheetGrid.h"
#include "report/export/XlsxWriter.h"
#include "report/pages/PreparedPages.h"
#include "report/render/ReportWriters.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kOffice = QStringLiteral("/usr/bin/soffice");

// Reads an xlsx back with openpyxl: every sheet's name, its non-empty cells with value,
// type, number format and look, its merged ranges, row breaks, pictures and tallest row.
// openpyxl leaves the escapes of a cell's own string ("_x000D_") as they stand: the texts
// are read as Excel reads them. openpyxl passes over the pictures when Pillow is missing:
// "pillow" says whether it is there.
const char *const kReadXlsx = R"(
import json, sys, datetime, importlib.util, openpyxl
from openpyxl.utils.escape import unescape
wb = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": wb.sheetnames, "cells": [], "merged": [], "breaks": [], "images": 0, "rows": 0,
       "tallest": 0, "pillow": importlib.util.find_spec("PIL") is not None}
for ws in wb.worksheets:
    out["tallest"] = max([out["tallest"]] + [d.height or 0 for d in ws.row_dimensions.values()])
    out["images"] += len(ws._images)
    out["rows"] += ws.max_row
    out["breaks"] += [b.id for b in ws.row_breaks.brk]
    out["merged"] += [str(r) for r in ws.merged_cells.ranges]
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            v = c.value
            if isinstance(v, datetime.datetime):
                v = v.isoformat()
            if isinstance(v, str):
                v = unescape(v)
            fill = c.fill.fgColor.rgb if c.fill.fill_type == "solid" else None
            color = c.font.color.rgb if c.font.color is not None else None
            out["cells"].append({"ref": c.coordinate, "value": v, "type": c.data_type,
                "format": c.number_format, "date": c.is_date, "bold": bool(c.font.b),
                "color": color if isinstance(color, str) else None,
                "fill": fill if isinstance(fill, str) else None,
                "border": [c.border.left.style, c.border.right.style,
                           c.border.top.style, c.border.bottom.style]})
print(json.dumps(out))
)";

// The pictures of an xlsx's first sheet as its drawing anchors them: by the sheet's own row
// heights in pixels, how far down each one's top and bottom edges lie, and how tall the
// picture itself is; and how far down each row's top lies.
const char *const kReadXlsxPictures = R"(
import json, sys, zipfile, openpyxl
import xml.etree.ElementTree as ET
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
def px(r):
    d = ws.row_dimensions.get(r + 1)
    return int((d.height if d is not None and d.height is not None else 15) / 0.75)
def down(row, off):
    return sum(px(r) for r in range(row)) + int(off) / 9525
# (The namespaces are joined at run time: moc takes two slashes for a comment.)
ML = "{http:" + "/" + "/schemas.openxmlformats.org/drawingml/2006/"
X, A = ML + "spreadsheetDrawing}", ML + "main}"
root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read("xl/drawings/drawing1.xml"))
out = []
for a in root.iter(X + "twoCellAnchor"):
    f, t = a.find(X + "from"), a.find(X + "to")
    row, off = int(f.find(X + "row").text), int(f.find(X + "rowOff").text)
    out.append({"top": down(row, off),
                "bottom": down(int(t.find(X + "row").text), t.find(X + "rowOff").text),
                "height": int(next(a.iter(A + "ext")).get("cy")) / 9525})
tops = [0]
for r in range(ws.max_row + 1):
    tops.append(tops[-1] + px(r))
print(json.dumps({"pictures": out, "rowTops": tops}))
)";

// The cells of an ODS content.xml: value type, value and text of each cell that has one,
// whether it carries a formula, how many cells are merged, and every row's cells as their
// texts ("*" for a cell a merge covers).
const char *const kReadOds = R"(
import json, sys, zipfile
import xml.etree.ElementTree as ET
z = zipfile.ZipFile(sys.argv[1])
names = z.namelist()
T = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
O = "{urn:oasis:names:tc:opendocument:xmlns:office:1.0}"
root = ET.fromstring(z.read("content.xml"))
cells, merged = [], 0
for c in root.iter(T + "table-cell"):
    if c.get(T + "number-columns-spanned") or c.get(T + "number-rows-spanned"):
        merged += 1
    kind = c.get(O + "value-type")
    if kind is None:
        continue
    cells.append({"type": kind, "value": c.get(O + "value") or c.get(O + "date-value"),
                  "text": "\n".join("".join(p.itertext()) for p in c),
                  "formula": c.get(T + "formula")})
rows = []
for r in root.iter(T + "table-row"):
    row = []
    for c in r:
        n = int(c.get(T + "number-columns-repeated") or 1)
        text = "".join(c.itertext()) if c.tag == T + "table-cell" else "*"
        row += [text] * n
    rows.append(row)
print(json.dumps({"first": names[0], "rows": rows, "mimetype": z.read("mimetype").decode(),
                  "stored": z.getinfo("mimetype").compress_type == 0, "names": names,
                  "cells": cells, "merged": merged}))
)";

QString runProgram(const QString &program, const QStringList &args, int msecs = 120000,
                   bool *ok = nullptr)
{
    QProcess p;
    p.start(program, args);
    const bool done =
        p.waitForFinished(msecs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!done)
        qWarning().noquote() << program << "failed:" << p.readAllStandardError();
    if (ok)
        *ok = done;
    return QString::fromUtf8(p.readAllStandardOutput());
}

QJsonObject pythonJson(const char *script, const QString &file)
{
    bool ok = false;
    const QString out =
        runProgram(kPython, {QStringLiteral("-c"), QString::fromUtf8(script), file}, 120000, &ok);
    return ok ? QJsonDocument::fromJson(out.toUtf8()).object() : QJsonObject();
}

QJsonObject cellWithValue(const QJsonObject &book, const QJsonValue &value)
{
    for (const QJsonValue &c : book[QStringLiteral("cells")].toArray())
        if (c[QStringLiteral("value")] == value)
            return c.toObject();
    return {};
}

// One CSV line's fields, each with whether it was quoted (text cells are).
struct Field
{
    QString text;
    bool quoted = false;
};

std::vector<std::vector<Field>> readCsv(const QString &text)
{
    std::vector<std::vector<Field>> rows(1);
    Field field;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field.text += c, ++i;
            else if (c == u'"')
                inQuotes = false;
            else
                field.text += c;
        } else if (c == u'"') {
            inQuotes = field.quoted = true;
        } else if (c == u',') {
            rows.back().push_back(field), field = Field();
        } else if (c == u'\n') {
            rows.back().push_back(field), field = Field();
            rows.emplace_back();
        } else if (c != u'\r') {
            field.text += c;
        }
    }
    rows.back().push_back(field);
    return rows;
}

// A one-page report of hand-placed objects, given as "name:x,y,w,h;..." (mm). A name
// starting with "*" is a band's box filled grey; the others are framed text objects.
PreparedReport layout(const QString &spec)
{
    PreparedReport r;
    PreparedPage page;
    page.sizeMm = QSizeF(210, 297);
    const quint16 font = r.fontIndex(reportFont(QStringLiteral("Arial"), 10, 0));
    const quint16 stroke = r.strokeIndex(Stroke());
    for (const QString &part : spec.split(u';')) {
        const QString name = part.section(u':', 0, 0);
        const QStringList box = part.section(u':', 1).split(u',');
        PageObject o;
        o.x = box[0].toFloat(), o.y = box[1].toFloat();
        o.w = box[2].toFloat(), o.h = box[3].toFloat();
        if (name.startsWith(u'*')) {
            o.role = ObjectRole::Box;
            o.fill = qRgb(200, 200, 200);
        } else {
            o.font = font;
            o.frameSides = 15;
            o.stroke = stroke;
            o.textRef = qint32(page.allText.size());
            o.textLength = qint32(name.size());
            page.allText += name;
        }
        page.objects.push_back(o);
    }
    r.pages.push_back(std::move(page));
    return r;
}

// A report holding one text object printed as `shown`, worth `number`, under `format`.
PreparedReport valueCell(CellValue kind, double number, const QString &shown, FormatKind formatKind,
                         const QString &formatStr)
{
    PreparedReport r = layout(QStringLiteral("x:0,0,30,5"));
    PreparedPage &page = r.pages.front();
    PageObject &o = page.objects.front();
    o.textRef = qint32(page.allText.size());
    o.textLength = qint32(shown.size());
    page.allText += shown;
    o.value = kind;
    o.number = number;
    if (!formatStr.isEmpty()) {
        ReportDisplayFormat f;
        f.kind = formatKind;
        f.formatStr = formatStr;
        o.format = r.formatIndex(f);
    }
    return r;
}

bool areasOverlap(const SheetCell &a, const SheetCell &b)
{
    return a.row <= b.lastRow && b.row <= a.lastRow && a.col <= b.lastCol && b.col <= a.lastCol;
}

} // namespace

class tst_SpreadsheetExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cellGrid_data();
    void cellGrid();
    void pageBreaksAndPictures();
    void cellValues_data();
    void cellValues();
    void xlsxReadBack();
    void xlsxThousandRows();
    void xlsxPicturesSitOnTheirRows();
    void xlsxTextLikeAnEscape();
    void mergesOverRows();
    void xlsxTallRow();
    void odsContent();
    void odsTextInReportOrder();
    void officeOpensBoth();
    void odsThousandRows();
    void unwritablePath_data();
    void unwritablePath();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    bool hasOffice() const { return QFile::exists(kOffice); }

    QTemporaryDir m_dir;
    PreparedReport m_invoice, m_big;
    QString m_csv, m_pdf; // what LibreOffice did instead of making every file; empty: made
};

void tst_SpreadsheetExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_invoice = ReportSamples::invoice(60);
    m_big = ReportSamples::invoice(1000);
    QCOMPARE(m_invoice.pages.size(), size_t(2));
    writeXlsx(m_invoice, file(QStringLiteral("invoice-xlsx.xlsx")));
    writeOds(m_invoice, file(QStringLiteral("invoice-ods.ods")));
    writeXlsx(m_big, file(QStringLiteral("big.xlsx")));
    writeOds(m_big, file(QStringLiteral("big.ods")));
    if (!hasOffice())
        return;
    // Two conversions by LibreOffice for every check that needs it: the texts as CSV (text
    // cells quoted, numbers not), and the PDF it makes only of a file it could read.
    const QString profile = file(QStringLiteral("profile"));
    m_csv = ConvertWithOffice(
        profile, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,false,true"),
        m_dir.path(), {file(QStringLiteral("invoice-ods.ods")), file(QStringLiteral("big.ods"))});
    m_pdf = ConvertWithOffice(
        profile, QStringLiteral("pdf"), m_dir.path(),
        {file(QStringLiteral("invoice-ods.ods")), file(QStringLiteral("invoice-xlsx.xlsx"))});
}

void tst_SpreadsheetExport::cellGrid_data()
{
    QTest::addColumn<QString>("objects");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("cells"); // "text row,col-lastRow,lastCol [fill]"

    QTest::newRow("neighbouring frames make no hair column")
        << "A:10,10,40,6;B:50.3,10,30,6;C:80.1,10,20,6" << 3
        << QStringList{"A 0,0-0,0", "B 0,1-0,1", "C 0,2-0,2"};
    QTest::newRow("rows closer than the snap are one edge")
        << "A:0,0,20,5;B:0,5.3,20,5" << 1 << QStringList{"A 0,0-0,0", "B 1,0-1,0"};
    QTest::newRow("one object over three columns is one merge")
        << "A:0,0,20,5;B:20,0,20,5;C:40,0,20,5;T:0,5,60,5" << 3
        << QStringList{"A 0,0-0,0", "B 0,1-0,1", "C 0,2-0,2", "T 1,0-1,2"};
    QTest::newRow("a tall object merges rows")
        << "A:0,0,20,10;B:20,0,20,5;C:20,5,20,5" << 2
        << QStringList{"A 0,0-1,0", "B 0,1-0,1", "C 1,1-1,1"};
    QTest::newRow("a later object takes the cells it overlaps")
        << "A:0,0,40,20;B:20,10,40,20" << 3 << QStringList{"A 0,0-0,1", "B 1,1-2,2"};
    QTest::newRow("a later object on the same corner wins it")
        << "A:0,0,40,10;B:0,0,20,10" << 2 << QStringList{"B 0,0-0,0"};
    QTest::newRow("an object inside a larger one splits it")
        << "A:0,0,60,30;B:20,10,20,10" << 3 << QStringList{"A 0,0-0,2", "B 1,1-1,1"};
    QTest::newRow("a band's box fills the cells without their own")
        << "*band:0,0,60,10;A:0,0,20,10" << 2
        << QStringList{"A 0,0-0,0 ffc8c8c8", "- 0,1-0,1 ffc8c8c8"};
}

void tst_SpreadsheetExport::cellGrid()
{
    QFETCH(QString, objects);
    QFETCH(int, columns);
    QFETCH(QStringList, cells);

    const PreparedReport r = layout(objects);
    const SheetGrid grid(r);
    QCOMPARE(int(grid.columnWidthsMm().size()), columns);
    for (double w : grid.columnWidthsMm())
        QVERIFY2(w > SheetGrid::kSnapMm, qPrintable(QString::number(w)));
    const SheetPage page = grid.page(0);
    QStringList got;
    for (const SheetCell &c : page.cells) {
        QString text = c.object >= 0 ? r.pages[0].text(r.pages[0].objects[size_t(c.object)])
                                     : QStringLiteral("-");
        text += QStringLiteral(" %1,%2-%3,%4").arg(c.row).arg(c.col).arg(c.lastRow).arg(c.lastCol);
        if (qAlpha(c.look.fill))
            text += u' ' + QString::number(c.look.fill, 16);
        got << text;
    }
    QCOMPARE(got, cells);
    for (size_t i = 0; i < page.cells.size(); ++i)
        for (size_t j = i + 1; j < page.cells.size(); ++j)
            QVERIFY2(!areasOverlap(page.cells[i], page.cells[j]), qPrintable(got.join(u';')));
}

void tst_SpreadsheetExport::pageBreaksAndPictures()
{
    const SheetGrid grid(m_invoice);
    QCOMPARE(grid.pageCount(), 2);
    QCOMPARE(grid.pageSheet(1), 0);
    QCOMPARE(grid.pageFirstRow(1), grid.pageRowCount(0));
    QVERIFY(grid.hasPictures());
    // Every page shares the columns: the header's cells stand in the same columns on both.
    const auto headerCols = [&](int p) {
        const PreparedPage &pg = m_invoice.pages[size_t(p)];
        QList<int> cols;
        for (const SheetCell &c : grid.page(p).cells)
            if (c.object >= 0 && pg.text(pg.objects[size_t(c.object)]) == u"Цена")
                cols << c.col << c.lastCol;
        return cols;
    };
    QCOMPARE(headerCols(1), headerCols(0));
    QCOMPARE(headerCols(0).size(), 2);
    // A sheet that cannot take the next page's rows hands it to a new sheet.
    const SheetGrid tight(m_invoice, grid.pageRowCount(0) + 1);
    QCOMPARE(tight.sheetCount(), 2);
    QCOMPARE(tight.pageSheet(1), 1);
    QCOMPARE(tight.pageFirstRow(1), 0);
    QCOMPARE(tight.page(1).cells.front().row, 0);
    // The red rule has no height of its own: its picture takes in the whole line.
    for (const SheetPicture &p : grid.page(0).pictures)
        if (p.box.role == ObjectRole::Drawing)
            QVERIFY(p.box.h >= 0.5f);
}

void tst_SpreadsheetExport::cellValues_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("formatKind");
    QTest::addColumn<QString>("formatStr");
    QTest::addColumn<QString>("code"); // empty: the printed text goes in

    const int num = int(CellValue::Number), date = int(CellValue::Date);
    const int fmtNum = int(FormatKind::Numeric), fmtDate = int(FormatKind::DateTime);
    QTest::newRow("%2.2f") << num << 1.25 << "1.25" << fmtNum << "%2.2f"
                           << "0.00";
    QTest::newRow("%2.2f, Russian") << num << 1.25 << "1,25" << fmtNum << "%2.2f"
                                    << "0.00";
    QTest::newRow("%2.2n") << num << 1234.5 << "1,234.50" << fmtNum << "%2.2n"
                           << "#,##0.00";
    QTest::newRow("%d") << num << 7.0 << "7" << fmtNum << "%d"
                        << "0";
    QTest::newRow("%.3d") << num << 7.0 << "007" << fmtNum << "%.3d"
                          << "000";
    QTest::newRow("%g") << num << 1.5 << "1.5" << fmtNum << "%g"
                        << "General";
    QTest::newRow("%e") << num << 1.25 << "1.25000000000000E+000" << fmtNum << "%e"
                        << "0.00000000000000E+000";
    QTest::newRow("text around %f")
        << num << 5.0 << "Total: 5.00 rub." << fmtNum << "Total: %2.2f rub."
        << "\"Total: \"0.00\" rub.\"";
    QTest::newRow("FormatFloat") << num << 1234.5 << "1,234.50" << fmtNum << "#,##0.00"
                                 << "#,##0.00";
    QTest::newRow("FormatFloat exponent") << num << 1234.5 << "1.23E+03" << fmtNum << "0.00E+00"
                                          << "0.00E+00";
    QTest::newRow("%x has no number format") << num << 255.0 << "FF" << fmtNum << "%x"
                                             << "";
    QTest::newRow("optional decimals") << num << 1.5 << "1.5" << fmtNum << "0.##"
                                       << "";
    QTest::newRow("sections") << num << -1.5 << "(1.50)" << fmtNum << "0.00;(0.00)"
                              << "";
    QTest::newRow("printed otherwise") << num << 1.25 << "1.3" << fmtNum << "%2.2f"
                                       << "";
    QTest::newRow("no format, as FloatToStr") << num << 3.5 << "3.5" << 0 << ""
                                              << "General";
    QTest::newRow("no format, printed digits") << num << 12.5 << "12.50" << 0 << ""
                                               << "0.00";
    QTest::newRow("no format, leading zeros") << num << 7.0 << "007" << 0 << ""
                                              << "000";
    QTest::newRow("date") << date << 45000.0 << "15.03.2023" << fmtDate << "dd.mm.yyyy"
                          << "dd.mm.yyyy";
    QTest::newRow("time") << date << 45000.5 << "12:00" << fmtDate << "hh:nn"
                          << "hh:mm";
    QTest::newRow("hour and m") << date << 45000.75 << "18:00" << fmtDate << "hh:mm"
                                << "hh:mm";
    QTest::newRow("month name") << date << 45000.0 << "March 2023" << fmtDate << "mmmm yyyy"
                                << "[$-409]mmmm yyyy";
    QTest::newRow("Russian month name") << date << 45000.0 << "Март 2023" << fmtDate << "mmmm yyyy"
                                        << "[$-419]mmmm yyyy";
    QTest::newRow("slash as the date separator")
        << date << 45000.0 << "15.03.2023" << fmtDate << "dd/mm/yyyy"
        << "dd.mm.yyyy";
    QTest::newRow("minutes alone") << date << 45000.5 << "00" << fmtDate << "nn"
                                   << "";
    QTest::newRow("Delphi's month before seconds")
        << date << 45000.0 << "03:00" << fmtDate << "mm:ss"
        << "";
    QTest::newRow("twelve-hour clock") << date << 45000.5 << "12:00 pm" << fmtDate << "h:nn am/pm"
                                       << "";
    QTest::newRow("date without format") << date << 45000.0 << "3/15/2023" << 0 << ""
                                         << "dd.mm.yyyy";
    QTest::newRow("date and time without format")
        << date << 45000.5 << "3/15/2023 12:00:00 PM" << 0 << ""
        << "dd.mm.yyyy hh:mm:ss";
}

void tst_SpreadsheetExport::cellValues()
{
    QFETCH(int, kind);
    QFETCH(double, number);
    QFETCH(QString, shown);
    QFETCH(int, formatKind);
    QFETCH(QString, formatStr);
    QFETCH(QString, code);

    const PreparedReport r =
        valueCell(CellValue(kind), number, shown, FormatKind(formatKind), formatStr);
    const SheetValue v = sheetValue(r, r.pages[0], r.pages[0].objects[0]);
    QCOMPARE(v.text, shown);
    if (code.isEmpty()) {
        QCOMPARE(int(v.kind), int(CellValue::Text));
        return;
    }
    QCOMPARE(int(v.kind), kind);
    QCOMPARE(v.number, number);
    QCOMPARE(excelFormatCode(v.format), code);
}

void tst_SpreadsheetExport::xlsxReadBack()
{
    if (!QFile::exists(kPython))
        QSKIP("/usr/bin/python3 (with openpyxl) is missing");
    const QJsonObject book = pythonJson(kReadXlsx, file(QStringLiteral("invoice-xlsx.xlsx")));
    QVERIFY2(!book.isEmpty(), "openpyxl could not read the workbook");

    static const QRegularExpression badName(QStringLiteral("[\\[\\]:*?/\\\\]"));
    for (const QJsonValue &name : book[QStringLiteral("sheets")].toArray()) {
        QVERIFY(!name.toString().isEmpty() && name.toString().size() <= 31);
        QVERIFY(!name.toString().contains(badName));
    }

    const QJsonObject price = cellWithValue(book, 1.25);
    QCOMPARE(price[QStringLiteral("type")].toString(), QStringLiteral("n"));
    QCOMPARE(price[QStringLiteral("format")].toString(), QStringLiteral("0.00"));
    const QJsonObject day = cellWithValue(book, QStringLiteral("2023-03-15T00:00:00"));
    QVERIFY2(day[QStringLiteral("date")].toBool(), "15.03.2023 is not a date cell");
    const QJsonObject name = cellWithValue(book, QStringLiteral("Товар 1"));
    QCOMPARE(name[QStringLiteral("type")].toString(), QStringLiteral("s"));
    QCOMPARE(name[QStringLiteral("border")].toArray(),
             QJsonArray({"thin", "thin", "thin", "thin"}));
    const QJsonObject formula = cellWithValue(book, QStringLiteral("=1+1"));
    QCOMPARE(formula[QStringLiteral("type")].toString(), QStringLiteral("s"));

    const QJsonObject header = cellWithValue(book, QStringLiteral("Товар"));
    QVERIFY(header[QStringLiteral("fill")].toString().endsWith(QStringLiteral("C8C8C8")));
    QVERIFY(header[QStringLiteral("bold")].toBool());
    const QJsonObject heading = cellWithValue(book, u"Накладная № 17 / Invoice"_qs);
    QVERIFY(heading[QStringLiteral("bold")].toBool());
    QVERIFY2(heading[QStringLiteral("color")].toString().endsWith(QStringLiteral("000080")),
             qPrintable(heading[QStringLiteral("color")].toString()));
    bool headingMerged = false;
    const QJsonArray merged = book[QStringLiteral("merged")].toArray();
    for (const QJsonValue &m : merged)
        headingMerged |= m.toString().startsWith(heading[QStringLiteral("ref")].toString() + u':');
    QVERIFY2(headingMerged, qPrintable(QJsonDocument(merged).toJson()));
    QCOMPARE(cellWithValue(book, u"Страница 2 из 2"_qs)[QStringLiteral("type")],
             QJsonValue(QStringLiteral("s")));

    const SheetGrid grid(m_invoice);
    QCOMPARE(book[QStringLiteral("breaks")].toArray(), QJsonArray({grid.pageFirstRow(1)}));
    int pictures = 0;
    for (const PreparedPage &page : m_invoice.pages)
        for (const PageObject &o : page.objects)
            pictures += o.role == ObjectRole::Picture || o.role == ObjectRole::Drawing;
    QVERIFY2(book[QStringLiteral("pillow")].toBool(),
             "openpyxl reads no pictures without Pillow (python3-pil, which scripts/setup.sh "
             "installs)");
    QCOMPARE(book[QStringLiteral("images")].toInt(), pictures);
}

void tst_SpreadsheetExport::xlsxThousandRows()
{
    if (!QFile::exists(kPython))
        QSKIP("/usr/bin/python3 (with openpyxl) is missing");
    const QJsonObject book = pythonJson(kReadXlsx, file(QStringLiteral("big.xlsx")));
    QVERIFY2(!book.isEmpty(), "openpyxl could not read the workbook");
    int rows = 0;
    QSet<QString> names;
    for (const QJsonValue &c : book[QStringLiteral("cells")].toArray())
        if (c[QStringLiteral("value")].toString().startsWith(QStringLiteral("Товар ")))
            names.insert(c[QStringLiteral("value")].toString());
    const SheetGrid grid(m_big);
    for (int p = 0; p < grid.pageCount(); ++p)
        rows += grid.pageRowCount(p);
    QCOMPARE(names.size(), 1000);
    QVERIFY(names.contains(QStringLiteral("Товар 1000")));
    QCOMPARE(book[QStringLiteral("rows")].toInt(), rows);
    QCOMPARE(book[QStringLiteral("breaks")].toArray().size(), grid.pageCount() - 1);
}

// Merges over rows and columns side by side. Without pictures the workbook is written row
// by row in constant memory, where a merge over several rows must not cut off the cells
// beside it; in ODS every cell a merge covers is there, marked as covered.
// "_x000D_" is how the file spells a carriage return: a text that looks so keeps its
// underscore escaped.
void tst_SpreadsheetExport::xlsxPicturesSitOnTheirRows()
{
    // Each picture's anchors, read by the sheet's own rows, put its top where the grid
    // places it and take in its whole height: the rows under it are the report's, not
    // rows of a default height.
    if (!QFile::exists(kPython))
        QSKIP("/usr/bin/python3 (with openpyxl) is missing");
    const QJsonObject sheet =
        pythonJson(kReadXlsxPictures, file(QStringLiteral("invoice-xlsx.xlsx")));
    const QJsonArray anchors = sheet[QStringLiteral("pictures")].toArray();
    const QJsonArray rowTops = sheet[QStringLiteral("rowTops")].toArray();
    const SheetGrid grid(m_invoice);
    std::vector<SheetPicture> pictures; // the first sheet's, in page order
    for (int page = 0; page < grid.pageCount(); ++page)
        if (grid.pageSheet(page) == 0)
            for (const SheetPicture &p : grid.page(page).pictures)
                pictures.push_back(p);
    QCOMPARE(anchors.size(), qsizetype(pictures.size()));
    for (qsizetype i = 0; i < anchors.size(); ++i) {
        const QJsonObject a = anchors[i].toObject();
        const SheetPicture &p = pictures[size_t(i)];
        const QString where =
            QStringLiteral("picture %1: %2")
                .arg(i)
                .arg(QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)));
        const double top = rowTops[p.row].toDouble() + p.dyMm * 96 / 25.4;
        QVERIFY2(qAbs(a[QStringLiteral("top")].toDouble() - top) <= 1, qPrintable(where));
        const double spanned =
            a[QStringLiteral("bottom")].toDouble() - a[QStringLiteral("top")].toDouble();
        QVERIFY2(qAbs(spanned - a[QStringLiteral("height")].toDouble()) <= 1, qPrintable(where));
    }
}

void tst_SpreadsheetExport::xlsxTextLikeAnEscape()
{
    if (!QFile::exists(kPython))
        QSKIP("/usr/bin/python3 (with openpyxl) is missing");
    const QString path = file(QStringLiteral("escape.xlsx"));
    writeXlsx(layout(QStringLiteral("x_x000D_y:0,0,30,5")), path);
    const QJsonObject book = pythonJson(kReadXlsx, path);
    QCOMPARE(book[QStringLiteral("cells")].toArray().size(), 1);
    QCOMPARE(book[QStringLiteral("cells")][0][QStringLiteral("value")].toString(),
             QStringLiteral("x_x000D_y"));
}

void tst_SpreadsheetExport::mergesOverRows()
{
    if (!QFile::exists(kPython))
        QSKIP("/usr/bin/python3 (with openpyxl) is missing");
    const PreparedReport r = layout(QStringLiteral("A:0,0,20,10;B:20,0,20,5;C:20,5,20,5;"
                                                   "D:40,0,20,10;T:0,10,40,5"));
    QVERIFY(!SheetGrid(r).hasPictures());
    const QString path = file(QStringLiteral("merges.xlsx"));
    writeXlsx(r, path);
    const QJsonObject book = pythonJson(kReadXlsx, path);
    QVERIFY2(!book.isEmpty(), "openpyxl could not read the workbook");
    QStringList merged;
    for (const QJsonValue &m : book[QStringLiteral("merged")].toArray())
        merged << m.toString();
    merged.sort();
    QCOMPARE(merged, QStringList({"A1:A2", "A3:B3", "C1:C2"}));
    QStringList cells;
    for (const QJsonValue &c : book[QStringLiteral("cells")].toArray())
        cells << c[QStringLiteral("ref")].toString() + u'=' + c[QStringLiteral("value")].toString();
    QCOMPARE(cells, QStringList({"A1=A", "B1=B", "C1=D", "B2=C", "A3=T"}));
    QCOMPARE(cellWithValue(book, QStringLiteral("D"))[QStringLiteral("border")].toArray(),
             QJsonArray({"thin", "thin", "thin", "thin"}));

    const QString odsPath = file(QStringLiteral("merges.ods"));
    writeOds(r, odsPath);
    const QJsonObject ods = pythonJson(kReadOds, odsPath);
    QCOMPARE(ods[QStringLiteral("rows")].toArray(),
             QJsonArray({QJsonArray({"A", "B", "D"}), QJsonArray({"*", "C", "*"}),
                         QJsonArray({"T", "*"})}));
    QCOMPARE(ods[QStringLiteral("merged")].toInt(), 3);
}

// A text taller than Excel's tallest row gets the tallest row, not a file Excel repairs.
void tst_SpreadsheetExport::xlsxTallRow()
{
    if (!QFile::exists(kPython))
        QSKIP("/usr/bin/python3 (with openpyxl) is missing");
    const QString path = file(QStringLiteral("tall.xlsx"));
    writeXlsx(layout(QStringLiteral("A:0,0,20,200")), path);
    const QJsonObject book = pythonJson(kReadXlsx, path);
    QCOMPARE(book[QStringLiteral("tallest")].toDouble(), 409.0);
    QCOMPARE(cellWithValue(book, QStringLiteral("A"))[QStringLiteral("ref")].toString(),
             QStringLiteral("A1"));
}

void tst_SpreadsheetExport::odsContent()
{
    if (!QFile::exists(kPython))
        QSKIP("/usr/bin/python3 is missing");
    const QJsonObject ods = pythonJson(kReadOds, file(QStringLiteral("invoice-ods.ods")));
    QVERIFY2(!ods.isEmpty(), "the ODS file could not be read as a zip of XML");
    QCOMPARE(ods[QStringLiteral("first")].toString(), QStringLiteral("mimetype"));
    QVERIFY(ods[QStringLiteral("stored")].toBool());
    QCOMPARE(ods[QStringLiteral("mimetype")].toString(),
             QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"));
    const auto find = [&](const QString &text) {
        for (const QJsonValue &c : ods[QStringLiteral("cells")].toArray())
            if (c[QStringLiteral("text")].toString() == text)
                return c.toObject();
        return QJsonObject();
    };
    QCOMPARE(find(QStringLiteral("1.25"))[QStringLiteral("type")].toString(),
             QStringLiteral("float"));
    QCOMPARE(find(QStringLiteral("1.25"))[QStringLiteral("value")].toString(),
             QStringLiteral("1.25"));
    QCOMPARE(find(QStringLiteral("15.03.2023"))[QStringLiteral("type")].toString(),
             QStringLiteral("date"));
    QVERIFY(find(QStringLiteral("15.03.2023"))[QStringLiteral("value")].toString().startsWith(
        QStringLiteral("2023-03-15T00:00:00")));
    const QJsonObject formula = find(QStringLiteral("=1+1"));
    QCOMPARE(formula[QStringLiteral("type")].toString(), QStringLiteral("string"));
    QVERIFY(formula[QStringLiteral("formula")].isNull());
    QCOMPARE(find(QStringLiteral("Товар 1"))[QStringLiteral("type")].toString(),
             QStringLiteral("string"));
    QVERIFY(ods[QStringLiteral("merged")].toInt() > 0);
    int pictures = 0;
    for (const QJsonValue &n : ods[QStringLiteral("names")].toArray())
        pictures += n.toString().startsWith(QStringLiteral("Pictures/"));
    QCOMPARE(pictures, 4); // logo, QR code, rule, ellipse
}

void tst_SpreadsheetExport::odsTextInReportOrder()
{
    if (!hasOffice() || !QFile::exists(QStringLiteral("/usr/bin/pdftotext")))
        QSKIP("soffice or pdftotext is missing");
    QVERIFY2(m_csv.isEmpty(), qPrintable(m_csv));
    QFile csv(file(QStringLiteral("invoice-ods.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const auto rows = readCsv(QString::fromUtf8(csv.readAll()));

    const QString pdf = file(QStringLiteral("invoice.pdf"));
    writePdf(m_invoice, pdf);
    const QString printed = runProgram(QStringLiteral("/usr/bin/pdftotext"),
                                       {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(printed.contains(QStringLiteral("Товар 60")));
    qsizetype at = 0;
    int fields = 0;
    for (const auto &row : rows)
        for (const Field &f : row) {
            if (f.text.trimmed().isEmpty())
                continue;
            const qsizetype found = printed.indexOf(f.text.trimmed(), at);
            QVERIFY2(found >= 0, qPrintable(QStringLiteral("\"%1\" is not where the report "
                                                           "has it")
                                                .arg(f.text)));
            at = found + f.text.trimmed().size();
            ++fields;
        }
    QVERIFY(fields > 60 * 4);

    // Numbers and dates go in as such (unquoted), texts as texts.
    bool sawRow = false;
    for (const auto &row : rows) {
        if (row.empty() || row[0].text != QStringLiteral("Товар 3"))
            continue;
        sawRow = true;
        QVERIFY(row[0].quoted);
        QStringList numbers;
        for (const Field &f : row)
            if (!f.quoted && !f.text.isEmpty())
                numbers << f.text;
        QCOMPARE(numbers, QStringList({"3", "3.75", "17.03.2023"}));
    }
    QVERIFY(sawRow);
    for (const auto &row : rows)
        for (const Field &f : row)
            if (f.text == QStringLiteral("=1+1"))
                QVERIFY2(f.quoted, "=1+1 became a formula");
}

void tst_SpreadsheetExport::officeOpensBoth()
{
    if (!hasOffice())
        QSKIP("/usr/bin/soffice is missing");
    QVERIFY2(m_pdf.isEmpty(), qPrintable(m_pdf));
    for (const char *name : {"invoice-ods.pdf", "invoice-xlsx.pdf"}) {
        QFile pdf(file(QLatin1String(name)));
        QVERIFY2(pdf.open(QIODevice::ReadOnly), name);
        QVERIFY2(pdf.read(5) == "%PDF-", name);
    }
    // The sheet prints as the report does: a page break where a page ends, every column
    // on the paper. (The xlsx file's columns are measured in its default font, which
    // LibreOffice may not have: its page count is not checked.)
    if (!QFile::exists(QStringLiteral("/usr/bin/pdfinfo")))
        QSKIP("/usr/bin/pdfinfo is missing");
    const QString info =
        runProgram(QStringLiteral("/usr/bin/pdfinfo"), {file(QStringLiteral("invoice-ods.pdf"))});
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    QCOMPARE(pages.match(info).captured(1).toInt(), int(m_invoice.pages.size()));
}

void tst_SpreadsheetExport::odsThousandRows()
{
    if (!hasOffice())
        QSKIP("/usr/bin/soffice is missing");
    QVERIFY2(m_csv.isEmpty(), qPrintable(m_csv));
    QFile csv(file(QStringLiteral("big.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const auto rows = readCsv(QString::fromUtf8(csv.readAll()));
    QSet<QString> names;
    for (const auto &row : rows)
        if (!row.empty() && row[0].text.startsWith(QStringLiteral("Товар ")))
            names.insert(row[0].text);
    QCOMPARE(names.size(), 1000);
    int sheetRows = 0;
    const SheetGrid grid(m_big);
    for (int p = 0; p < grid.pageCount(); ++p)
        sheetRows += grid.pageRowCount(p);
    // The CSV ends at the last row with something in it: the last page's footer.
    QVERIFY2(int(rows.size()) >= sheetRows - 2 && int(rows.size()) <= sheetRows + 1,
             qPrintable(QStringLiteral("%1 lines for %2 rows").arg(rows.size()).arg(sheetRows)));
}

void tst_SpreadsheetExport::unwritablePath_data()
{
    QTest::addColumn<bool>("ods");
    QTest::newRow("xlsx") << false;
    QTest::newRow("ods") << true;
}

void tst_SpreadsheetExport::unwritablePath()
{
    QFETCH(bool, ods);
    const QString path = file(QStringLiteral("missing/folder/report.") +
                              (ods ? QStringLiteral("ods") : QStringLiteral("xlsx")));
    const PreparedReport r = ReportSamples::invoice(3);
    try {
        ods ? writeOds(r, path) : writeXlsx(r, path);
        QFAIL("no error for a missing folder");
    } catch (const EngineError &e) {
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
    }
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QDir(file(QStringLiteral("missing"))).exists());
}

QTEST_MAIN(tst_SpreadsheetExport)
#include "tst_spreadsheetexport.moc"
