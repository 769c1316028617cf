#include "StoryApplication.h"
#include "actions/GridWorkbook.h"
#include "app/QtTranslations.h"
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

// Items of every kind a grid shows, each column listed.
const QByteArray kItemTables = "[Items]\r\n_code=TEXT\r\n_amount=REAL\r\n_qty=INTEGER\r\n"
                               "_day=DATE\r\n_at=TIME\r\n_stamp=DATETIME\r\n";
const QByteArray kItemForms =
    "<main><frmMain Width=\"600\" Height=\"400\">"
    "<TdbStringGrid Name=\"gridItems\" Width=\"500\" Height=\"200\" dbGeneralTable=\"Items\" "
    "dbListFields=\"Items.code,Items.amount,Items.qty,Items.day,Items.at,Items.stamp\" "
    "dbAutoExecute=\"True\"/>"
    "<TdbButton Name=\"btnExport\" dbActionType=\"adbGridToExcel\" "
    "dbResultControl=\"gridItems\"/>"
    "</frmMain></main>";

const char *const kPython = "/usr/bin/python3";

// Every cell of the first sheet as openpyxl reads it, row by row, and the column widths. A
// cell's value is given as text: a number with up to fifteen digits ("24.5", "70"), a date
// or time in ISO form. openpyxl leaves the escapes of a cell's own string ("_x000D_") as
// they stand, where Excel reads them: the texts are read as Excel reads them.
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
        v = c.value
        if isinstance(v, str):
            text = unescape(v)
        elif isinstance(v, (int, float)):
            text = "%.15g" % v
        elif v is None:
            text = ""
        else:
            text = v.isoformat()
        cells.append({"value": text, "type": c.data_type, "format": c.number_format,
                      "date": c.is_date, "quotePrefix": bool(c.quotePrefix),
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
    office.start(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=file://") + out.path() + QStringLiteral("/profile"),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"),
         QStringLiteral("csv:Text - txt - csv (StarCalc):9,34,76,1"), QStringLiteral("--outdir"),
         out.path(), book});
    if (!office.waitForFinished(240000) || office.exitCode() != 0)
        return {{QStringLiteral("LibreOffice failed: ") +
                 QString::fromUtf8(office.readAllStandardError())}};
    QFile csv(
        QDir(out.path()).filePath(QFileInfo(book).completeBaseName() + QStringLiteral(".csv")));
    if (!csv.open(QIODevice::ReadOnly))
        return {{QStringLiteral("LibreOffice wrote no CSV")}};
    QList<QStringList> rows;
    for (const QString &line : QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts))
        rows.append(line.split(u'\t'));
    return rows;
}

struct ExportStory : StoryApplication
{
    explicit ExportStory(const char *rows = kRows, const QByteArray &tables = kTables,
                         const QByteArray &forms = kForms, int languageId = 0x0409)
        : StoryApplication(tables, rows, forms, languageId)
    {
        // Dates in the grid as a Russian office shows them.
        app.project->locale = QLocale(QLocale::Russian, QLocale::Russia);
    }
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
    void numbersAndDatesAsTheSpreadsheetsOwn_data();
    void numbersAndDatesAsTheSpreadsheetsOwn();
    void refusals_data();
    void refusals();
    void noProgramOffersToSave_data();
    void noProgramOffersToSave();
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
    QTest::addColumn<QList<QStringList>>("expected");
    const QStringList titles{"Товар", "Price", "=Added"};
    QTest::newRow("every record") << QString()
                                  << QList<QStringList>{
                                         titles,
                                         {"Лампа настольная", "24.5", "2024-05-01T00:00:00"},
                                         {"=1+1", "0.1", ""},
                                         {"Chair", "", "2023-12-31T00:00:00"}};
    QTest::newRow("a formula-like text alone")
        << "=1" << QList<QStringList>{titles, {"=1+1", "0.1", ""}};
    QTest::newRow("no record: the titles alone") << "nothing like it" << QList<QStringList>{titles};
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
    QCOMPARE(sheetTexts(book), expected);

    // A text that begins with "=" is text, marked so that an edit keeps it so; other texts
    // are plain texts.
    const QJsonArray rows = book.value(u"rows").toArray();
    for (const QJsonValue &row : rows) {
        for (const QJsonValue &value : row.toArray()) {
            const QJsonObject cell = value.toObject();
            const QString text = cell.value(u"value").toString();
            if (cell.value(u"type").toString() == u"s")
                QCOMPARE(cell.value(u"quotePrefix").toBool(), text.startsWith(u'='));
            else
                QVERIFY2(!text.startsWith(u'='), qPrintable(text));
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
    QCOMPARE(names,
             (QList<QStringList>{{"Товар"}, {shown[0]}, {shown[1]}, {shown[2]}, {shown[3]}}));
    if (!QFile::exists(QStringLiteral("/usr/bin/soffice")))
        QSKIP("LibreOffice (soffice) is not installed: the file is not read by it");
    QStringList office;
    for (const QStringList &row : officeTexts(book))
        office.append(row.value(0).remove(u'"'));
    QCOMPARE(office, QStringList{"Товар"} + shown);
}

void tst_GridExport::numbersAndDatesAsTheSpreadsheetsOwn_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored"); // SQL
    QTest::addColumn<QString>("shown");  // in the grid
    QTest::addColumn<QString>("type");   // openpyxl's: n number, d date, s text
    QTest::addColumn<QString>("value");  // as openpyxl reads it
    QTest::addColumn<QString>("format");

    const auto row = [](const char *name, const char *locale, const char *column,
                        const char *stored, const char *shown, const char *type, const char *value,
                        const char *format) {
        QTest::newRow(name) << locale << column << stored << shown << type << value << format;
    };
    // Numbers with the decimals the grid shows.
    row("a price", "ru_RU", "amount", "24.5", "24.5", "n", "24.5", "0.0");
    row("a whole REAL", "ru_RU", "amount", "70.0", "70", "n", "70", "0");
    row("a negative price", "en_US", "amount", "-3.25", "-3.25", "n", "-3.25", "0.00");
    row("a sum shown to fifteen digits", "ru_RU", "amount", "0.1 + 0.2", "0.3", "n", "0.3", "0.0");
    row("a count", "ru_RU", "qty", "42", "42", "n", "42", "0");
    row("a text of digits with their decimals", "ru_RU", "code", "'12.50'", "12.50", "n", "12.5",
        "0.00");
    // Texts that are no plain number stay what they show.
    row("leading zeros", "ru_RU", "code", "'007'", "007", "s", "007", "General");
    row("more digits than a spreadsheet keeps", "ru_RU", "code", "'12345678901234567'",
        "12345678901234567", "s", "12345678901234567", "General");
    row("minus zero", "ru_RU", "code", "'-0'", "-0", "s", "-0", "General");
    row("a blank before the digits", "ru_RU", "code", "' 5'", " 5", "s", " 5", "General");
    row("a decimal comma", "ru_RU", "code", "'5,5'", "5,5", "s", "5,5", "General");
    row("an exponent", "ru_RU", "amount", "1e20", "1e+20", "s", "1e+20", "General");
    // Dates and times in the user's formats.
    row("a date", "ru_RU", "day", "'2024-05-01 00:00:00.000'", "01.05.2024", "d",
        "2024-05-01T00:00:00", "dd.mm.yyyy");
    row("an American date", "en_US", "day", "'2024-05-01 00:00:00.000'", "5/1/2024", "d",
        "2024-05-01T00:00:00", "m/d/yyyy");
    row("a date before March 1900", "ru_RU", "day", "'1900-02-28 00:00:00.000'", "28.02.1900", "s",
        "28.02.1900", "General");
    row("a time", "ru_RU", "at", "'1899-12-30 17:04:09.000'", "17:04", "d", "17:04:00", "hh:mm");
    row("an afternoon", "en_US", "at", "'1899-12-30 17:04:09.000'", "5:04 PM", "d", "17:04:00",
        "h:mm AM/PM");
    row("a date and time", "ru_RU", "stamp", "'2024-05-01 17:04:09.000'", "01.05.2024 17:04:09",
        "d", "2024-05-01T17:04:09", "dd.mm.yyyy hh:mm:ss");
    row("an American date and time", "en_US", "stamp", "'2024-05-01 07:04:09.000'",
        "5/1/2024 7:04:09 AM", "d", "2024-05-01T07:04:09", "m/d/yyyy h:mm:ss AM/PM");
    row("a date and time at midnight", "ru_RU", "stamp", "'2024-05-01 00:00:00.000'", "01.05.2024",
        "d", "2024-05-01T00:00:00", "dd.mm.yyyy");
}

// A cell that shows a number or a date is one in the spreadsheet, with the format the grid
// shows it in, so that the spreadsheet sums and sorts it; every other cell is its text.
void tst_GridExport::numbersAndDatesAsTheSpreadsheetsOwn()
{
    if (!m_reader.isEmpty())
        QSKIP(qPrintable(m_reader));
    QFETCH(QString, locale);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, format);
    const QStringList columns{"code", "amount", "qty", "day", "at", "stamp"};
    const QByteArray rows =
        QStringLiteral("INSERT INTO Items (id, %1) VALUES (1, %2);").arg(column, stored).toUtf8();
    ExportStory s(rows.constData(), kItemTables, kItemForms);
    s.app.project->locale = QLocale(locale);
    auto *grid = s.on<TdbStringGridEx>("frmMain", "gridItems");
    grid->dbExecute();
    const int col = int(columns.indexOf(column));
    QCOMPARE(grid->cell(col, 1), shown);

    s.click("frmMain", "btnExport");
    QCOMPARE(s.app.shell.opened.size(), 1);
    const QJsonObject book = readBack(s.app.shell.opened.first());
    QVERIFY2(!book.contains(u"error"), qPrintable(book.value(u"error").toString()));
    const QJsonObject cell = book[u"rows"][1][col].toObject();
    QCOMPARE(cell[u"type"].toString(), type);
    QCOMPARE(cell[u"value"].toString(), value);
    QCOMPARE(cell[u"format"].toString(), format);
    // The table's look is the same for every kind of cell.
    QCOMPARE(cell[u"borders"].toArray(), QJsonArray({"thin", "thin", "thin", "thin"}));
}

void tst_GridExport::refusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("languageId");
    QTest::addColumn<bool>("hasProgram");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("temp"); // empty: the test's temporary folder
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("textHas");
    QTest::addColumn<int>("filesWritten");

    const int en = 0x0409, ru = 0x0419;
    QTest::newRow("a name that finds no grid")
        << "btnExportNowhere" << en << true << true << ""
        << "error"
        << ""
        << QStringList{"The button btnExportNowhere exports the grid \"gridMissing\", which is "
                       "not on its form"}
        << 0;
    QTest::newRow("a name that finds no grid, Russian")
        << "btnExportNowhere" << ru << true << true << ""
        << "error"
        << ""
        << QStringList{"Кнопка btnExportNowhere выгружает таблицу «gridMissing», которой нет на "
                       "ее форме"}
        << 0;
    QTest::newRow("a name that finds an edit") << "btnExportEdit" << en << true << true << ""
                                               << "error"
                                               << "" << QStringList{"btnExportEdit", "edName"} << 0;
    QTest::newRow("no temporary folder")
        << "btnExport" << en << true << true << "gone"
        << "error"
        << "" << QStringList{"The temporary folder ", "/gone does not exist"} << 0;
    QTest::newRow("no temporary folder, Russian")
        << "btnExport" << ru << true << true << "gone"
        << "error"
        << "" << QStringList{"Временная папка ", "/gone не существует"} << 0;
}

void tst_GridExport::refusals()
{
    QFETCH(QString, button);
    QFETCH(int, languageId);
    QFETCH(bool, hasProgram);
    QFETCH(bool, opens);
    QFETCH(QString, temp);
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QStringList, textHas);
    QFETCH(int, filesWritten);
    ExportStory s(kRows, kTables, kForms, languageId);
    s.search(QString());
    s.app.shell.hasProgram = hasProgram;
    s.app.shell.openResult = opens;
    if (!temp.isEmpty())
        qputenv("TMPDIR", QFile::encodeName(m_temp->filePath(temp)));
    s.on<TdbButton>("frmMain", button.toLatin1().constData())->click();
    qputenv("TMPDIR", QFile::encodeName(m_temp->path()));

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

void tst_GridExport::noProgramOffersToSave_data()
{
    QTest::addColumn<bool>("hasProgram");
    QTest::addColumn<bool>("saves");
    QTest::addColumn<int>("temporaryFiles");
    QTest::newRow("no program for spreadsheets, saved") << false << true << 0;
    QTest::newRow("no program for spreadsheets, not saved") << false << false << 0;
    QTest::newRow("the program does not open the file, saved") << true << true << 1;
    QTest::newRow("the program does not open the file, not saved") << true << false << 1;
}

// The desktop cannot show the workbook: the user is told so, and keeps the workbook where
// the save dialog, opened in the last folder, says.
void tst_GridExport::noProgramOffersToSave()
{
    if (!m_reader.isEmpty())
        QSKIP(qPrintable(m_reader));
    QFETCH(bool, hasProgram);
    QFETCH(bool, saves);
    QFETCH(int, temporaryFiles);
    QTemporaryDir documents;
    const QString lastFolder = QDir(documents.path()).filePath(QStringLiteral("last"));
    const QString chosen = QDir(documents.path()).filePath(QStringLiteral("kept/goods.xlsx"));
    QVERIFY(QDir().mkpath(lastFolder) && QDir().mkpath(QFileInfo(chosen).path()));
    ExportStory s;
    s.form("frmMain")->widget()->setWindowTitle(QStringLiteral("Goods: list"));
    s.search(QString());
    s.app.project->LastSelectedFolder = lastFolder;
    s.app.shell.hasProgram = hasProgram;
    s.app.shell.openResult = false;
    if (saves)
        s.app.dialogs.fileAnswers = {chosen};
    s.click("frmMain", "btnExport");

    QCOMPARE(s.app.dialogs.shown.size(), 2);
    const auto &message = s.app.dialogs.shown[0];
    QCOMPARE(message.kind, QStringLiteral("message"));
    QCOMPARE(message.caption, QStringLiteral("Error"));
    QCOMPARE(message.text, QStringLiteral("Your computer does not have Excel"));
    QCOMPARE(message.icon, DialogService::Icon::Information);
    QCOMPARE(s.app.dialogs.shown[1].kind, QStringLiteral("save"));
    QCOMPARE(s.app.dialogs.shown[1].caption, QStringLiteral("Save the workbook"));
    QCOMPARE(s.app.dialogs.fileDialogFilters, QStringList{"Excel workbook (*.xlsx)"});
    QCOMPARE(s.app.dialogs.fileDialogDirectories,
             QStringList{QDir(lastFolder).filePath(QStringLiteral("Goods_ list.xlsx"))});

    QCOMPARE(s.exportedFiles().size(), temporaryFiles);
    // Only a file that was written is handed to the desktop.
    QCOMPARE(s.app.shell.opened.size(), temporaryFiles);
    QCOMPARE(QFileInfo::exists(chosen), saves);
    QCOMPARE(s.app.project->LastSelectedFolder,
             saves ? QFileInfo(chosen).absolutePath() : lastFolder);
    if (saves)
        QCOMPARE(sheetTexts(readBack(chosen)).size(), 4);
}

void tst_GridExport::writerFailures_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<qsizetype>("rows");
    QTest::addColumn<QString>("longText"); // the second cell of the first record
    QTest::addColumn<QString>("message");  // %1: the file's path
    QTest::newRow("a folder that is not there")
        << false << "missing/" << qsizetype(1) << QString() << "Unable to write to %1";
    // Excel's sheet holds 1,048,576 rows: the titles and 1,048,575 records at most.
    QTest::newRow("more rows than a sheet holds")
        << false << "" << qsizetype(1'048'576) << QString()
        << "The grid of 1048577 rows and 2 columns does not fit on a spreadsheet of 1048576 "
           "rows and 16384 columns";
    // A cell holds 32,767 characters at most: the text is not cut, the export is refused.
    QTest::newRow("a text longer than a cell holds")
        << false << "" << qsizetype(1) << QString(32'768, u'ж')
        << "The spreadsheet cannot take the cell in row 2, column 2: its text is longer than "
           "the 32,767 characters a cell holds.";
    QTest::newRow("a folder that is not there, Russian")
        << true << "missing/" << qsizetype(1) << QString() << "Не удалось записать файл %1";
    QTest::newRow("more rows than a sheet holds, Russian")
        << true << "" << qsizetype(1'048'576) << QString()
        << "Таблица из 1048577 строк и 2 столбцов не помещается на лист из 1048576 строк и "
           "16384 столбцов";
    QTest::newRow("a text longer than a cell holds, Russian")
        << true << "" << qsizetype(1) << QString(32'768, u'ж')
        << "Ячейку в строке 2, столбце 2 нельзя записать в электронную таблицу: ее текст "
           "длиннее 32 767 знаков, которые вмещает ячейка.";
}

void tst_GridExport::writerFailures()
{
    QFETCH(bool, russian);
    QFETCH(QString, folder);
    QFETCH(qsizetype, rows);
    QFETCH(QString, longText);
    QFETCH(QString, message);
    // The messages speak the interface language the program chose at its start.
    QObject translations;
    InstallQtTranslations(translations, russian);
    GridModel cells;
    cells.setColCount(2);
    cells.setTitle(0, QStringLiteral("Name"));
    cells.setDataRowCount(1);
    cells.setCell(0, 0, u"=SUM(A1:A9)");
    cells.setCell(1, 0, longText);
    const QString path = m_temp->filePath(folder + QStringLiteral("grid.xlsx"));
    try {
        WriteGridWorkbook(cells, rows, {}, QLocale::c(), path);
        QFAIL("the workbook was written");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QString(message).replace(QStringLiteral("%1"), path));
    }
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(QDir(m_temp->path()).entryList(QDir::Files).isEmpty());
}

QTEST_MAIN(tst_GridExport)
#include "tst_gridexport.moc"
