#include "platform/RegularFile.h"
#include "platform/SqliteConnection.h"
#include "project/DatabaseCreation.h"
#include "project/PictureArchive.h"

#include "TestApplication.h"
#include "app/TfrmMainVantrel.h"
#include "app/TfrmVantrelAbout.h"
#include "app/TfrmVantrelImageViewer.h"
#include "controls/TdbImage.h"
#include "controls/TdbStringGridEx.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kTables = "[Cities]\r\nisdictionary=1\r\n-name=TEXT\r\n"
                           "[Customers]\r\n-name=TEXT\r\n>id_Cities=INTEGER\r\n_photo=IMAGE\r\n"
                           "[Orders]\r\n^id_Customers=Customers\r\n-date=DATE\r\n%total=a*b\r\n";
const QByteArray kForms = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<main><frmMain Caption=\"Trade office\" Width=\"800\"/>"
                          "<frmCustomer Caption=\"Customer\"/></main>\n";

QStringList masterStatements(const QString &path)
{
    SqliteConnection db;
    db.open(path);
    QStringList sql;
    for (auto r = db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' "
                                          "ORDER BY rowid"));
         !r->eof(); r->next())
        sql.append(r->asText(0) + QStringLiteral("; "));
    return sql;
}

struct CityFileNames
{
    const char *tables;
    const char *database;
    const char *forms;
};

// A project whose database holds two cities before the start, listed by an automatic grid of
// the main window beside a picture; its files get the names given (a project copied from
// Windows has spellings of its own).
void writeCityProject(const TempProject &dir, const CityFileNames &names)
{
    dir.write(names.tables, "[Cities]\r\n-name=TEXT\r\n");
    dir.write(names.database, QByteArray());
    {
        SqliteConnection db;
        db.open(dir.path(names.database));
        for (const QString &statement : BuildCreateTableStatements(dir.path(names.tables)))
            db.execute(statement);
        db.execute(QStringLiteral("INSERT INTO Cities(name) VALUES ('OSLO'), ('RIGA')"));
    }
    dir.write(names.forms,
              "<main><frmMain Caption=\"Office\" Width=\"500\" Height=\"300\">"
              "<TdbStringGrid Name=\"grid\" Width=\"400\" Height=\"200\" "
              "dbGeneralTable=\"Cities\" dbListFields=\"Cities.name\" "
              "dbListFieldsNames=\"City\" dbAutoExecute=\"True\"/>"
              "<TdbImage Name=\"imgLogo\" Width=\"50\" Height=\"50\"/></frmMain></main>");
}

} // namespace

class tst_StartUp : public QObject
{
    Q_OBJECT

private slots:
    void createsDatabaseWithSchemaStatements();
    void databaseWithoutTablesGetsTheSchema_data();
    void databaseWithoutTablesGetsTheSchema();
    void configuredMissingFile_data();
    void configuredMissingFile();
    void configuredExistingFileUsedAsIs();
    void configuredRelativeLocation_data();
    void configuredRelativeLocation();
    void projectFilesNamedInAnotherCase();
    void locationDialogInFrontOfTheMainWindow();
    void failingCreationLeavesNoTableAndIsRepairedNextStart_data();
    void failingCreationLeavesNoTableAndIsRepairedNextStart();
    void readOnlyFolder();
    void databaseCannotBeOpened();
    void notADatabase();
    void formsFileProblems_data();
    void formsFileProblems();
    void projectFilesFromElsewhere_data();
    void projectFilesFromElsewhere();
    void formsConfigureWindows();
    void duplicateFormNameStopsAtSecond();
    void reportMenuVisibility_data();
    void reportMenuVisibility();
    void russianMenu();
    void fixedWindowsFollowTheLanguage_data();
    void fixedWindowsFollowTheLanguage();
    void qtTextsFollowTheLanguage_data();
    void qtTextsFollowTheLanguage();
    void mainWindowAppearsBeforeTheStartUpFills();
};

void tst_StartUp::createsDatabaseWithSchemaStatements()
{
    TestApplication app;
    app.dir.write("tables.ini", kTables);
    app.dir.write("forms.xml", kForms);
    QVERIFY(app.start());
    QVERIFY(app.dialogs.shown.isEmpty());
    QVERIFY(app.dir.exists("sqlite.db"));
    app.project->connection().close();
    QCOMPARE(masterStatements(app.dir.path("sqlite.db")),
             BuildCreateTableStatements(app.dir.path("tables.ini")));
    QCOMPARE(masterStatements(app.dir.path("sqlite.db")).size(), 3);
}

void tst_StartUp::databaseWithoutTablesGetsTheSchema_data()
{
    // What a creation that failed (a full disk) leaves: no table at all, so the file counts
    // as missing. A view or an index alone is no table either.
    QTest::addColumn<QString>("setup");
    QTest::newRow("0-byte file") << QString();
    QTest::newRow("header only") << QStringLiteral("PRAGMA user_version=3");
    QTest::newRow("view only") << QStringLiteral("CREATE VIEW V AS SELECT 1");
}

void tst_StartUp::databaseWithoutTablesGetsTheSchema()
{
    QFETCH(QString, setup);
    TestApplication app;
    app.dir.write("tables.ini", kTables);
    app.dir.write("forms.xml", kForms);
    app.dir.write("sqlite.db", QByteArray());
    if (!setup.isEmpty()) {
        SqliteConnection db;
        db.open(app.dir.path("sqlite.db"));
        db.execute(setup);
    }
    QVERIFY(app.start());
    QVERIFY(app.dialogs.shown.isEmpty());
    app.project->connection().close();
    QCOMPARE(masterStatements(app.dir.path("sqlite.db")),
             BuildCreateTableStatements(app.dir.path("tables.ini")));
}

void tst_StartUp::configuredMissingFile_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    // A folder at the configured path is no database file either.
    QTest::addColumn<bool>("folder");
    QTest::newRow("English") << 0x0409 << "Error"
                             << "The database file is not found." << false;
    QTest::newRow("Russian") << 0x0419 << "Ошибка"
                             << "Файл базы не найден." << false;
    QTest::newRow("Russian, Moldova stays English") << 0x0819 << "Error"
                                                    << "The database file is not found." << false;
    QTest::newRow("a folder, English") << 0x0409 << "Error"
                                       << "The database file is not found." << true;
    QTest::newRow("a folder, Russian") << 0x0419 << "Ошибка"
                                       << "Файл базы не найден." << true;
}

void tst_StartUp::configuredMissingFile()
{
    QFETCH(int, languageId);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(bool, folder);
    TestApplication app;
    app.project->languageId = languageId;
    const QString missing = app.dir.path("elsewhere/data.db");
    if (folder)
        QVERIFY(QDir().mkpath(missing));
    app.dir.write("tables.ini", kTables);
    app.dir.write("forms.xml", kForms);
    app.dir.writeText("settings.ini", QStringLiteral("[Options]\r\nserver=%1\r\n").arg(missing));
    QVERIFY(!app.start());
    QCOMPARE(app.dialogs.shown.size(), 1);
    const FakeDialogs::Shown &box = app.dialogs.shown.first();
    QCOMPARE(box.caption, caption);
    QCOMPARE(box.icon, DialogService::Icon::Information);
    QCOMPARE(box.text.split(u'\n'), (QStringList{text, missing}));
    QVERIFY(app.options->isVisible());
    QVERIFY(!app.options->isModal());
    // Nothing was opened or created, and the forms were not built.
    QVERIFY(!app.dir.exists("sqlite.db"));
    QCOMPARE(QFileInfo(missing).isDir(), folder);
    QVERIFY(!QFileInfo(missing).isFile());
    QVERIFY(!app.project->connection().isOpen());
    QCOMPARE(app.project->forms().size(), 1);
    QCOMPARE(app.main->windowTitle(), QString());
    app.options->hide();
}

// The program shows its main window; the start-up inside that show ends at the location
// dialog, which must end up in front of the main window with the focus.
void tst_StartUp::locationDialogInFrontOfTheMainWindow()
{
    TestApplication app;
    app.dir.write("forms.xml", kForms);
    app.dir.writeText(
        "settings.ini",
        QStringLiteral("[Options]\r\nserver=%1\r\n").arg(app.dir.path("elsewhere/data.db")));
    app.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.main));
    QVERIFY(app.options->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(app.options));
    app.options->hide();
}

void tst_StartUp::configuredExistingFileUsedAsIs()
{
    TestApplication app;
    TempProject elsewhere;
    {
        // A database with any table in it is never altered, whatever the schema says.
        SqliteConnection db;
        db.open(elsewhere.path("shared.db"));
        db.execute(QStringLiteral("CREATE TABLE Other (v TEXT)"));
    }
    app.dir.write("tables.ini", kTables);
    app.dir.write("forms.xml", kForms);
    app.dir.writeText("settings.ini",
                      QStringLiteral("[Options]\nserver=%1\n").arg(elsewhere.path("shared.db")));
    QVERIFY(app.start());
    QCOMPARE(app.project->connection().path(), elsewhere.path("shared.db"));
    QVERIFY(!app.dir.exists("sqlite.db"));
    app.project->connection().close();
    QCOMPARE(masterStatements(elsewhere.path("shared.db")),
             QStringList{QStringLiteral("CREATE TABLE Other (v TEXT); ")});
}

void tst_StartUp::configuredRelativeLocation_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("onDisk");
    QTest::newRow("as written") << "data/shop.db"
                                << "data/shop.db";
    QTest::newRow("written on Windows, in another case") << "Data\\Shop.DB"
                                                         << "data/shop.db";
}

// A relative location is the project's own folder's business, wherever the program was
// started from, and its names are found as Windows finds them.
void tst_StartUp::configuredRelativeLocation()
{
    QFETCH(QString, configured);
    QFETCH(QString, onDisk);
    TestApplication app;
    app.dir.write(onDisk, QByteArray());
    {
        SqliteConnection db;
        db.open(app.dir.path(onDisk));
        db.execute(QStringLiteral("CREATE TABLE Other (v TEXT)"));
    }
    app.dir.write("tables.ini", kTables);
    app.dir.write("forms.xml", kForms);
    app.dir.writeText("settings.ini", QStringLiteral("[Options]\nserver=%1\n").arg(configured));
    const QString current = QDir::currentPath();
    QDir::setCurrent(QDir::rootPath());
    const bool started = app.start();
    QDir::setCurrent(current);
    QVERIFY(started);
    QVERIFY(app.dialogs.shown.isEmpty());
    QCOMPARE(app.project->connection().path(), app.dir.path(onDisk));
    QVERIFY(!app.dir.exists("sqlite.db"));
}

// A project folder copied from Windows, every name in a case of its own: each file is found,
// and none is made again beside it under the engine's spelling.
void tst_StartUp::projectFilesNamedInAnotherCase()
{
    TestApplication app;
    writeCityProject(app.dir, {"Tables.INI", "SQLite.DB", "FORMS.xml"});
    const QByteArray settings = "[Options]\r\nmniReport=0\r\n"
                                "[Grids]\r\nfrmMain.grid.ColCount=1\r\nfrmMain.grid.0=150\r\n";
    app.dir.write("Settings.Ini", settings);
    QImage logo(4, 3, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    app.dir.write("Graphics.DLL", WritePictureArchive({{"p.frmMain.imgLogo.png", png}}));

    QVERIFY(app.start());
    QVERIFY2(app.dialogs.shown.isEmpty(),
             qPrintable(app.dialogs.messages().join(u'|') + app.dialogs.errors().join(u'|')));
    QCOMPARE(app.main->windowTitle(), QStringLiteral("Office"));
    auto *grid = app.main->findComponentAs<TdbStringGridEx>(QStringLiteral("grid"));
    QVERIFY(grid);
    QCOMPARE(grid->RowCount(), 3); // the rows of SQLite.DB
    QCOMPARE(grid->colWidth(0), 150);
    QVERIFY(!app.main->mniReport->isVisible());
    QVERIFY(app.main->findComponentAs<TdbImage>(QStringLiteral("imgLogo"))->hasPicture());

    grid->setColWidth(0, 90);
    app.main->FormClose();
    QVERIFY(app.dir.read("Settings.Ini").contains("frmMain.grid.0=90"));
    const QStringList files = QDir(app.dir.folder()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files,
             (QStringList{"FORMS.xml", "Graphics.DLL", "SQLite.DB", "Settings.Ini", "Tables.INI"}));
}

void tst_StartUp::failingCreationLeavesNoTableAndIsRepairedNextStart_data()
{
    QTest::addColumn<QByteArray>("tables");
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("message");
    // The second section repeats a column name, which SQLite refuses.
    QTest::newRow("duplicate column")
        << QByteArray("[A]\n_x=TEXT\n[B]\n_y=TEXT\n-y=TEXT\n[C]\n_z=TEXT\n") << 0x0409
        << "Exception raised with message: duplicate column name: y";
    QTest::newRow("duplicate column, Russian")
        << QByteArray("[A]\n_x=TEXT\n[B]\n_y=TEXT\n-y=TEXT\n[C]\n_z=TEXT\n") << 0x0419
        << "Произошла ошибка: duplicate column name: y";
    QTest::newRow("type that is no type")
        << QByteArray("[A]\n_x=TEXT\n[B]\n_y=[x\n_w=TEXT\n") << 0x0409
        << "Exception raised with message: tables.ini, section [B], key \"_y\": \"[x\" is not "
           "a column type.";
}

void tst_StartUp::failingCreationLeavesNoTableAndIsRepairedNextStart()
{
    QFETCH(QByteArray, tables);
    QFETCH(QString, message);
    TestApplication app;
    QFETCH(int, languageId);
    app.project->languageId = languageId;
    app.dir.write("tables.ini", tables);
    app.dir.write("forms.xml", kForms);
    QVERIFY(app.start());
    QCOMPARE(app.dialogs.messages(), QStringList{message});
    QVERIFY(app.dialogs.errors().isEmpty());
    // The start-up went on: the forms were built.
    QCOMPARE(app.main->windowTitle(), QStringLiteral("Trade office"));
    app.project->connection().close();
    // All or nothing: not even the table before the faulty one stays.
    QCOMPARE(masterStatements(app.dir.path("sqlite.db")), QStringList());

    // Once the schema is mended, the next start creates every table in the same file.
    app.dir.write("tables.ini", kTables);
    app.dialogs.shown.clear();
    app.restart();
    QVERIFY(app.start());
    QVERIFY(app.dialogs.shown.isEmpty());
    app.project->connection().close();
    QCOMPARE(masterStatements(app.dir.path("sqlite.db")),
             BuildCreateTableStatements(app.dir.path("tables.ini")));
}

void tst_StartUp::readOnlyFolder()
{
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders; the check needs an ordinary user");
    TestApplication app;
    app.dir.write("tables.ini", kTables);
    app.dir.write("forms.xml", kForms);
    chmod(app.dir.folder().toLocal8Bit().constData(), 0555);
    const bool started = app.start();
    chmod(app.dir.folder().toLocal8Bit().constData(), 0755);
    QVERIFY(!started);
    QCOMPARE(app.dialogs.errors(), QStringList{QStringLiteral("unable to open database file")});
    QVERIFY(app.main->menuBar()->isVisibleTo(app.main));
}

void tst_StartUp::databaseCannotBeOpened()
{
    // A folder where the file should be fails to open for every user, root included.
    TestApplication app;
    app.dir.write("forms.xml", kForms);
    QDir(app.dir.folder()).mkdir("sqlite.db");
    QVERIFY(!app.start());
    QCOMPARE(app.dialogs.errors(), QStringList{QStringLiteral("unable to open database file")});
    QCOMPARE(app.main->windowTitle(), QString());
    QVERIFY(app.main->menuBar()->actions().size() == 3);
}

void tst_StartUp::notADatabase()
{
    TestApplication app;
    const QByteArray garbage(4096, 'x');
    app.dir.write("tables.ini", kTables);
    app.dir.write("forms.xml", kForms);
    app.dir.write("sqlite.db", garbage);
    QVERIFY(!app.start());
    QCOMPARE(app.dialogs.errors(), QStringList{QStringLiteral("file is not a database")});
    QCOMPARE(app.dir.read("sqlite.db"), garbage);
}

void tst_StartUp::formsFileProblems_data()
{
    QTest::addColumn<QByteArray>("forms");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("missing") << QByteArray() << "forms.xml";
    QTest::newRow("not well formed") << QByteArray("<main><frmMain></main>") << "line 1";
    QTest::newRow("no main element") << QByteArray("<root/>") << "\"main\"";
}

void tst_StartUp::formsFileProblems()
{
    QFETCH(QByteArray, forms);
    QFETCH(QString, messagePart);
    TestApplication app;
    app.dir.write("tables.ini", kTables);
    if (!forms.isEmpty())
        app.dir.write("forms.xml", forms);
    QVERIFY(!app.start());
    QCOMPARE(app.dialogs.errors().size(), 1);
    QVERIFY2(app.dialogs.errors().first().contains(messagePart),
             qPrintable(app.dialogs.errors().first()));
    // The database was made before the forms step failed.
    QVERIFY(app.project->connection().isOpen());
}

void tst_StartUp::projectFilesFromElsewhere_data()
{
    // A project folder unpacked from elsewhere may hold a FIFO, which nobody writes into, or
    // a link to a device that never ends, under the name of a project file: the start-up
    // names the file and stops, neither waiting for ever nor filling the memory.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    const QString notRegular = QStringLiteral("it is not a regular file");
    for (const char *file : {"forms.xml", "tables.ini", "settings.ini", "graphics.dll"}) {
        QTest::addRow("%s is a FIFO", file) << file << "fifo" << notRegular;
        QTest::addRow("%s links to /dev/zero", file) << file << "/dev/zero" << notRegular;
    }
    const QString tooLarge = QStringLiteral("it is larger than 64 MB");
    for (const char *file : {"forms.xml", "tables.ini", "settings.ini"})
        QTest::addRow("%s one byte past the bound", file) << file << "too large" << tooLarge;
}

void tst_StartUp::projectFilesFromElsewhere()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, error);
    TestApplication app;
    app.dir.write("tables.ini", kTables);
    app.dir.write("forms.xml", kForms);
    app.dir.write("settings.ini", "[Options]\nmniReport=1\n");
    const QString path = app.dir.path(file);
    QFile::remove(path);
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == u"/dev/zero")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    if (kind == u"too large") {
        // Sparse: no disk is spent on it.
        QFile big(path);
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(kMaxProjectFileBytes + 1));
    }
    QVERIFY(!app.start());
    QCOMPARE(app.dialogs.errors().size(), 1);
    const QString shown = app.dialogs.errors().front();
    QVERIFY2(shown.contains(path) && shown.contains(error), qPrintable(shown));
}

void tst_StartUp::formsConfigureWindows()
{
    TestApplication app;
    app.dir.write("forms.xml", "<main><frmMain Caption=\"Office\" Width=\"800\" Height=\"500\" "
                               "Color=\"255\"/><frmA/><frmB Caption=\"B\" Sizeable=\"True\" "
                               "Width=\"300\"/></main>");
    QVERIFY(app.start());
    QCOMPARE(app.main->objectName(), QStringLiteral("frmMain"));
    QCOMPARE(app.main->windowTitle(), QStringLiteral("Office"));
    QCOMPARE(app.main->centralWidget()->size(), QSize(800, 500));
    QCOMPARE(app.main->centralWidget()->palette().color(QPalette::Window), QColor(255, 0, 0));
    const auto forms = app.project->forms();
    QCOMPARE(forms.size(), 3);
    QCOMPARE(forms[0], static_cast<FormBase *>(app.main));
    QCOMPARE(forms[1]->name(), QStringLiteral("frmA"));
    QCOMPARE(forms[1]->widget()->windowTitle(), QString());
    QCOMPARE(forms[1]->widget()->size(), QSize(640, 480));
    QVERIFY(!forms[1]->isSizeable());
    QCOMPARE(forms[2]->widget()->size(), QSize(300, 480));
    QVERIFY(forms[2]->isSizeable());
    QVERIFY(forms[2]->widget()->windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(app.project->findForm("frmMain"), static_cast<FormBase *>(app.main));
    QCOMPARE(app.project->findForm("frmmain"), nullptr);
}

void tst_StartUp::duplicateFormNameStopsAtSecond()
{
    TestApplication app;
    app.dir.write("forms.xml", "<main><frmMain/><frmA/><FRMA/><frmC/></main>");
    QVERIFY(!app.start());
    QCOMPARE(app.dialogs.errors().size(), 1);
    QVERIFY(app.dialogs.errors().first().contains("FRMA"));
    QCOMPARE(app.project->forms().size(), 2);

    TestApplication reserved;
    reserved.dir.write("forms.xml", "<main><frmMain/><frmVantrelAbout/></main>");
    QVERIFY(!reserved.start());
    QCOMPARE(reserved.project->forms().size(), 1);
}

void tst_StartUp::reportMenuVisibility_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("visible");
    QTest::newRow("absent") << "" << true;
    QTest::newRow("zero") << "[Options]\nmniReport=0\n" << false;
    QTest::newRow("one") << "[Options]\nmniReport=1\n" << true;
    QTest::newRow("not an integer") << "[Options]\nmniReport=yes\n" << false;
}

void tst_StartUp::reportMenuVisibility()
{
    QFETCH(QString, settings);
    QFETCH(bool, visible);
    TestApplication app;
    app.dir.write("forms.xml", kForms);
    app.dir.writeText("settings.ini", settings);
    app.start();
    QCOMPARE(app.main->mniReport->isVisible(), visible);
}

void tst_StartUp::russianMenu()
{
    TestApplication app;
    app.project->languageId = 0x0419;
    app.dir.write("forms.xml", kForms);
    QVERIFY(app.start());
    QCOMPARE(app.main->mniFile->title(), QStringLiteral("&Файл"));
    QCOMPARE(app.main->mniOptions->title(), QStringLiteral("&Инструменты"));
    QCOMPARE(app.main->mniAbout->text(), QStringLiteral("&О программе"));
    QCOMPARE(app.options->windowTitle(), QStringLiteral("Настройка"));
    QCOMPARE(app.project->LangStrings.No_data_to_add, QStringLiteral("Нет данных для добавления."));
    QCOMPARE(app.project->LangStrings.Yes, QStringLiteral("Да"));
}

void tst_StartUp::fixedWindowsFollowTheLanguage_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("about");
    QTest::addColumn<QString>("designedBy");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("viewer");
    QTest::newRow("English") << 0x0409 << "About"
                             << "Designed By Quorvane 1.36"
                             << "The run-time engine of desktop database applications"
                             << "Picture viewer";
    QTest::newRow("Russian") << 0x0419 << "О программе"
                             << "Создано в Quorvane 1.36"
                             << "Среда выполнения настольных приложений баз данных"
                             << "Просмотр изображений";
}

// The About window and the picture viewer speak the interface language like the menus.
void tst_StartUp::fixedWindowsFollowTheLanguage()
{
    QFETCH(int, languageId);
    TestApplication app;
    app.project->languageId = languageId;
    app.dir.write("forms.xml", kForms);
    QVERIFY(app.start());
    QTEST(app.about->windowTitle(), "about");
    QTextDocument link;
    link.setHtml(app.about->LinkLabel1->text());
    QTEST(link.toPlainText(), "designedBy");
    QFETCH(QString, description);
    QVERIFY2(app.about->Label3->text().startsWith(description),
             qPrintable(app.about->Label3->text()));
    QTEST(app.viewer->windowTitle(), "viewer");
}

void tst_StartUp::qtTextsFollowTheLanguage_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("cancel");
    // The English row after the Russian one shows that a closed program takes its
    // translations with it.
    QTest::newRow("Russian") << 0x0419 << "&Да"
                             << "Отмена";
    QTest::newRow("English") << 0x0409 << "&Yes"
                             << "Cancel";
    QTest::newRow("Ukrainian reads Russian") << 0x0422 << "&Да"
                                             << "Отмена";
    QTest::newRow("Russian, Moldova stays English") << 0x0819 << "&Yes"
                                                    << "Cancel";
}

// Qt's own buttons and menus speak the interface language too.
void tst_StartUp::qtTextsFollowTheLanguage()
{
    QFETCH(int, languageId);
    QFETCH(QString, yes);
    QFETCH(QString, cancel);
    TestApplication app;
    app.project->languageId = languageId;
    app.dir.write("forms.xml", kForms);
    QVERIFY(app.start());
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), yes);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), cancel);
}

// The program's window is up, with its controls and saved column widths, when the start-up
// fills its grids; by the time show() returns the grids hold their rows, and the saved
// layout still has the last word over the columns the fill gave.
void tst_StartUp::mainWindowAppearsBeforeTheStartUpFills()
{
    TestApplication app;
    writeCityProject(app.dir, {"tables.ini", "sqlite.db", "forms.xml"});
    app.dir.write("settings.ini", "[Grids]\r\nfrmMain.grid.ColCount=1\r\nfrmMain.grid.0=150\r\n");

    struct AtFill
    {
        bool windowVisible;
        int columnWidth;
    };
    QList<AtFill> fills;
    app.project->connection().setStatementObserver([&](const QString &sql) {
        if (!sql.startsWith(QStringLiteral("SELECT")) || !sql.contains(QStringLiteral("Cities")))
            return;
        auto *grid = app.main->findComponentAs<TdbStringGridEx>(QStringLiteral("grid"));
        fills.append({app.main->isVisible() && app.main->windowHandle()->isExposed(),
                      grid ? grid->colWidth(0) : -1});
    });
    app.main->show();
    app.project->connection().setStatementObserver({});

    QCOMPARE(fills.size(), 1);
    QVERIFY(fills.first().windowVisible);
    QCOMPARE(fills.first().columnWidth, 150);
    auto *grid = app.main->findComponentAs<TdbStringGridEx>(QStringLiteral("grid"));
    QCOMPARE(grid->RowCount(), 3);
    QCOMPARE(grid->cell(0, 0), QStringLiteral("City"));
    QCOMPARE(grid->colWidth(0), 150);
    QVERIFY(app.dialogs.errors().isEmpty());
}

QTEST_MAIN(tst_StartUp)
#include "tst_startup.moc"
