#include "StoryApplication.h"
#include "actions/GridWorkbook.h"
#include "controls/GridModel.h"
#include "controls/TdbEdit.h"
#include "controls/TdbStringGridEx.h"
#include "platform/EngineError.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QByteArray kTables = "[Goods]\r\n_name=TEXT\r\n_price=REAL\r\n_added=DATE\r\n";
const char *const kRows = "INSERT INTO Goods (id, name, price, added) VALUES"
                          " (1, 'ЛАМПА НАСТОЛЬНАЯ', 24.5, '2024-05-01 00:00:00.000'),"
                          " (2, '=1+1', 0.1, NULL),"
                          " (3, 'Chair', NULL, '2023-12-31 00:00:00.000');";

// A search form: the edit filters the goods by name, the search button fills the grid, the
// export buttons send a grid (or a name that is no grid) to the spreadsheet.
const QByteArray kForms =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main><frmMain Width=\"600\" Height=\"400\">"
    "<TdbEdit Name=\"edName\" dbTable=\"Goods\" dbField=\"name\" dbFilter=\"%s%\"/>"
    "<TdbStringGrid Name=\"gridGoods\" Width=\"300\" Height=\"200\"/>"
    "<TdbButton Name=\"btnSearch\" dbActionType=\"adbSearch\" dbResultControl=\"gridGoods\" "
    "dbGeneralTable=\"Goods\" dbListFields=\"Goods.name,Goods.price,Goods.added\" "
    "dbListFieldsNames=\"Товар,Price,=Added\" dbListControls=\"edName\" "
    "dbSortField=\"Goods.id\" dbSortAsc=\"True\"/>"
    "<TdbButton Name=\"btnExport\" dbActionType=\"adbGridToExcel\" "
    "dbResultControl=\"GRIDGOODS\"/>"
    "<TdbButton Name=\"btnExportNowhere\" dbActionType=\"adbGridToExcel\" "
    "dbResultControl=\"gridMissing\"/>"
    "<TdbButton Name=\"btnExportEdit\" dbActionType=\"adbGridToExcel\" "
    "dbResultControl=\"edName\"/>"
    "</frmMain></main>\n";

const char *const kPython = "/usr/bin/python3";

// Every cell of the first sheet as openpyxl reads it, row by row, and the column widths.
// openpyxl leaves the escapes of a cell's own string ("_x000D_") as they stand, where Excel
// reads them: the texts are read as Excel reads them.
const char *const kReadBack = R"py(
import json, sys, openpyxl
from openpyxl.utils.escape import unescape
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
rows = []
for row in sheet.iter_rows():
    cells = []
    for c in row:
        b = c.border
        solid = c.fill.fill_type == "solid"
        value = unescape(c.value) if isinstance(c.value, str) else c.value
        cells.append({"value": value, "type": c.data_type, "quotePrefix": bool(c.quotePrefix),
                      "fill": c.fill.fgColor.rgb if solid else "",
                      "borders": [b.left.style, b.right.style, b.top.style, b.bottom.style],
                      "shrink": bool(c.alignment.shrink_to_fit)})
    rows.append(cells)
widths = {k: d.width for k, d in sheet.column_dimensions.items()}
print(json.dumps({"rows": rows, "widths": widths}))
)py";

QString missingReader()
{
    QProcess probe;
    probe.start(QString::fromLatin1(kPython),
                {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        return QStringLiteral("python3 with openpyxl (/usr/bin/python3, python3-openpyxl) is "
                              "not installed; the exported files cannot be read back");
    return {};
}

QJsonObject readBack(const QString &path)
{
    QProcess reader;
    reader.start(QString::fromLatin1(kPython),
                 {QStringLiteral("-c"), QString::fromLatin1(kReadBack), path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return {{QStringLiteral("error"), QString::fromUtf8(reader.readAllStandardError())}};
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// The texts the grid shows, the title row first.
QList<QStringList> shownTexts(const TdbStringGridEx &grid)
{
    QList<QStringList> rows;
    const int shown = grid.hasRecords() ? grid.RowCount() : 1;
    for (int r = 0; r < shown; ++r) {
        QStringList cells;
        for (int c = 0; c < grid.ColCount(); ++c)
            cells.append(grid.cell(c, r));
        rows.append(cells);
    }
    return rows;
}

// The texts of the sheet, a blank cell as empty text.
QList<QStringList> sheetTexts(const QJsonObject &book)
{
    QList<QStringList> rows;
    for (const QJsonValue &row : book.value(u"rows").toArray()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells.append(cell.toObject().value(u"value").toString());
        rows.append(cells);
    }
    return rows;
}

// LibreOffice's text of every cell of a workbook's first sheet, one list a row.
QList<QStringList> officeTexts(const QString &book)
{
    QTemporaryDir out;
    QProcess office;
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://") + out.path() +
                      QStringLiteral("/profile"),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                  QStringLiteral("csv:Text - txt - csv (StarCalc):9,34,76,1"),
                  QStringLiteral("--outdir"), out.path(), book});
    if (!office.waitForFinished(240000) || office.exitCode() != 0)
        return {{QStringLiteral("LibreOffice failed: ") +
                 QString::fromUtf8(office.readAllStandardError())}};
    QFile csv(QDir(out.path()).filePath(QFileInfo(book).completeBaseName() +
                                        QStringLiteral(".csv")));
    if (!csv.open(QIODevice::ReadOnly))
        return {{QStringLiteral("LibreOffice wrote no CSV")}};
    QList<QStringList> rows;
    for (const QString &line : QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts))
        rows.append(line.split(u'\t'));
    return rows;
}

struct ExportStory : StoryApplication
{
    explicit ExportStory(const char *rows = kRows) : StoryApplication(kTables, rows, kForms) {}
    TdbStringGridEx *grid() { return on<TdbStringGridEx>("frmMain", "gridGoods"); }
    void search(const QString &name)
    {
        on<TdbEdit>("frmMain", "edName")->setDbText(name);
        click("frmMain", "btnSearch");
    }
    QStringList exportedFiles() const
    {
        return QDir(QDir::tempPath()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    }
};

} // namespace

class tst_GridExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void theGridAsItShows_data();
    void theGridAsItShows();
    void everyCellLooksLikeATable();
    void textsLikeTheFilesEscapes();
    void refusals_data();
    void refusals();
    void writerFailures_data();
    void writerFailures();

private:
    // The temporary folder of this run alone, so that files of other programs never count.
    std::unique_ptr<QTemporaryDir> m_temp;
    QString m_reader;
};

void tst_GridExport::initTestCase()
{
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    qputenv("TMPDIR", QFile::encodeName(m_temp->path()));
    QCOMPARE(QDir(QDir::tempPath()).canonicalPath(), QDir(m_temp->path()).canonicalPath());
    m_reader = missingReader();
}

void tst_GridExport::cleanup()
{
    for (const QFileInfo &file : QDir(m_temp->path()).entryInfoList(QDir::Files))
        QFile::remove(file.filePath());
}

void tst_GridExport::theGridAsItShows_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<QStringList>>("expected"); // "date": a date in the user's format
    const QStringList titles{"Товар", "Price", "=Added"};
    QTest::newRow("every record") << QString()
                                  << QList<QStringList>{titles,
                                                        {"Лампа настольная", "24.5", "date"},
                                                        {"=1+1", "0.1", ""},
                                                        {"Chair", "", "date"}};
    QTest::newRow("a formula-like text alone")
        << "=1" << QList<QStringList>{titles, {"=1+1", "0.1", ""}};
    QTest::newRow("no record: the titles alone")
        << "nothing like it" << QList<QStringList>{titles};
}

void tst_GridExport::theGridAsItShows()
{
    if (!m_reader.isEmpty())
        QSKIP(qPrintable(m_reader));
    QFETCH(QString, typed);
    QFETCH(QList<QStringList>, expected);
    ExportStory s;
    s.search(typed);
    s.click("frmMain", "btnExport");

    QVERIFY2(s.app.dialogs.shown.isEmpty(), qPrintable(s.app.dialogs.shown.value(0).text));
    QCOMPARE(s.app.shell.programQueries,
             QStringList{"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"});
    QCOMPARE(s.app.shell.opened.size(), 1);
    const QFileInfo opened(s.app.shell.opened.first());
    QCOMPARE(opened.suffix(), QStringLiteral("xlsx"));
    QCOMPARE(opened.dir().canonicalPath(), QDir(m_temp->path()).canonicalPath());

    const QJsonObject book = readBack(opened.filePath());
    QVERIFY2(!book.contains(u"error"), qPrintable(book.value(u"error").toString()));
    const QList<QStringList> texts = sheetTexts(book);
    QCOMPARE(texts, shownTexts(*s.grid()));
    // The grid shows dates in the user's short date format, whatever that is here.
    for (qsizetype r = 0; r < expected.size() && r < texts.size(); ++r)
        for (qsizetype c = 0; c < expected[r].size(); ++c)
            if (expected[r][c] == u"date" && !texts[r].value(c).isEmpty())
                expected[r][c] = texts[r].value(c);
    QCOMPARE(texts, expected);

    // A text that begins with "=" is text, marked so that an edit keeps it so; others are
    // plain texts.
    const QJsonArray rows = book.value(u"rows").toArray();
    for (const QJsonValue &row : rows) {
        for (const QJsonValue &value : row.toArray()) {
            const QJsonObject cell = value.toObject();
            const QString text = cell.value(u"value").toString();
            if (text.isEmpty())
                continue;
            QCOMPARE(cell.value(u"type").toString(), QStringLiteral("s"));
            QCOMPARE(cell.value(u"quotePrefix").toBool(), text.startsWith(u'='));
        }
    }
}

void tst_GridExport::everyCellLooksLikeATable()
{
    if (!m_reader.isEmpty())
        QSKIP(qPrintable(m_reader));
    ExportStory s;
    s.search(QString());
    s.grid()->setColWidth(0, 145);
    // A column the designer left without width keeps the spreadsheet's default, so that
    // nothing of the grid is hidden there.
    s.grid()->setColWidth(2, 0);
    s.click("frmMain", "btnExport");
    QCOMPARE(s.app.shell.opened.size(), 1);
    const QJsonObject book = readBack(s.app.shell.opened.first());
    QVERIFY2(!book.contains(u"error"), qPrintable(book.value(u"error").toString()));

    const QJsonArray rows = book.value(u"rows").toArray();
    QCOMPARE(rows.size(), 4);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QJsonArray cells = rows.at(r).toArray();
        QCOMPARE(cells.size(), 3);
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const QJsonObject cell = cells.at(c).toObject();
            const QByteArray where = QStringLiteral("row %1, column %2").arg(r).arg(c).toUtf8();
            // Blank cells too: the frame of the table has no gaps.
            QVERIFY2(cell.value(u"borders").toArray() ==
                         QJsonArray({"thin", "thin", "thin", "thin"}),
                     where.constData());
            QVERIFY2(cell.value(u"shrink").toBool(), where.constData());
            const QString fill = cell.value(u"fill").toString();
            if (r == 0)
                QVERIFY2(fill.endsWith(u"C8C8C8"), qPrintable(where + ' ' + fill.toUtf8()));
            else
                QVERIFY2(fill.isEmpty() || fill == u"00000000",
                         qPrintable(where + ' ' + fill.toUtf8()));
        }
    }
    // The file keeps widths in characters of 7 pixels: they give back the grid's pixels.
    const QJsonObject widths = book.value(u"widths").toObject();
    QCOMPARE(qRound(widths.value(u"A").toDouble() * 7), 145);
    QCOMPARE(qRound(widths.value(u"B").toDouble() * 7), s.grid()->colWidth(1));
    QVERIFY(!widths.contains(u"C"));
}

// The file format spells a character it cannot hold as "_x" and four hex digits: a text
// that looks so is written with its underscore escaped, and every reader shows it as it is.
void tst_GridExport::textsLikeTheFilesEscapes()
{
    if (!m_reader.isEmpty())
        QSKIP(qPrintable(m_reader));
    ExportStory s("INSERT INTO Goods (id, name) VALUES (1, 'x_x000D_y'), (2, '_x005F_x0041_'),"
                  " (3, 'a_x00e9_b_x'), (4, 'no_x12_escape');");
    s.search(QString());
    s.click("frmMain", "btnExport");
    QCOMPARE(s.app.shell.opened.size(), 1);
    const QString book = s.app.shell.opened.first();
    const QStringList shown{"x_x000D_y", "_x005F_x0041_", "a_x00e9_b_x", "no_x12_escape"};
    QList<QStringList> names;
    for (const QStringList &row : sheetTexts(readBack(book)))
        names.append(row.mid(0, 1));
    QCOMPARE(names, (QList<QStringList>{{"Товар"}, {shown[0]}, {shown[1]}, {shown[2]},
                                         {shown[3]}}));
    if (!QFile::exists(QStringLiteral("/usr/bin/soffice")))
        QSKIP("LibreOffice (soffice) is not installed: the file is not read by it");
    QStringList office;
    for (const QStringList &row : officeTexts(book))
        office.append(row.value(0).remove(u'"'));
    QCOMPARE(office, QStringList{"Товар"} + shown);
}

void tst_GridExport::refusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("hasProgram");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("textHas");
    QTest::addColumn<int>("filesWritten");

    const QStringList noExcel{"Your computer does not have Excel"};
    QTest::newRow("no program for spreadsheets")
        << "btnExport" << false << true << "message" << "Error" << noExcel << 0;
    QTest::newRow("the program does not open the file")
        << "btnExport" << true << false << "message" << "Error" << noExcel << 1;
    QTest::newRow("a name that finds no grid")
        << "btnExportNowhere" << true << true << "error" << ""
        << QStringList{"btnExportNowhere", "gridMissing"} << 0;
    QTest::newRow("a name that finds an edit")
        << "btnExportEdit" << true << true << "error" << ""
        << QStringList{"btnExportEdit", "edName"} << 0;
}

void tst_GridExport::refusals()
{
    QFETCH(QString, button);
    QFETCH(bool, hasProgram);
    QFETCH(bool, opens);
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QStringList, textHas);
    QFETCH(int, filesWritten);
    ExportStory s;
    s.search(QString());
    s.app.shell.hasProgram = hasProgram;
    s.app.shell.openResult = opens;
    s.on<TdbButton>("frmMain", button.toLatin1().constData())->click();

    QCOMPARE(s.app.dialogs.shown.size(), 1);
    const auto &shown = s.app.dialogs.shown.first();
    QCOMPARE(shown.kind, kind);
    QCOMPARE(shown.caption, caption);
    if (kind == u"message")
        QCOMPARE(shown.icon, DialogService::Icon::Information);
    for (const QString &part : textHas)
        QVERIFY2(shown.text.contains(part), qPrintable(shown.text));
    QCOMPARE(s.exportedFiles().size(), filesWritten);
    // Only a file that was written is handed to the desktop.
    QCOMPARE(s.app.shell.opened.size(), filesWritten);
}

void tst_GridExport::writerFailures_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<qsizetype>("rows");
    QTest::addColumn<QString>("longText"); // the second cell of the first record
    QTest::addColumn<QString>("message");  // %1: the file's path
    QTest::newRow("a folder that is not there")
        << "missing/" << qsizetype(1) << QString() << "Unable to write to %1";
    // Excel's sheet holds 1,048,576 rows: the titles and 1,048,575 records at most.
    QTest::newRow("more rows than a sheet holds")
        << "" << qsizetype(1'048'576) << QString()
        << "The grid of 1048577 rows and 2 columns does not fit on a spreadsheet of 1048576 "
           "rows and 16384 columns";
    // A cell holds 32,767 characters at most: the text is not cut, the export is refused.
    QTest::newRow("a text longer than a cell holds")
        << "" << qsizetype(1) << QString(32'768, u'ж')
        << "The spreadsheet cannot take the cell in row 2, column 2: String exceeds Excel's "
           "limit of 32,767 characters.";
}

void tst_GridExport::writerFailures()
{
    QFETCH(QString, folder);
    QFETCH(qsizetype, rows);
    QFETCH(QString, longText);
    QFETCH(QString, message);
    GridModel cells;
    cells.setColCount(2);
    cells.setTitle(0, QStringLiteral("Name"));
    cells.setDataRowCount(1);
    cells.setCell(0, 0, u"=SUM(A1:A9)");
    cells.setCell(1, 0, longText);
    const QString path = m_temp->filePath(folder + QStringLiteral("grid.xlsx"));
    try {
        WriteGridWorkbook(cells, rows, {}, path);
        QFAIL("the workbook was written");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QString(message).replace(QStringLiteral("%1"), path));
    }
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(QDir(m_temp->path()).entryList(QDir::Files).isEmpty());
}

QTEST_MAIN(tst_GridExport)
#include "tst_gridexport.moc"
