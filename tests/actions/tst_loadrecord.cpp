#include "actions/ActionDispatcher.h"
#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbImageDataBase.h"
#include "controls/TdbMemo.h"

#include "ModalDriver.h"
#include "TestApplication.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

namespace {

const QByteArray kTables =
    "[Customers]\n-name=TEXT\n_phone=TEXT\n_photo=IMAGE\n"
    "[Orders]\n-date=DATE\n>id_Customers=INTEGER\n>id_Customers2=INTEGER\n"
    "_amount=REAL\n_paid=BOOLEAN\n_note=TEXT\n_doc=FILE\n%total=length(note)\n";

const QByteArray kForms =
    "<main><frmMain>"
    "<TdbButton Name=\"btnOpen\" dbActionType=\"adbShowRecord\" dbFormName=\"frmOrder\" "
    "dbGeneralTable=\"Orders\"/></frmMain>"
    "<frmOrder>"
    "<TdbDateTimePicker Name=\"dtDate\" dbTable=\"Orders\" dbField=\"date\"/>"
    "<TdbEdit Name=\"edAmount\" dbTable=\"Orders\" dbField=\"amount\"/>"
    "<TdbEdit Name=\"edTotal\" dbTable=\"Orders\" dbField=\"total\"/>"
    "<TdbEdit Name=\"edPhone\" dbTable=\"Customers\" dbField=\"phone\"/>"
    "<TdbEdit Name=\"edPhone2\" dbTable=\"customers\" dbField=\"Phone\"/>"
    "<TdbEdit Name=\"edName\" dbTable=\"Customers\" dbField=\"name\"/>"
    "<TdbImageDataBase Name=\"imgPhoto\" dbTable=\"Customers\" dbField=\"photo\"/>"
    "<TdbCheckBox Name=\"cbPaid\" dbTable=\"Orders\" dbField=\"paid\"/>"
    "<TdbMemo Name=\"mmNote\" dbTable=\"Orders\" dbField=\"note\"/>"
    "<TdbFileToDatabase Name=\"fileDoc\" dbTable=\"Orders\" dbField=\"doc\" "
    "dbType=\"tflLinkFile\"/>"
    "<TdbComboBox Name=\"cbCustomer\" dbForeignKey=\"Orders.id_Customers\" dbField=\"name\"/>"
    "<TdbButton Name=\"btnSave\" dbActionType=\"adbSaveRecord\" dbGeneralTable=\"Orders\" "
    "dbListControls=\"edAmount\"/>"
    "<TdbButton Name=\"btnNewItem\" dbActionType=\"adbNewRecord\"/>"
    "<TdbButton Name=\"btnSql\" dbActionType=\"adbSQL\"/>"
    "</frmOrder></main>";

} // namespace

class tst_LoadRecord : public QObject
{
    Q_OBJECT

private slots:
    void queryOfTheWorkedExample();
    void queryWithLinkedColumns();
    void formFilledFromTheRecord();
    void replyIsTheSavedTable();
    void missingRecordIsReportedAndNotShown();
    void recordBeyond32BitsIsSavedUnderItsId();
};

void tst_LoadRecord::queryOfTheWorkedExample()
{
    TestApplication app;
    app.dir.write("tables.ini",
                  "[Orders]\n-date=DATE\n>id_Customers=INTEGER\n[Customers]\n_phone=TEXT\n");
    app.dir.write("forms.xml",
                  "<main><frmMain/><frmOrder><TdbEdit Name=\"ed\" dbTable=\"Customers\" "
                  "dbField=\"phone\"/></frmOrder></main>");
    QVERIFY(app.start());
    QCOMPARE(app.main->actions().FillFormQuery(15, "Orders", *app.project->findForm("frmOrder")),
             QStringLiteral("SELECT [Orders].[date],[Orders].[id_Customers],[Customers].[phone] AS "
                            "\"Customers.phone\" FROM [Orders] LEFT OUTER JOIN [Customers] ON "
                            "[Orders].[id_Customers] = [Customers].id WHERE [Orders].id=15"));
}

void tst_LoadRecord::queryWithLinkedColumns()
{
    TestApplication app;
    app.dir.write("tables.ini", kTables);
    app.dir.write("forms.xml", kForms);
    QVERIFY(app.start());
    // Two edits on one linked column give one item; the picture brings its file name; the
    // calculated field is expanded.
    QCOMPARE(
        app.main->actions().FillFormQuery(3, "Orders", *app.project->findForm("frmOrder")),
        QStringLiteral("SELECT [Orders].[date],[Orders].[id_Customers],[Orders].[id_Customers2],"
                       "[Orders].[amount],[Orders].[paid],[Orders].[note],[Orders].[doc],"
                       "[Orders].[doc_filename],length(note) AS 'Orders.total',"
                       "[Customers].[name] AS \"Customers.name\","
                       "[Customers].[phone] AS \"Customers.phone\","
                       "[Customers].[photo] AS \"Customers.photo\","
                       "[Customers].[photo_filename] AS \"Customers.photo_filename\" "
                       "FROM [Orders] LEFT OUTER JOIN [Customers] ON "
                       "[Orders].[id_Customers] = [Customers].id WHERE [Orders].id=3"));
}

void tst_LoadRecord::formFilledFromTheRecord()
{
    TestApplication app;
    app.dir.write("tables.ini", kTables);
    app.dir.write("forms.xml", kForms);
    QVERIFY(app.start());
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    SqlConnection &db = app.project->connection();
    db.execute("INSERT INTO Customers (id, name, phone, photo, photo_filename) "
               "VALUES (4, 'ИВАНОВ', '555-01', :photo, 'face.png')",
               {{"photo", png}});
    db.execute(
        "INSERT INTO Orders (id, date, id_Customers, amount, paid, note, doc_filename) VALUES "
        "(9, '2014-03-07 00:00:00.000', 4, '12,5', 1, 'МОСКВА', 'C:\\Docs\\plan.pdf')");
    FormBase *form = app.project->findForm("frmOrder");
    auto *open = app.main->findComponentAs<TdbButton>("btnOpen");
    open->dbParentTable = "Orders";
    open->dbParentTableId = 9;
    whenModalShown<QDialog>([](QDialog *d) { d->reject(); });
    QCOMPARE(app.main->actions().FillForm(9, open), QString());

    QCOMPARE(form->findComponentAs<TdbEdit>("edAmount")->dbText(), QStringLiteral("12.5"));
    QCOMPARE(form->findComponentAs<TdbEdit>("edTotal")->dbText(), QStringLiteral("6"));
    QCOMPARE(form->findComponentAs<TdbEdit>("edPhone")->dbText(), QStringLiteral("555-01"));
    QCOMPARE(form->findComponentAs<TdbEdit>("edName")->dbText(), QStringLiteral("Иванов"));
    // A linked table named in another case is not joined (the comparison is exact).
    QCOMPARE(form->findComponentAs<TdbEdit>("edPhone2")->dbText(), QString());
    QCOMPARE(form->findComponentAs<TdbCheckBox>("cbPaid")->state(), cbChecked);
    QCOMPARE(form->findComponentAs<TdbMemo>("mmNote")->toPlainText(), QStringLiteral("Москва"));
    auto *picker = form->findComponentAs<TdbDateTimePicker>("dtDate");
    QVERIFY(picker->checked());
    QCOMPARE(picker->dbGetDate(), QStringLiteral("2014-03-07 00:00:00.000"));
    auto *photo = form->findComponentAs<TdbImageDataBase>("imgPhoto");
    QCOMPARE(photo->dbFileName, QStringLiteral("face.png"));
    QCOMPARE(photo->image().size(), QSize(5, 4));
    QCOMPARE(photo->encodedBytes(), png);
    auto *doc = form->findComponentAs<TdbFileToDatabase>("fileDoc");
    QCOMPARE(doc->dbFileName, QStringLiteral("C:\\Docs\\plan.pdf"));
    QCOMPARE(doc->text(), QStringLiteral("plan.pdf"));
    QCOMPARE(doc->dbID, 9);
    QCOMPARE(form->findComponentAs<TdbButton>("btnSave")->dbGeneralTableId, 9);
    QCOMPARE(form->findComponentAs<TdbButton>("btnSql")->dbGeneralTableId, 9);
    QCOMPARE(form->findComponentAs<TdbButton>("btnNewItem")->dbParentTable,
             QStringLiteral("Orders"));
    QCOMPARE(form->findComponentAs<TdbButton>("btnNewItem")->dbParentTableId, 9);
}

void tst_LoadRecord::replyIsTheSavedTable()
{
    TestApplication app;
    app.dir.write("tables.ini", kTables);
    app.dir.write("forms.xml", kForms);
    QVERIFY(app.start());
    app.project->connection().execute(
        "INSERT INTO Orders (id, date, amount) VALUES (2, '2020-01-01', 1)");
    FormBase *form = app.project->findForm("frmOrder");
    whenModalShown<QDialog>([form](QDialog *) {
        form->findComponentAs<TdbEdit>("edAmount")->setDbText("7,25");
        form->findComponentAs<TdbButton>("btnSave")->click();
    });
    auto *open = app.main->findComponentAs<TdbButton>("btnOpen");
    QCOMPARE(app.main->actions().FillForm(2, open), QStringLiteral("Orders"));
    // An update stores a number typed with a decimal comma as the number, as an insert does.
    auto row = app.project->connection().query("SELECT typeof(amount), amount FROM Orders "
                                               "WHERE id=2");
    QCOMPARE(row->asText(0), QStringLiteral("real"));
    QCOMPARE(row->asText(1), QStringLiteral("7.25"));
}

void tst_LoadRecord::missingRecordIsReportedAndNotShown()
{
    TestApplication app;
    app.dir.write("tables.ini", kTables);
    app.dir.write("forms.xml", kForms);
    QVERIFY(app.start());
    // The form last edited record 2; record 404 was deleted by someone else meanwhile.
    app.project->connection().execute(
        "INSERT INTO Orders (id, date, amount) VALUES (2, '2020-01-01', 1)");
    FormBase *form = app.project->findForm("frmOrder");
    form->findComponentAs<TdbButton>("btnSave")->dbGeneralTableId = 2;
    form->findComponentAs<TdbEdit>("edAmount")->setDbText("old");
    bool shown = false;
    whenModalShown<QDialog>([&shown](QDialog *d) {
        shown = true;
        d->reject();
    });
    QCOMPARE(app.main->actions().FillForm(404, app.main->findComponentAs<TdbButton>("btnOpen")),
             QString());
    QTest::qWait(30);
    QVERIFY(!shown);
    QCOMPARE(app.dialogs.shown.size(), 1);
    QCOMPARE(app.dialogs.shown[0].text, QStringLiteral("The record no longer exists."));
    QCOMPARE(app.dialogs.shown[0].caption, QStringLiteral("Error"));
    QCOMPARE(app.dialogs.shown[0].icon, DialogService::Icon::Information);
}

void tst_LoadRecord::recordBeyond32BitsIsSavedUnderItsId()
{
    TestApplication app;
    app.dir.write("tables.ini", kTables);
    app.dir.write("forms.xml", kForms);
    QVERIFY(app.start());
    // 5000000000 cut to 32 bits is 705032704, a record of its own.
    SqlConnection &db = app.project->connection();
    db.execute("INSERT INTO Orders (id, date, amount) VALUES (705032704, '2020-01-01', 1), "
               "(5000000000, '2020-01-02', 2)");
    FormBase *form = app.project->findForm("frmOrder");
    whenModalShown<QDialog>([form](QDialog *) {
        form->findComponentAs<TdbEdit>("edAmount")->setDbText("7");
        form->findComponentAs<TdbButton>("btnSave")->click();
    });
    auto *open = app.main->findComponentAs<TdbButton>("btnOpen");
    QCOMPARE(app.main->actions().FillForm(5000000000, open), QStringLiteral("Orders"));
    QCOMPARE(form->findComponentAs<TdbButton>("btnSave")->dbGeneralTableId, qint64(5000000000));
    auto rows = db.query("SELECT id, amount FROM Orders ORDER BY id");
    QCOMPARE(rows->asInteger(0), qint64(705032704));
    QCOMPARE(rows->asText(1), QStringLiteral("1.0"));
    rows->next();
    QCOMPARE(rows->asInteger(0), qint64(5000000000));
    QCOMPARE(rows->asText(1), QStringLiteral("7.0"));
    rows->next();
    QVERIFY(rows->eof());
}

QTEST_MAIN(tst_LoadRecord)
#include "tst_loadrecord.moc"
