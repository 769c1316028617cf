#include "app/TfrmVantrelImageViewer.h"
#include "controls/TdbButton.h"
#include "controls/TdbEdit.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbImageDataBase.h"
#include "controls/TdbStringGridEx.h"

#include "FormDriver.h"
#include "TestApplication.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

namespace {

const QByteArray kTables = "[Customers]\n-name=TEXT\n_photo=IMAGE\n_contract=FILE\n"
                           "_plan=FILE\n_archive=FILE\n";

const QByteArray kForms =
    "<main><frmMain>"
    "<TdbStringGrid Name=\"grid\" dbGeneralTable=\"Customers\" dbListFields=\"Customers.name\" "
    "dbListFieldsNames=\"Name\" dbAutoExecute=\"True\"/>"
    "<TdbButton Name=\"btnNew\" dbActionType=\"adbNewRecord\" dbFormName=\"frmCustomer\" "
    "dbGeneralTable=\"Customers\"/>"
    "<TdbButton Name=\"btnOpen\" dbActionType=\"adbShowRecord\" dbFormName=\"frmCustomer\" "
    "dbResultControl=\"grid\"/>"
    "</frmMain><frmCustomer>"
    "<TdbEdit Name=\"edName\" dbTable=\"Customers\" dbField=\"name\"/>"
    "<TdbImageDataBase Name=\"imgPhoto\" dbTable=\"Customers\" dbField=\"photo\" Width=\"100\" "
    "Height=\"80\"/>"
    "<TdbFileToDatabase Name=\"fileContract\" dbTable=\"Customers\" dbField=\"contract\"/>"
    "<TdbFileToDatabase Name=\"filePlan\" dbTable=\"Customers\" dbField=\"plan\" "
    "dbType=\"tflLinkFile\"/>"
    "<TdbFileToDatabase Name=\"fileArchive\" dbTable=\"Customers\" dbField=\"archive\" "
    "dbType=\"tflLinkFolder\"/>"
    "<TdbButton Name=\"btnSave\" dbActionType=\"adbSaveRecord\" dbGeneralTable=\"Customers\" "
    "dbListControls=\"edName,imgPhoto,fileContract,filePlan,fileArchive\"/>"
    "<TdbButton Name=\"btnClose\" dbActionType=\"adbCloseForm\"/>"
    "</frmCustomer></main>";

QByteArray encoded(const char *format, QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

struct Office
{
    TestApplication app;
    Office()
    {
        app.dir.write("tables.ini", kTables);
        app.dir.write("forms.xml", kForms);
        app.start();
    }
    FormBase *customer() { return app.project->findForm("frmCustomer"); }
    template <typename T> T *on(const char *name) { return customer()->findComponentAs<T>(name); }
    QByteArray blob(const char *column, const char *where = "1=1")
    {
        return app.project->connection()
            .query(QStringLiteral("SELECT %1 FROM Customers WHERE %2").arg(column, where))
            ->asBlob(0);
    }
    // A new customer whose form the story fills, then saves.
    void newCustomer(const std::function<void()> &fill)
    {
        whenFormShown("frmCustomer", [&](QWidget *) {
            on<TdbEdit>("edName")->setDbText("Adams");
            fill();
            on<TdbButton>("btnSave")->click();
        });
        app.main->findComponentAs<TdbButton>("btnNew")->click();
    }
    void reopen(const std::function<void()> &look)
    {
        auto *grid = app.main->findComponentAs<TdbStringGridEx>("grid");
        grid->setRow(1);
        whenFormShown("frmCustomer", [&](QWidget *w) {
            look();
            w->close();
        });
        app.main->findComponentAs<TdbButton>("btnOpen")->click();
    }
};

} // namespace

class tst_FieldStories : public QObject
{
    Q_OBJECT

private slots:
    void picturesComeBackByteForByte_data();
    void picturesComeBackByteForByte();
    void removedAndUnchangedPictures();
    void filesInTheirThreeModes();
};

void tst_FieldStories::picturesComeBackByteForByte_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("png") << "photo.png" << encoded("PNG", {64, 48}, Qt::darkCyan);
    QTest::newRow("jpeg") << "photo.jpg" << encoded("JPEG", {640, 480}, QColor(200, 120, 40));
}

void tst_FieldStories::picturesComeBackByteForByte()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    Office o;
    o.app.dir.write(file, bytes);
    // The user picks the picture through the toolbar's Open button.
    o.app.dialogs.fileAnswers = {o.app.dir.path(file)};
    o.newCustomer([&] { o.on<TdbImageDataBase>("imgPhoto")->ToolButtonOpenClick(); });
    QVERIFY2(o.app.dialogs.errors().isEmpty(), qPrintable(o.app.dialogs.errors().value(0)));
    QCOMPARE(o.blob("photo"), bytes);
    QCOMPARE(o.blob("photo_filename"), o.app.dir.path(file).toUtf8());

    // Reopened, the picture shows; a click opens the viewer at the picture's size; saved to
    // a file it is the very same bytes.
    o.app.viewer->screenSize = QSize(1920, 1080);
    o.app.dialogs.fileAnswers = {o.app.dir.path("out-" + file)};
    o.reopen([&] {
        auto *photo = o.on<TdbImageDataBase>("imgPhoto");
        QVERIFY(photo->hasPicture());
        QCOMPARE(photo->encodedBytes(), bytes);
        photo->ImageClick();
        photo->ToolButtonSaveClick();
    });
    QVERIFY(o.app.viewer->isVisible());
    QCOMPARE(o.app.viewer->imgView->size(), QImage::fromData(bytes).size());
    QCOMPARE(o.app.dir.read("out-" + file), bytes);
    o.app.viewer->close();
}

void tst_FieldStories::removedAndUnchangedPictures()
{
    Office o;
    const QByteArray png = encoded("PNG", {8, 8}, Qt::red);
    o.app.dir.write("p.png", png);
    o.app.dialogs.fileAnswers = {o.app.dir.path("p.png")};
    o.newCustomer([&] { o.on<TdbImageDataBase>("imgPhoto")->ToolButtonOpenClick(); });

    // A picture the decoder rejects: the error is shown, the record still opens, and an
    // update that does not touch the picture leaves its column as it was.
    o.app.project->connection().execute("UPDATE Customers SET photo = X'00'");
    o.reopen([&] {
        QVERIFY(o.on<TdbImageDataBase>("imgPhoto")->dbFileName.isEmpty());
        o.on<TdbEdit>("edName")->setDbText("Adams 2");
        o.on<TdbButton>("btnSave")->click();
    });
    QCOMPARE(o.app.dialogs.errors().size(), 1);
    QCOMPARE(o.blob("photo"), QByteArray(1, '\0'));
    QCOMPARE(o.blob("name"), QByteArray("Adams 2"));

    o.app.project->connection().execute("UPDATE Customers SET photo = :p", {{"p", png}});
    o.app.dialogs.answers = {DialogService::Answer::Yes};
    o.reopen([&] {
        o.on<TdbImageDataBase>("imgPhoto")->ToolButtonDeleteClick();
        o.on<TdbButton>("btnSave")->click();
    });
    auto row = o.app.project->connection().query(
        "SELECT photo IS NULL, photo_filename IS NULL FROM Customers");
    QCOMPARE(row->asInteger(0), 1);
    QCOMPARE(row->asInteger(1), 1);
}

void tst_FieldStories::filesInTheirThreeModes()
{
    Office o;
    o.app.dir.write("contract.pdf", "%PDF-1.7 contract");
    o.app.dir.write("plan.odt", "plan");
    QDir(o.app.dir.folder()).mkdir("archive");
    o.app.dialogs.fileAnswers = {o.app.dir.path("contract.pdf"), o.app.dir.path("plan.odt"),
                                 o.app.dir.path("archive")};
    o.newCustomer([&] {
        o.on<TdbFileToDatabase>("fileContract")->LeftButtonClick();
        o.on<TdbFileToDatabase>("filePlan")->LeftButtonClick();
        o.on<TdbFileToDatabase>("fileArchive")->LeftButtonClick();
    });
    QVERIFY2(o.app.dialogs.errors().isEmpty(), qPrintable(o.app.dialogs.errors().value(0)));
    // Stored: bytes and name; linked: only the name, never bytes.
    QCOMPARE(o.blob("contract"), QByteArray("%PDF-1.7 contract"));
    QCOMPARE(o.blob("contract_filename"), o.app.dir.path("contract.pdf").toUtf8());
    QVERIFY(o.app.project->connection()
                .query("SELECT plan IS NULL AND archive IS NULL FROM Customers")
                ->asInteger(0));
    QCOMPARE(o.blob("plan_filename"), o.app.dir.path("plan.odt").toUtf8());
    QCOMPARE(o.blob("archive_filename"), o.app.dir.path("archive").toUtf8());

    o.reopen([&] {
        auto *contract = o.on<TdbFileToDatabase>("fileContract");
        QCOMPARE(contract->dbFileName, o.app.dir.path("contract.pdf"));
        QVERIFY(contract->rightButton()->isEnabled());
        QCOMPARE(o.on<TdbFileToDatabase>("fileArchive")->text(), o.app.dir.path("archive"));
        // Opening the stored file writes a copy in the temporary folder and opens that.
        contract->mniRunFileClick();
    });
    QCOMPARE(o.app.shell.opened.size(), 1);
    QFile copy(o.app.shell.opened.first());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("%PDF-1.7 contract"));
    copy.remove();
}

QTEST_MAIN(tst_FieldStories)
#include "tst_fieldstories.moc"
