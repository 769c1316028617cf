#include "actions/ActionDispatcher.h"
#include "actions/SaveStatement.h"
#include "controls/GridFill.h"
#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbEditCount.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbImageDataBase.h"
#include "controls/TdbMemo.h"
#include "controls/TdbMonthCalendar.h"
#include "controls/TdbStringGridEx.h"
#include "platform/EngineError.h"
#include "platform/SqliteDialect.h"

#include "TestApplication.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

namespace {

const QByteArray kTables =
    "[Customers]\n-name=TEXT\n[Goods]\nisdictionary=1\n-title=TEXT\n"
    "[Orders]\n_Base=TEXT\n_Number=TEXT\n_Paid=BOOLEAN\n^id_Customers=Customers\n"
    ">id_Goods=INTEGER\n>id_Goods2=INTEGER\n_Total=REAL\n_Note=TEXT\n_Day=DATE\n_At=TIME\n"
    "_Stamp=DATETIME\n_Photo=IMAGE\n_Scan=FILE\n_Link=FILE\n"
    "*record_count=INTEGER\n";

// One edit form of Orders with a control of every kind and a save button listing them.
const QByteArray kForms =
    "<main><frmMain/><frmOrder>"
    "<TdbEdit Name=\"edBase\" dbTable=\"Orders\" dbField=\"Base\"/>"
    "<TdbEdit Name=\"edNumber\" dbTable=\"Orders\" dbField=\"Number\"/>"
    "<TdbEdit Name=\"edTotal\" dbTable=\"Orders\" dbField=\"Total\"/>"
    "<TdbMemo Name=\"mmNote\" dbTable=\"Orders\" dbField=\"Note\"/>"
    "<TdbCheckBox Name=\"cbPaid\" dbTable=\"Orders\" dbField=\"Paid\" AllowGrayed=\"True\"/>"
    "<TdbComboBox Name=\"cbCustomer\" dbForeignKey=\"Orders.id_Customers\" dbField=\"name\"/>"
    "<TdbComboBox Name=\"cbGoods\" dbForeignKey=\"Orders.id_Goods2\" dbField=\"title\"/>"
    "<TdbStringGrid Name=\"gridGoods\" dbGeneralTable=\"Goods\"/>"
    "<TdbEditCount Name=\"edCount\" dbTable=\"Orders\" dbBeginValue=\"100\" ReadOnly=\"True\"/>"
    "<TdbEditCount Name=\"edTyped\" dbTable=\"Orders\"/>"
    "<TdbDateTimePicker Name=\"dtDay\" dbTable=\"Orders\" dbField=\"Day\"/>"
    "<TdbDateTimePicker Name=\"dtAt\" Kind=\"dtkTime\" dbTable=\"Orders\" dbField=\"At\" "
    "dbCalendarControl=\"calDay\"/>"
    "<TdbDateTimePicker Name=\"dtStamp\" dbTable=\"Orders\" dbField=\"Stamp\"/>"
    "<TdbMonthCalendar Name=\"calDay\" dbTable=\"Orders\" dbField=\"Day\"/>"
    "<TdbImageDataBase Name=\"imgPhoto\" dbTable=\"Orders\" dbField=\"Photo\"/>"
    "<TdbFileToDatabase Name=\"fileScan\" dbTable=\"Orders\" dbField=\"Scan\"/>"
    "<TdbFileToDatabase Name=\"fileLink\" dbTable=\"Orders\" dbField=\"Link\" "
    "dbType=\"tflLinkFile\"/>"
    "<TdbButton Name=\"btnSave\" dbActionType=\"adbSaveRecord\" dbGeneralTable=\"Orders\"/>"
    "</frmOrder></main>";

QByteArray pngBytes()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct OrderForm
{
    TestApplication app;
    FormBase *form = nullptr;
    TdbButton *save = nullptr;

    OrderForm()
    {
        app.dir.write("tables.ini", kTables);
        app.dir.write("forms.xml", kForms);
        app.start();
        form = app.project->findForm("frmOrder");
        save = form->findComponentAs<TdbButton>("btnSave");
        app.project->connection().execute("INSERT INTO Customers (id, name) VALUES (7, 'Smith')");
    }
    template <typename T> T *get(const char *name) { return form->findComponentAs<T>(name); }

    // Sets one control as a user would, from a short description.
    void apply(const QString &control, const QString &value)
    {
        QObject *c = form->findComponent(control);
        if (auto *edit = qobject_cast<TdbEdit *>(c)) {
            edit->setDbText(value);
        } else if (auto *memo = qobject_cast<TdbMemo *>(c)) {
            memo->setPlainText(value);
        } else if (auto *counter = qobject_cast<TdbEditCount *>(c)) {
            counter->setText(value);
        } else if (auto *box = qobject_cast<TdbCheckBox *>(c)) {
            box->setState(value == u"checked"  ? cbChecked
                          : value == u"grayed" ? cbGrayed
                                               : cbUnchecked);
        } else if (auto *combo = qobject_cast<TdbComboBox *>(c)) {
            combo->Clear();
            combo->AddRecord(7, "Smith");
            combo->setDbItemID(value.isEmpty() ? -1 : value.toInt());
            if (value.isEmpty())
                combo->setCurrentIndex(-1);
        } else if (auto *grid = qobject_cast<TdbStringGridEx *>(c)) {
            GridFill filling(*grid);
            filling.appendRow(QStringList{"Tea"}, "3");
            filling.end();
            if (value.isEmpty())
                grid->dbListId = QStringList{"x"};
        } else if (auto *picker = qobject_cast<TdbDateTimePicker *>(c)) {
            picker->setChecked(!value.isEmpty());
            if (!value.isEmpty())
                picker->setDbStringDateTime(value);
        } else if (auto *calendar = qobject_cast<TdbMonthCalendar *>(c)) {
            calendar->setDbStringDateTime(value);
        } else if (auto *image = qobject_cast<TdbImageDataBase *>(c)) {
            image->dbImageIsChanged = value != u"unchanged";
            if (value == u"png") {
                QByteArray bytes = pngBytes();
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::ReadOnly);
                image->LoadPictureFromStream(buffer, "photo.png");
                image->dbFileName = "photo.png";
            } else if (value != u"unchanged") {
                image->Clear();
            }
        } else if (auto *file = qobject_cast<TdbFileToDatabase *>(c)) {
            file->dbFileIsChanged = true;
            file->dbFileName = value.isEmpty() ? QString() : app.dir.path(value);
        }
    }
};

QString filled(const QString &pattern, const QString &path)
{
    return pattern.contains(QStringLiteral("%1")) ? pattern.arg(path) : pattern;
}

} // namespace

class tst_SaveRecord : public QObject
{
    Q_OBJECT

private slots:
    void workedExample();
    void pieces_data();
    void pieces();
    void nothingToInsert();
    void insertWritesRowsAndClosesForm();
    void parentLinkIsWritten();
    void updateWithNoPiecesRunsNothing();
    void typedTextNeverBecomesSql();
    void failedStatementKeepsThePicture();
    void missingStoredFile();
    void typedReal_data();
    void typedReal();
};

void tst_SaveRecord::workedExample()
{
    OrderForm f;
    f.apply("edNumber", "A-17");
    f.apply("cbPaid", "checked");
    f.apply("cbCustomer", "7");
    f.save->dbListControls = "edNumber,cbPaid,cbCustomer";
    f.save->dbGeneralTableId = -1;
    QCOMPARE(
        f.app.main->actions().PrepareSave(f.save, *f.form).sql,
        QStringLiteral("INSERT INTO [Orders] ([Number],[Paid],id_Customers) VALUES ('A-17',1,7);"));
    f.save->dbGeneralTableId = 42;
    QCOMPARE(f.app.main->actions().PrepareSave(f.save, *f.form).sql,
             QStringLiteral(
                 "UPDATE [Orders] SET [Number]='A-17',[Paid]=1,id_Customers=7 WHERE id = 42"));
}

void tst_SaveRecord::pieces_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("insertColumns"); // empty: the control adds nothing
    QTest::addColumn<QString>("insertValues");
    QTest::addColumn<QString>("update");

    QTest::newRow("empty edit") << "edNumber"
                                << ""
                                << ""
                                << ""
                                << "[Number]=NULL";
    QTest::newRow("edit") << "edNumber"
                          << "O'Hara"
                          << "[Number]"
                          << "'O''Hara'"
                          << "[Number]='O''Hara'";
    QTest::newRow("REAL with a comma") << "edTotal"
                                       << "12,5"
                                       << "[Total]"
                                       << "12.5"
                                       << "[Total]=12.5";
    QTest::newRow("REAL that is no number") << "edTotal"
                                            << "abc"
                                            << "[Total]"
                                            << "'abc'"
                                            << "[Total]='abc'";
    QTest::newRow("Cyrillic text stored upper-case") << "edNumber"
                                                     << "Иван"
                                                     << "[Number]"
                                                     << "'ИВАН'"
                                                     << "[Number]='ИВАН'";
    QTest::newRow("empty memo") << "mmNote"
                                << ""
                                << ""
                                << ""
                                << "[Note]=NULL";
    QTest::newRow("memo") << "mmNote"
                          << "two\nlines"
                          << "[Note]"
                          << "'two\nlines'"
                          << "[Note]='two\nlines'";
    QTest::newRow("checked") << "cbPaid"
                             << "checked"
                             << "[Paid]"
                             << "1"
                             << "[Paid]=1";
    QTest::newRow("unchecked") << "cbPaid"
                               << "unchecked"
                               << "[Paid]"
                               << "0"
                               << "[Paid]=0";
    QTest::newRow("grayed") << "cbPaid"
                            << "grayed"
                            << "[Paid]"
                            << "NULL"
                            << "[Paid]=NULL";
    QTest::newRow("combo with selection") << "cbGoods"
                                          << "7"
                                          << "id_Goods2"
                                          << "7"
                                          << "id_Goods2=7";
    QTest::newRow("combo without selection") << "cbGoods"
                                             << ""
                                             << ""
                                             << ""
                                             << "id_Goods2=NULL";
    QTest::newRow("grid as link picker") << "gridGoods"
                                         << "3"
                                         << "id_Goods"
                                         << "3"
                                         << "id_Goods=3";
    QTest::newRow("grid row without id") << "gridGoods"
                                         << ""
                                         << ""
                                         << ""
                                         << "id_Goods=NULL";
    QTest::newRow("editable counter") << "edTyped"
                                      << "15"
                                      << "record_count"
                                      << "15"
                                      << "record_count=15";
    QTest::newRow("editable counter, text") << "edTyped"
                                            << "1);DROP"
                                            << "record_count"
                                            << "'1);DROP'"
                                            << "record_count='1);DROP'";
    QTest::newRow("empty editable counter is no number") << "edTyped"
                                                         << ""
                                                         << "record_count"
                                                         << "NULL"
                                                         << "record_count=NULL";
    // Only an insert takes a fresh number; an update writes the number shown.
    QTest::newRow("read-only counter takes the next number") << "edCount"
                                                             << "5"
                                                             << "record_count"
                                                             << "100"
                                                             << "record_count=5";
    QTest::newRow("unchecked picker") << "dtDay"
                                      << ""
                                      << "[Day]"
                                      << "NULL"
                                      << "[Day]=NULL";
    QTest::newRow("DATE picker keeps the day") << "dtDay"
                                               << "2014-03-07 08:05:00.000"
                                               << "[Day]"
                                               << "\"2014-03-07 00:00:00.000\""
                                               << "[Day]=\"2014-03-07 00:00:00.000\"";
    QTest::newRow("TIME picker takes the calendar's day, then only the time")
        << "dtAt"
        << "2020-01-01 08:05:00.000"
        << "[At]"
        << "\"1899-12-30 08:05:00.000\""
        << "[At]=\"1899-12-30 08:05:00.000\"";
    QTest::newRow("DATETIME picker") << "dtStamp"
                                     << "2014-03-07 08:05:09.000"
                                     << "[Stamp]"
                                     << "\"2014-03-07 08:05:09.000\""
                                     << "[Stamp]=\"2014-03-07 08:05:09.000\"";
    QTest::newRow("calendar") << "calDay"
                              << "2014-03-07 10:00:00.000"
                              << "[Day]"
                              << "\"2014-03-07 00:00:00.000\""
                              << "[Day]=\"2014-03-07 00:00:00.000\"";
    QTest::newRow("picture") << "imgPhoto"
                             << "png"
                             << "[Photo],[Photo_filename]"
                             << ":Photo,'photo.png'"
                             << "[Photo]=:Photo,[Photo_filename]='photo.png'";
    QTest::newRow("picture removed") << "imgPhoto"
                                     << "none"
                                     << ""
                                     << ""
                                     << "[Photo]=NULL,[Photo_filename]=NULL";
    QTest::newRow("picture unchanged") << "imgPhoto"
                                       << "unchanged"
                                       << ""
                                       << ""
                                       << "";
    QTest::newRow("stored file") << "fileScan"
                                 << "scan.pdf"
                                 << "[Scan],[Scan_filename]"
                                 << ":Scan,'%1'"
                                 << "[Scan]=:Scan,[Scan_filename]='%1'";
    QTest::newRow("stored file removed") << "fileScan"
                                         << ""
                                         << ""
                                         << ""
                                         << "[Scan]=NULL,[Scan_filename]=NULL";
    QTest::newRow("linked file") << "fileLink"
                                 << "scan.pdf"
                                 << "[Link_filename]"
                                 << "'%1'"
                                 << "[Link_filename]='%1'";
    QTest::newRow("linked file removed") << "fileLink"
                                         << ""
                                         << ""
                                         << ""
                                         << "[Link_filename]=NULL";
}

void tst_SaveRecord::pieces()
{
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, insertColumns);
    QFETCH(QString, insertValues);
    QFETCH(QString, update);
    OrderForm f;
    f.app.dir.write("scan.pdf", "%PDF-1.4 scan");
    const QString path = f.app.dir.path("scan.pdf");
    // The calendar the time picker takes its day from.
    f.apply("calDay", "2031-05-06 00:00:00.000");
    // A number record 99 already took, so a read-only counter starting at 100 gets 100.
    f.app.project->connection().execute(
        "INSERT INTO Orders (id_Customers, record_count) VALUES (7, 99)");
    f.save->dbListControls = QStringLiteral("edBase,") + control;

    f.apply("edBase", "N");
    f.apply(control, value);
    f.save->dbGeneralTableId = -1;
    const SaveStatement insert = f.app.main->actions().PrepareSave(f.save, *f.form);
    const QString columns =
        QStringLiteral("[Base]") + (insertColumns.isEmpty() ? "" : ",") + insertColumns;
    const QString values =
        QStringLiteral("'N'") + (insertValues.isEmpty() ? "" : ",") + filled(insertValues, path);
    QCOMPARE(insert.sql,
             QStringLiteral("INSERT INTO [Orders] (%1) VALUES (%2);").arg(columns, values));

    f.apply("edBase", "N");
    f.apply(control, value);
    f.save->dbGeneralTableId = 5;
    const SaveStatement upd = f.app.main->actions().PrepareSave(f.save, *f.form);
    QCOMPARE(upd.sql, QStringLiteral("UPDATE [Orders] SET [Base]='N'%1 WHERE id = 5")
                          .arg(update.isEmpty() ? QString() : u',' + filled(update, path)));
    // Whatever the pieces, the statements run: they are valid SQL with their parameters.
    try {
        f.app.project->connection().execute("INSERT INTO Orders (id, id_Customers) VALUES (5, 7)");
        f.app.project->connection().execute(upd.sql, upd.blobs);
    } catch (const EngineError &e) {
        QFAIL(qPrintable(e.message()));
    }
}

void tst_SaveRecord::nothingToInsert()
{
    OrderForm f;
    f.save->dbListControls = "edNumber,mmNote,cbCustomer,imgPhoto,fileScan,nosuch,";
    f.save->dbGeneralTableId = -1;
    f.save->dbParentTable = "Customers";
    f.save->dbParentTableId = 7;
    f.apply("cbCustomer", "");
    f.form->widget()->show();
    f.app.main->OnButtonClick(f.save);
    QCOMPARE(f.app.dialogs.shown.size(), 1);
    QCOMPARE(f.app.dialogs.shown[0].text, QStringLiteral("No data to add."));
    QCOMPARE(f.app.dialogs.shown[0].caption, QStringLiteral("Error"));
    QVERIFY(f.form->widget()->isVisible());
    QCOMPARE(f.app.project->connection().query("SELECT count(*) FROM Orders")->asInteger(0), 0);
    f.form->widget()->hide();
}

void tst_SaveRecord::insertWritesRowsAndClosesForm()
{
    OrderForm f;
    f.app.dir.write("scan.pdf", "%PDF bytes");
    f.save->dbListControls = "edNumber,cbCustomer,imgPhoto,fileScan";
    f.save->dbGeneralTableId = -1;
    f.apply("edNumber", "A-1");
    f.apply("cbCustomer", "7");
    f.apply("imgPhoto", "png");
    f.apply("fileScan", "scan.pdf");
    f.form->widget()->show();
    f.app.main->OnButtonClick(f.save);
    QVERIFY(f.app.dialogs.shown.isEmpty());
    auto row = f.app.project->connection().query(
        "SELECT Number, id_Customers, Photo, Photo_filename, Scan, Scan_filename FROM Orders");
    QCOMPARE(row->asText(0), QStringLiteral("A-1"));
    QCOMPARE(row->asInteger(1), 7);
    QCOMPARE(row->asBlob(2), pngBytes());
    QCOMPARE(row->asText(3), QStringLiteral("photo.png"));
    QCOMPARE(row->asBlob(4), QByteArray("%PDF bytes"));
    QCOMPARE(f.form->Hint, QStringLiteral("Orders"));
    QVERIFY(!f.form->widget()->isVisible());
    // The picture left the control once it was in the database.
    QVERIFY(!f.get<TdbImageDataBase>("imgPhoto")->hasPicture());
}

void tst_SaveRecord::parentLinkIsWritten()
{
    OrderForm f;
    f.save->dbListControls = "edNumber";
    f.save->dbGeneralTableId = -1;
    f.save->dbParentTable = "Customers";
    f.save->dbParentTableId = 7;
    f.apply("edNumber", "child");
    QCOMPARE(f.app.main->actions().PrepareSave(f.save, *f.form).sql,
             QStringLiteral("INSERT INTO [Orders] ([Number],id_Customers) VALUES ('child',7);"));
    f.app.main->OnButtonClick(f.save);
    QCOMPARE(f.app.project->connection().query("SELECT id_Customers FROM Orders")->asInteger(0), 7);
    // A closing insert forgets the parent.
    QCOMPARE(f.save->dbParentTableId, -1);
    QVERIFY(f.save->dbParentTable.isEmpty());
}

void tst_SaveRecord::updateWithNoPiecesRunsNothing()
{
    OrderForm f;
    f.save->dbListControls = "imgPhoto,nosuch";
    f.save->dbGeneralTableId = 3;
    f.apply("imgPhoto", "unchanged");
    QVERIFY(f.app.main->actions().PrepareSave(f.save, *f.form).sql.isEmpty());
    f.form->widget()->show();
    f.form->Hint = "before";
    f.app.main->OnButtonClick(f.save);
    QVERIFY(f.app.dialogs.shown.isEmpty());
    QVERIFY(!f.form->widget()->isVisible());
}

void tst_SaveRecord::typedTextNeverBecomesSql()
{
    OrderForm f;
    f.save->dbListControls = "edNumber,edTotal,cbCustomer";
    f.save->dbGeneralTableId = -1;
    f.apply("edNumber", "x'); DELETE FROM Customers; --");
    f.apply("edTotal", "1); DELETE FROM Customers; --");
    f.apply("cbCustomer", "7");
    f.app.main->OnButtonClick(f.save);
    QVERIFY(f.app.dialogs.errors().isEmpty());
    QCOMPARE(f.app.project->connection().query("SELECT count(*) FROM Customers")->asInteger(0), 1);
    auto row = f.app.project->connection().query("SELECT Number, Total FROM Orders");
    QCOMPARE(row->asText(0), QStringLiteral("x'); DELETE FROM Customers; --"));
    QCOMPARE(row->asText(1), QStringLiteral("1); DELETE FROM Customers; --"));
}

void tst_SaveRecord::failedStatementKeepsThePicture()
{
    OrderForm f;
    // No customer: the NOT NULL link column refuses the row.
    f.save->dbListControls = "edNumber,imgPhoto";
    f.save->dbGeneralTableId = -1;
    f.apply("edNumber", "A");
    f.apply("imgPhoto", "png");
    f.form->widget()->show();
    f.app.main->OnButtonClick(f.save);
    QCOMPARE(f.app.dialogs.errors(),
             QStringList{
                 QStringLiteral("The field id_Customers of the table Orders must be filled in.")});
    QVERIFY(f.get<TdbImageDataBase>("imgPhoto")->hasPicture());
    QVERIFY(f.form->widget()->isVisible());
    QCOMPARE(f.get<TdbEdit>("edNumber")->dbText(), QStringLiteral("A"));
    f.form->widget()->hide();
}

void tst_SaveRecord::missingStoredFile()
{
    OrderForm f;
    f.save->dbListControls = "cbCustomer,fileScan";
    f.save->dbGeneralTableId = -1;
    f.apply("cbCustomer", "7");
    f.apply("fileScan", "gone.pdf");
    f.form->widget()->show();
    f.app.main->OnButtonClick(f.save);
    QCOMPARE(f.app.dialogs.errors().size(), 1);
    QVERIFY(f.app.dialogs.errors().first().contains("gone.pdf"));
    QVERIFY(f.form->widget()->isVisible());
    QCOMPARE(f.app.project->connection().query("SELECT count(*) FROM Orders")->asInteger(0), 0);
    f.form->widget()->hide();
}

void tst_SaveRecord::typedReal_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written"); // the piece of an update
    QTest::newRow("decimal comma") << "91,5"
                                   << "[Total]=91.5";
    QTest::newRow("point") << "91.5"
                           << "[Total]=91.5";
    QTest::newRow("blanks around") << " 12 "
                                   << "[Total]=12";
    QTest::newRow("negative, comma first") << "-,5"
                                           << "[Total]=-.5";
    QTest::newRow("exponent") << "1e3"
                              << "[Total]=1e3";
    QTest::newRow("two commas is no number") << "1,2,3"
                                             << "[Total]='1,2,3'";
    QTest::newRow("thousands and decimals is no number") << "1.234,5"
                                                         << "[Total]='1.234,5'";
    QTest::newRow("text") << "about 5"
                          << "[Total]='about 5'";
    QTest::newRow("SQL stays text") << "1);DROP TABLE Orders;--"
                                    << "[Total]='1);DROP TABLE Orders;--'";
}

void tst_SaveRecord::typedReal()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    // The statement is a function of the values and the schema alone.
    ControlValue total;
    total.kind = ControlValue::Kind::Edit;
    total.table = "Orders";
    total.field = "Total";
    total.text = typed;
    OrderForm f; // for its schema, where Orders.Total is REAL
    const SaveStatement update = BuildSaveStatement(
        {"Orders", 5, {}, -1}, {total}, f.app.project->schema(), QLocale::c(), SqliteDialect());
    QCOMPARE(update.sql, "UPDATE [Orders] SET " + written + " WHERE id = 5");
}

QTEST_MAIN(tst_SaveRecord)
#include "tst_saverecord.moc"
