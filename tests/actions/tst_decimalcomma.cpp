// Everything the engine writes, written while the C library spells numbers with a decimal
// comma, as it does for a Russian user once Qt has started: every number must read back as
// the same number in the programs users open the files with.

#include "ExportReaders.h"
#include "ReportSamples.h"
#include "StatementRecorder.h"
#include "StoryApplication.h"
#include "app/TfrmMainVantrel.h"
#include "controls/TdbEdit.h"
#include "controls/TdbStringGridEx.h"
#include "report/export/HtmlWriter.h"
#include "report/export/OdsWriter.h"
#include "report/export/OdtWriter.h"
#include "report/export/RtfWriter.h"
#include "report/export/SheetGrid.h"
#include "report/export/XlsxWriter.h"
#include "report/render/ReportWriters.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <clocale>
#include <cmath>

using namespace ExportReaders;

namespace {

const char *const kLocale = "ru_RU.UTF-8";

// A workbook as openpyxl reads it: the first sheet's cells (value, type, number format),
// its column widths in characters and its page margins in inches.
const char *const kReadXlsx = R"py(
import json, sys, datetime, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
cells = []
for row in ws.iter_rows():
    for c in row:
        if c.value is None:
            continue
        v = c.value.isoformat() if isinstance(c.value, datetime.datetime) else c.value
        cells.append({"value": v, "type": c.data_type, "format": c.number_format})
m = ws.page_margins
print(json.dumps({"cells": cells,
                  "widths": {k: d.width for k, d in ws.column_dimensions.items()},
                  "margins": [m.left, m.right, m.top, m.bottom]}))
)py";

QJsonObject readXlsx(const QString &path, QString *error)
{
    const Run r = run(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"), QString::fromLatin1(kReadXlsx), path});
    if (!r.ok)
        *error = r.err;
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

QStringList numbersOf(const QJsonObject &book)
{
    QStringList numbers;
    for (const QJsonValue &c : book[QStringLiteral("cells")].toArray())
        if (c[QStringLiteral("type")].toString() == u"n")
            numbers << QString::number(c[QStringLiteral("value")].toDouble());
    return numbers;
}

QSizeF firstPageSize(const QString &pdf)
{
    const Run r = run(QStringLiteral("pdfinfo"), {pdf});
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"));
    const QRegularExpressionMatch m = size.match(r.out);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Goods with a price, a search form listing them and an edit form that saves one.
const QByteArray kTables = "[Goods]\r\n_name=TEXT\r\n_price=REAL\r\n";
const char *const kRows = "INSERT INTO Goods (id, name, price) VALUES (1, 'Lamp', 24.5);";
const QByteArray kForms =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main><frmMain Width=\"600\" Height=\"400\">"
    "<TdbStringGrid Name=\"gridGoods\" Width=\"300\" Height=\"200\" dbGeneralTable=\"Goods\" "
    "dbListFields=\"Goods.name,Goods.price\" dbListFieldsNames=\"Name,Price\" "
    "dbAutoExecute=\"True\"/>"
    "<TdbButton Name=\"btnExport\" dbActionType=\"adbGridToExcel\" "
    "dbResultControl=\"gridGoods\"/>"
    "</frmMain>"
    "<frmGoods Width=\"300\" Height=\"200\">"
    "<TdbEdit Name=\"edName\" dbTable=\"Goods\" dbField=\"name\"/>"
    "<TdbEdit Name=\"edPrice\" dbTable=\"Goods\" dbField=\"price\"/>"
    "<TdbButton Name=\"btnSave\" dbActionType=\"adbSaveRecord\" dbGeneralTable=\"Goods\" "
    "dbListControls=\"edName,edPrice\"/>"
    "</frmGoods></main>\n";

} // namespace

class tst_DecimalComma : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reportWorkbook();
    void reportOpenDocumentSheet();
    void documentsKeepTheirMeasures_data();
    void documentsKeepTheirMeasures();
    void gridWorkbook();
    void savedNumber();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    report::PreparedReport m_invoice;
};

void tst_DecimalComma::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The application set the C library to the user's settings when it started.
    if (std::string(std::localeconv()->decimal_point) != ",")
        QSKIP("The ru_RU.UTF-8 locale is not installed here (Debian: the locales package, "
              "ru_RU.UTF-8 enabled in /etc/locale.gen, then locale-gen; scripts/setup.sh "
              "does this): numbers with a decimal comma cannot be tried");
    m_invoice = ReportSamples::invoice(3);
}

void tst_DecimalComma::reportWorkbook()
{
    const QString book = path(QStringLiteral("invoice.xlsx"));
    report::writeXlsx(m_invoice, book);

    QString error;
    const QJsonObject read = readXlsx(book, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Quantities, prices and days.
    const QStringList numbers = numbersOf(read);
    for (const char *number : {"1", "2", "3", "1.25", "2.5", "3.75"})
        QVERIFY2(numbers.contains(QLatin1String(number)), qPrintable(numbers.join(u' ')));
    const QJsonObject widths = read[QStringLiteral("widths")].toObject();
    QVERIFY(!widths.isEmpty());
    for (auto it = widths.begin(); it != widths.end(); ++it)
        QVERIFY2(it->toDouble() > 0.5, qPrintable(it.key()));
    const QMarginsF mm = report::SheetGrid(m_invoice).printMarginsMm();
    const QJsonArray margins = read[QStringLiteral("margins")].toArray();
    const double expected[] = {mm.left(), mm.right(), mm.top(), mm.bottom()};
    QCOMPARE(margins.size(), 4);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(
            std::abs(margins[i].toDouble() * 25.4 - expected[i]) < 0.1,
            qPrintable(
                QStringLiteral("%1 inches for %2 mm").arg(margins[i].toDouble()).arg(expected[i])));

    const QStringList lines = officeCsv(book, m_dir.path());
    QVERIFY2(lines.join(u'\n').contains(QStringLiteral("1.25")), qPrintable(lines.join(u'\n')));
    QVERIFY2(lines.join(u'\n').contains(QStringLiteral("3.75")), qPrintable(lines.join(u'\n')));
}

void tst_DecimalComma::reportOpenDocumentSheet()
{
    const QString book = path(QStringLiteral("invoice.ods"));
    report::writeOds(m_invoice, book);
    const QString csv = officeCsv(book, m_dir.path()).join(u'\n');
    for (const char *price : {"1.25", "2.50", "3.75"})
        QVERIFY2(csv.contains(QLatin1String(price)), qPrintable(csv));
}

void tst_DecimalComma::documentsKeepTheirMeasures_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"invoice.odt", "invoice.rtf", "invoice.html", "invoice.pdf"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Shown by its program, the document has the report's page and its texts where our own
// PDF has them.
void tst_DecimalComma::documentsKeepTheirMeasures()
{
    QFETCH(QString, name);
    const QString file = path(name);
    if (name.endsWith(u".odt"))
        report::writeOdt(m_invoice, file);
    else if (name.endsWith(u".rtf"))
        report::writeRtf(m_invoice, file);
    else if (name.endsWith(u".html"))
        report::writeHtml(m_invoice, file, QStringLiteral("Invoice"));
    else
        report::writePdf(m_invoice, file);
    const QString own = path(QStringLiteral("own.pdf"));
    if (!QFile::exists(own))
        report::writePdf(m_invoice, own);

    const QString shown = printed(file, m_dir.path());
    QVERIFY2(!shown.isEmpty(), qPrintable(name + QStringLiteral(" could not be shown")));
    const QSizeF a4(210 / 25.4 * 72, 297 / 25.4 * 72);
    const QSizeF size = firstPageSize(shown);
    QVERIFY2(std::abs(size.width() - a4.width()) < 1 && std::abs(size.height() - a4.height()) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    const QString misplaced =
        misplacedWords(shown, own, {QStringLiteral("Товар"), QStringLiteral("3.75")});
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
}

void tst_DecimalComma::gridWorkbook()
{
    qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    StoryApplication s(kTables, kRows, kForms);
    auto *grid = s.on<TdbStringGridEx>("frmMain", "gridGoods");
    QCOMPARE(grid->cell(1, 1), QStringLiteral("24.5"));
    grid->setColWidth(0, 145);
    s.click("frmMain", "btnExport");
    QCOMPARE(s.app.shell.opened.size(), 1);
    const QString book = s.app.shell.opened.first();

    QString error;
    const QJsonObject read = readXlsx(book, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(qRound(read[QStringLiteral("widths")][QStringLiteral("A")].toDouble() * 7), 145);
    const QString csv = officeCsv(book, m_dir.path()).join(u'\n').remove(u'"');
    QVERIFY2(csv.contains(QStringLiteral("Lamp,24.5")), qPrintable(csv));

    // The widths the next start restores.
    s.app.main->FormClose();
    const QByteArray settings = s.app.dir.read(QStringLiteral("settings.ini"));
    QVERIFY2(settings.contains("frmMain.gridGoods.0=145"), settings.constData());
}

// A price typed with the user's comma is stored as the number, and shown with a point.
void tst_DecimalComma::savedNumber()
{
    StoryApplication s(kTables, kRows, kForms);
    StatementRecorder recorder(s.db());
    FormBase *form = s.form("frmGoods");
    // The form as a new record opens it.
    s.on<TdbButton>("frmGoods", "btnSave")->dbGeneralTableId = -1;
    form->findComponentAs<TdbEdit>(QStringLiteral("edName"))->setDbText(QStringLiteral("Desk"));
    form->findComponentAs<TdbEdit>(QStringLiteral("edPrice"))->setDbText(QStringLiteral("0,1"));
    s.click("frmGoods", "btnSave");
    QCOMPARE(recorder.starting(QStringLiteral("INSERT")),
             QStringList{"INSERT INTO [Goods] ([name],[price]) VALUES ('Desk',0.1);"});
    QCOMPARE(s.text(QStringLiteral("SELECT typeof(price) || ' ' || price FROM Goods "
                                   "WHERE name = 'Desk'")),
             QStringLiteral("real 0.1"));
    auto *grid = s.on<TdbStringGridEx>("frmMain", "gridGoods");
    QCOMPARE(grid->cell(1, 2), QStringLiteral("0.1"));
}

int main(int argc, char **argv)
{
    // As an office in Russia runs the program: Qt hands these settings to the C library as
    // the application starts.
    qputenv("LC_ALL", kLocale);
    qputenv("LANG", kLocale);
    QApplication app(argc, argv);
    tst_DecimalComma test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_decimalcomma.moc"
