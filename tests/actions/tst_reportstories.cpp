#include "FormDriver.h"
#include "StoryApplication.h"
#include "actions/ActionDispatcher.h"
#include "controls/TdbEdit.h"
#include "controls/TdbStringGridEx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

const QByteArray kTables = "[Customers]\r\n_name=TEXT\r\n"
                           "[Orders]\r\n^id_Customers=Customers\r\n_item=TEXT\r\n_qty=INTEGER\r\n";
const char *const kRows =
    "INSERT INTO Customers (id, name) VALUES (1, 'Baker'), (2, 'Carter');"
    "INSERT INTO Orders (id_Customers, item, qty) VALUES (1, 'Lamp', 2), (1, 'Paper', 20),"
    " (2, 'Chair', 1);";

// The customer's orders, by the record the report is on.
const char *const kOrdersOfId =
    "SELECT c.name, o.item, o.qty FROM Customers c LEFT JOIN Orders o ON o.id_Customers=c.id "
    "WHERE c.id=$id ORDER BY o.item";

// Statements run before and after the one whose rows the report shows.
const char *const kCountThenOrders =
    "UPDATE Orders SET qty=qty+1 WHERE id_Customers=$id; SELECT c.name, o.item, o.qty "
    "FROM Customers c LEFT JOIN Orders o ON o.id_Customers=c.id WHERE c.id=$id ORDER BY o.item";
const char *const kOrdersThenClear =
    "SELECT c.name, o.item, o.qty FROM Customers c LEFT JOIN Orders o ON o.id_Customers=c.id "
    "WHERE c.id=$id ORDER BY o.item;\n-- the orders are printed; now they go\n"
    "DELETE FROM Orders WHERE id_Customers=$id;";

QByteArray forms()
{
    const QString sql = QString::fromLatin1(kOrdersOfId).toHtmlEscaped();
    const QString countThenOrders = QString::fromLatin1(kCountThenOrders).toHtmlEscaped();
    // A line break in an attribute is written as a character reference, or XML reads a blank.
    const QString ordersThenClear = QString::fromLatin1(kOrdersThenClear)
                                        .toHtmlEscaped()
                                        .replace(u'\n', QStringLiteral("&#10;"));
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>"
               "<frmMain Width=\"500\" Height=\"300\">"
               "<TdbStringGrid Name=\"gridCustomers\" dbGeneralTable=\"Customers\" "
               "dbListFields=\"Customers.name\" dbSortField=\"Customers.id\" dbSortAsc=\"True\" "
               "dbAutoExecute=\"True\"/>"
               "<TdbStringGrid Name=\"gridNobody\" dbGeneralTable=\"Customers\" "
               "dbListFields=\"Customers.name\"/>"
               "<TdbButton Name=\"btnReport\" dbActionType=\"adbReport\" "
               "dbResultControl=\"gridCustomers\" dbSQL=\"%1\" dbReportFile=\"customer.fr3\" "
               "dbReportOpenIn=\"rpoPDF\"/>"
               "<TdbButton Name=\"btnReportNobody\" dbActionType=\"adbReport\" "
               "dbResultControl=\"gridNobody\" dbSQL=\"%1\" dbReportFile=\"customer.fr3\" "
               "dbReportOpenIn=\"rpoPDF\"/>"
               "<TdbButton Name=\"btnAnyCase\" dbActionType=\"adbReport\" "
               "dbResultControl=\"gridCustomers\" dbSQL=\"%1\" dbReportFile=\"CARD.fr3\" "
               "dbReportOpenIn=\"rpoPDF\"/>"
               "<TdbButton Name=\"btnCountThenOrders\" dbActionType=\"adbReport\" "
               "dbResultControl=\"gridCustomers\" dbSQL=\"%2\" dbReportFile=\"customer.fr3\" "
               "dbReportOpenIn=\"rpoPDF\"/>"
               "<TdbButton Name=\"btnOrdersThenClear\" dbActionType=\"adbReport\" "
               "dbResultControl=\"gridCustomers\" dbSQL=\"%3\" dbReportFile=\"customer.fr3\" "
               "dbReportOpenIn=\"rpoPDF\"/>"
               "<TdbButton Name=\"btnOpenCustomer\" dbActionType=\"adbShowRecord\" "
               "dbFormName=\"frmCustomer\" dbResultControl=\"gridCustomers\"/>"
               "<TdbButton Name=\"btnShowCustomer\" dbActionType=\"adbShowForm\" "
               "dbFormName=\"frmCustomer\"/>"
               "<TdbButton Name=\"btnNewCustomer\" dbActionType=\"adbNewRecord\" "
               "dbFormName=\"frmCustomer\" dbGeneralTable=\"Customers\"/>"
               "<TdbButton Name=\"btnMissing\" dbActionType=\"adbReport\" "
               "dbResultControl=\"gridCustomers\" dbSQL=\"%1\" dbReportFile=\"gone.fr3\" "
               "dbReportOpenIn=\"rpoPDF\"/>"
               "</frmMain>"
               "<frmCustomer>"
               "<TdbEdit Name=\"edName\" dbTable=\"Customers\" dbField=\"name\"/>"
               "<TdbButton Name=\"btnSave\" dbActionType=\"adbSaveRecord\" "
               "dbGeneralTable=\"Customers\" dbListControls=\"edName\"/>"
               "<TdbButton Name=\"btnCard\" dbActionType=\"adbReport\" dbSQL=\"%1\" "
               "dbReportFile=\"customer.fr3\" dbReportOpenIn=\"rpoPDF\"/>"
               "<TdbButton Name=\"btnTyped\" dbActionType=\"adbReport\" "
               "dbSQL=\"SELECT '{edName}' AS name, $id AS item, 0 AS qty\" "
               "dbReportFile=\"customer.fr3\" dbReportOpenIn=\"rpoPDF\"/>"
               "<TdbButton Name=\"btnMark\" dbActionType=\"adbSQL\" "
               "dbSQL=\"UPDATE Customers SET name=name || '*' WHERE id=$id\"/>"
               "<TdbButton Name=\"btnClose\" dbActionType=\"adbCloseForm\"/>"
               "</frmCustomer></main>\n")
        .arg(sql, countThenOrders, ordersThenClear)
        .toUtf8();
}

struct ReportStory : StoryApplication
{
    ReportStory() : StoryApplication(kTables, kRows, forms())
    {
        QFile fixture(QStringLiteral(VANTREL_FIXTURES_DIR "/report/story_customer.fr3"));
        if (fixture.open(QIODevice::ReadOnly)) {
            QDir(app.project->folder()).mkpath(QStringLiteral("Report"));
            app.dir.write("Report/customer.fr3", fixture.readAll());
        }
    }
    ~ReportStory()
    {
        for (const QString &file : app.shell.opened)
            QFile::remove(file);
    }
    // The text of the one PDF the report opened, as a PDF reader gives it.
    QString openedPdfText()
    {
        if (app.shell.opened.size() != 1 || !app.shell.opened.first().endsWith(u".pdf"))
            return QStringLiteral("(opened: %1)").arg(app.shell.opened.join(u' '));
        QProcess reader;
        reader.start(QStringLiteral("pdftotext"),
                     {QStringLiteral("-layout"), app.shell.opened.first(), QStringLiteral("-")});
        reader.waitForFinished(30000);
        return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
    }
    // The pictures of the one PDF the report opened, one line each, as pdfimages lists them.
    QStringList openedPdfPictures()
    {
        if (app.shell.opened.size() != 1)
            return {};
        QProcess lister;
        lister.start(QStringLiteral("pdfimages"),
                     {QStringLiteral("-list"), app.shell.opened.first()});
        lister.waitForFinished(30000);
        // Two lines of titles, then one line a picture.
        return QString::fromUtf8(lister.readAllStandardOutput())
            .split(u'\n', Qt::SkipEmptyParts)
            .mid(2);
    }
};

} // namespace

class tst_ReportStories : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/setup.sh installs it");
    }
    void reportOnTheHighlightedGridRow();
    void aWrittenReportWithNoProgramToOpenItSaysSo();
    void reportOnTheRecordAFormShows();
    void reportOnARecordStillBeingCreated();
    void aFormShownForANewRecordForgetsTheLastRecord_data();
    void aFormShownForANewRecordForgetsTheLastRecord();
    void typedQuoteAndPlaceholderStayText();
    void templateFilesNamedInAnotherCase();
    void everyStatementOfTheTextRuns_data();
    void everyStatementOfTheTextRuns();
    void refusals_data();
    void refusals();
};

void tst_ReportStories::reportOnTheHighlightedGridRow()
{
    ReportStory s;
    auto *grid = s.on<TdbStringGridEx>("frmMain", "gridCustomers");
    QCOMPARE(grid->dbListId.size(), 2);
    grid->setRow(2); // Carter, the second row below the titles
    s.click("frmMain", "btnReport");
    QVERIFY(s.app.dialogs.shown.isEmpty());
    const QString text = s.openedPdfText();
    QVERIFY2(text.contains(QStringLiteral("Customer card")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Name: Carter Chair x 1")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Baker")), qPrintable(text));
}

void tst_ReportStories::aWrittenReportWithNoProgramToOpenItSaysSo()
{
    ReportStory s;
    s.app.shell.openResult = false; // the desktop has nothing for PDF files
    s.on<TdbStringGridEx>("frmMain", "gridCustomers")->setRow(1);
    s.click("frmMain", "btnReport");
    QCOMPARE(s.app.shell.opened.size(), 1);
    const QString written = s.app.shell.opened.first();
    QVERIFY(QFileInfo(written).size() > 0);
    QCOMPARE(s.app.dialogs.messages(),
             QStringList{QStringLiteral("No program is set up to open \"%1\".")
                             .arg(QDir::toNativeSeparators(written))});
}

void tst_ReportStories::reportOnTheRecordAFormShows()
{
    ReportStory s;
    FormBase *form = s.form("frmCustomer");
    // What opening record 1 into the form leaves on its buttons.
    s.app.main->actions().FillForm2(1, *form, QStringLiteral("Customers"));
    s.click("frmCustomer", "btnCard");
    const QString text = s.openedPdfText();
    QVERIFY2(text.contains(QStringLiteral("Name: Baker Lamp x 2")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Name: Baker Paper x 20")), qPrintable(text));
    // A report never changes the user's data.
    QCOMPARE(s.count("SELECT count(*) FROM Orders"), 3);
}

void tst_ReportStories::reportOnARecordStillBeingCreated()
{
    ReportStory s;
    // A form opened for a new record: its buttons carry no record yet.
    for (const char *button : {"btnSave", "btnCard"})
        s.on<TdbButton>("frmCustomer", button)->dbGeneralTableId = -1;
    s.on<TdbEdit>("frmCustomer", "edName")->setDbText(QStringLiteral("Newcomer"));
    s.click("frmCustomer", "btnCard");
    // The record was saved first, and the report is on it.
    QCOMPARE(s.count("SELECT count(*) FROM Customers WHERE name='Newcomer'"), 1);
    const qint64 id = s.count("SELECT id FROM Customers WHERE name='Newcomer'");
    QCOMPARE(qint64(s.on<TdbButton>("frmCustomer", "btnCard")->dbGeneralTableId), id);
    const QString text = s.openedPdfText();
    QVERIFY2(text.contains(QStringLiteral("Name: Newcomer")), qPrintable(text));
}

void tst_ReportStories::aFormShownForANewRecordForgetsTheLastRecord_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("shown") << "btnShowCustomer";
    QTest::newRow("opened for a new record") << "btnNewCustomer";
}

void tst_ReportStories::aFormShownForANewRecordForgetsTheLastRecord()
{
    QFETCH(QString, opener);
    ReportStory s;
    // Baker is opened and closed again.
    s.on<TdbStringGridEx>("frmMain", "gridCustomers")->setRow(1);
    bool opened = false;
    whenFormShown(
        "frmCustomer", [&](QWidget *) { s.click("frmCustomer", "btnClose"); }, &opened);
    s.click("frmMain", "btnOpenCustomer");
    QVERIFY(opened);
    // Then the form is shown for a new customer, who is typed in and printed at once.
    opened = false;
    whenFormShown(
        "frmCustomer",
        [&](QWidget *) {
            s.on<TdbEdit>("frmCustomer", "edName")->setDbText(QStringLiteral("Newcomer"));
            s.click("frmCustomer", "btnMark"); // its $id is no record yet
            s.click("frmCustomer", "btnCard");
            s.click("frmCustomer", "btnClose");
        },
        &opened);
    s.on<TdbButton>("frmMain", opener.toLatin1().constData())->click();
    QVERIFY(opened);
    QVERIFY2(s.app.dialogs.errors().isEmpty(), qPrintable(s.app.dialogs.errors().join(u'\n')));
    // The new customer was saved once, before the report; Baker was left alone.
    QCOMPARE(s.text("SELECT group_concat(name) FROM (SELECT name FROM Customers ORDER BY id)"),
             QStringLiteral("Baker,Carter,Newcomer"));
    const QString text = s.openedPdfText();
    QVERIFY2(text.contains(QStringLiteral("Name: Newcomer")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Baker")), qPrintable(text));
}

void tst_ReportStories::typedQuoteAndPlaceholderStayText()
{
    ReportStory s;
    s.app.main->actions().FillForm2(2, *s.form("frmCustomer"), QStringLiteral("Customers"));
    // A quote, another placeholder and $id typed by the user are text; non-Latin text keeps
    // its letter case in a report.
    const QString typed = QStringLiteral("Пётр O'Brien {edName} $id");
    s.on<TdbEdit>("frmCustomer", "edName")->setDbText(typed);
    s.click("frmCustomer", "btnTyped");
    QVERIFY2(
        s.app.dialogs.shown.isEmpty(),
        qPrintable(s.app.dialogs.shown.isEmpty() ? QString() : s.app.dialogs.shown.first().text));
    const QString text = s.openedPdfText();
    QVERIFY2(text.contains(QStringLiteral("Name: ") + typed), qPrintable(text));
    // $id of the statement itself is the record's id (the reader may close up the blanks).
    QVERIFY2(QString(text).remove(u' ').contains(QStringLiteral("$id2x0")), qPrintable(text));
}

// A Report folder copied from Windows: the button, the template's parent and its picture
// each name their file in a case of their own, and the folder is "report".
void tst_ReportStories::templateFilesNamedInAnotherCase()
{
    ReportStory s;
    QDir(s.app.dir.path("Report")).removeRecursively();
    QFile fixture(QStringLiteral(VANTREL_FIXTURES_DIR "/report/story_customer.fr3"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QByteArray base = fixture.readAll();
    base.replace("</TfrxReportTitle>",
                 "<TfrxPictureView Name=\"Logo\" Left=\"620\" Width=\"40\" Height=\"30\" "
                 "FileLink=\"Pictures\\LOGO.PNG\"/></TfrxReportTitle>");
    s.app.dir.write("report/Base.fr3", base);
    s.app.dir.write("report/card.fr3",
                    "<?xml version=\"1.0\"?><inherited ParentReport=\"BASE.FR3\"/>");
    QImage logo(8, 6, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    QDir().mkpath(s.app.dir.path("report/pictures"));
    QVERIFY(logo.save(s.app.dir.path("report/pictures/logo.png")));

    s.on<TdbStringGridEx>("frmMain", "gridCustomers")->setRow(2);
    s.click("frmMain", "btnAnyCase");
    QVERIFY2(s.app.dialogs.shown.isEmpty(),
             qPrintable(s.app.dialogs.messages().join(u'|') + s.app.dialogs.errors().join(u'|')));
    const QString text = s.openedPdfText();
    QVERIFY2(text.contains(QStringLiteral("Customer card")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Name: Carter Chair x 1")), qPrintable(text));
    QCOMPARE(s.openedPdfPictures().size(), 1);
    // The designer of the menu opens the template the report loaded, under its own name.
    QCOMPARE(s.app.project->ReportFileName, s.app.dir.path("report/card.fr3"));
}

void tst_ReportStories::everyStatementOfTheTextRuns_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("ordersAfterwards"); // Carter's orders once the text ran
    QTest::newRow("a change, then the rows") << "btnCountThenOrders"
                                             << "Name: Carter Chair x 2"
                                             << "Chair 2";
    QTest::newRow("the rows, then a change") << "btnOrdersThenClear"
                                             << "Name: Carter Chair x 1"
                                             << "";
}

void tst_ReportStories::everyStatementOfTheTextRuns()
{
    QFETCH(QString, button);
    QFETCH(QString, printed);
    QFETCH(QString, ordersAfterwards);
    ReportStory s;
    s.on<TdbStringGridEx>("frmMain", "gridCustomers")->setRow(2); // Carter
    s.on<TdbButton>("frmMain", button.toLatin1().constData())->click();
    QVERIFY2(
        s.app.dialogs.shown.isEmpty(),
        qPrintable(s.app.dialogs.shown.isEmpty() ? QString() : s.app.dialogs.shown.first().text));
    const QString text = s.openedPdfText();
    QVERIFY2(text.contains(printed), qPrintable(text));
    QCOMPARE(s.text("SELECT group_concat(item || ' ' || qty) FROM Orders WHERE id_Customers=2"),
             ordersAfterwards);
    // Baker's orders are untouched.
    QCOMPARE(s.count("SELECT sum(qty) FROM Orders WHERE id_Customers=1"), 22);
}

void tst_ReportStories::refusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    QTest::newRow("a grid with no rows") << "btnReportNobody"
                                         << "Information"
                                         << "Please, select record in grid.";
    QTest::newRow("a template that is not there") << "btnMissing"
                                                  << "Error"
                                                  << "Report file not found:\n%1Report/gone.fr3";
}

void tst_ReportStories::refusals()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    ReportStory s;
    s.on<TdbButton>("frmMain", button.toLatin1().constData())->click();
    QCOMPARE(s.app.dialogs.shown.size(), 1);
    QCOMPARE(s.app.dialogs.shown.first().caption, caption);
    QCOMPARE(s.app.dialogs.shown.first().text, message.arg(s.app.project->folder()));
    QVERIFY(s.app.shell.opened.isEmpty());
}

QTEST_MAIN(tst_ReportStories)
#include "tst_reportstories.moc"
