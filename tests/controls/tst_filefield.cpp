#include "controls/TdbFileToDatabase.h"
#include "forms/TdbForm.h"
#include "platform/SqlConnection.h"
#include "platform/SqliteDialect.h"

#include "TestProject.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file field for column Doc of table Papers, on a form of a project whose database holds
// the table, with the system's temporary folder pointed at a folder of the test's own, two
// levels below a root that stands for the rest of the disk.
struct Field
{
    QString table;
    TestProject test;
    TdbForm form{nullptr};
    TdbFileToDatabase *file = nullptr;
    QTemporaryDir root;
    QString temp;
    QByteArray oldTemp = qgetenv("TMPDIR");

    explicit Field(TTypeFileDatabase type = tflStore, bool uniqueIds = true,
                   const QString &tableName = QStringLiteral("Papers"))
        : table(tableName)
    {
        form.setProject(test.project.get());
        file = new TdbFileToDatabase(&form);
        file->dbTable = table;
        file->dbField = QStringLiteral("Doc");
        file->dbType = type;
        test.project->connection().open(test.dir.path("sqlite.db"));
        test.project->connection().execute(
            QStringLiteral("CREATE TABLE [%1] (id INTEGER%2, Doc BLOB, Doc_filename TEXT)")
                .arg(table, uniqueIds ? QStringLiteral(" PRIMARY KEY") : QString()));
        temp = root.filePath(QStringLiteral("home/user/tmp"));
        QDir().mkpath(temp);
        qputenv("TMPDIR", QFile::encodeName(temp));
    }
    ~Field()
    {
        if (oldTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTemp);
    }
    void store(int id, const QByteArray &bytes, const QString &name)
    {
        test.project->connection().execute(
            QStringLiteral("INSERT INTO [%1] (id, Doc, Doc_filename) VALUES (%2, :Doc, '%3')")
                .arg(table)
                .arg(id)
                .arg(QString(name).replace(u'\'', QStringLiteral("''"))),
            {{QStringLiteral(":Doc"), bytes}});
    }
    // As a record loads it.
    void load(int id, const QString &name)
    {
        file->dbFileName = name;
        file->setText(name);
        file->dbID = id;
        file->rightButton()->setEnabled(true);
    }
    QStringList tempFiles() const
    {
        return QDir(temp).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
    FakeDialogs &dialogs() { return test.dialogs; }
};

const QByteArray Report("%PDF-1.4 report\0with a zero byte", 31);

} // namespace

class tst_FileField : public QObject
{
    Q_OBJECT

private slots:
    void readStoredFileQuery();
    void storedFileOfAnyTableName_data();
    void storedFileOfAnyTableName();
    void loadedNameShowsItsNamePart_data();
    void loadedNameShowsItsNamePart();
    void chosenFileStaysPendingWhileTheStoredOneIsUsed_data();
    void chosenFileStaysPendingWhileTheStoredOneIsUsed();
    void rightButtonOpensTheMenuForTheMode_data();
    void rightButtonOpensTheMenuForTheMode();
    void clearedControlCannotOpenItsMenu();
    void leftButtonChoosesAFile_data();
    void leftButtonChoosesAFile();
    void folderDialogStartsWhereTheLastFolderWasChosen();
    void openStoredFileCopiesItUnderItsNameOnly_data();
    void openStoredFileCopiesItUnderItsNameOnly();
    void openStoredFileThatCannotBeCopiedShowsTheError();
    void noStoredFile_data();
    void noStoredFile();
    void saveStoredFile();
    void linkedItemsOpenWithTheDesktop_data();
    void linkedItemsOpenWithTheDesktop();
    void desktopWithoutAProgramSaysSo_data();
    void desktopWithoutAProgramSaysSo();
    void deleteOrClear_data();
    void deleteOrClear();
};

void tst_FileField::readStoredFileQuery()
{
    QCOMPARE(TdbFileToDatabase::ReadStoredFileQuery(QStringLiteral("Papers"), QStringLiteral("Doc"),
                                                    7, SqliteDialect()),
             QStringLiteral("SELECT [Doc],[Doc_filename] FROM [Papers] WHERE id=7"));
}

void tst_FileField::storedFileOfAnyTableName_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("plain") << "Papers";
    QTest::newRow("a keyword") << "Order";
    QTest::newRow("with a blank") << "Old papers";
}

void tst_FileField::storedFileOfAnyTableName()
{
    QFETCH(QString, table);
    Field field(tflStore, true, table);
    field.store(7, Report, QStringLiteral("C:\\Docs\\report.pdf"));
    field.load(7, QStringLiteral("C:\\Docs\\report.pdf"));
    const QString target = field.test.dir.path(QStringLiteral("saved.pdf"));
    field.dialogs().fileAnswers = {target};

    field.file->mniSaveFileClick();

    QCOMPARE(field.dialogs().errors(), QStringList());
    QCOMPARE(field.test.dir.read(QStringLiteral("saved.pdf")), Report);
}

void tst_FileField::loadedNameShowsItsNamePart_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("windows path") << int(tflStore) << "C:\\Docs\\report.pdf"
                                  << "report.pdf";
    QTest::newRow("unix path") << int(tflStore) << "/home/ann/report.pdf"
                               << "report.pdf";
    QTest::newRow("mixed separators") << int(tflLinkFile) << "C:\\Docs/2024\\plan.odt"
                                      << "plan.odt";
    QTest::newRow("drive and name") << int(tflLinkFile) << "C:plan.odt"
                                    << "plan.odt";
    QTest::newRow("bare name") << int(tflStore) << "report.pdf"
                               << "report.pdf";
    QTest::newRow("folder: the whole path") << int(tflLinkFolder) << "/home/ann/archive"
                                            << "/home/ann/archive";
}

void tst_FileField::loadedNameShowsItsNamePart()
{
    QFETCH(int, type);
    QFETCH(QString, stored);
    Field field{TTypeFileDatabase(type)};
    field.file->ClearEx();
    field.file->LoadFileName(stored, 7);
    QTEST(field.file->text(), "shown");
    QCOMPARE(field.file->dbFileName, stored);
    QCOMPARE(field.file->dbID, 7);
    QVERIFY(field.file->rightButton()->isEnabled());
    QVERIFY(!field.file->dbFileIsChanged);
}

void tst_FileField::chosenFileStaysPendingWhileTheStoredOneIsUsed_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open the stored file") << false;
    QTest::newRow("save the stored file") << true;
}

void tst_FileField::chosenFileStaysPendingWhileTheStoredOneIsUsed()
{
    QFETCH(bool, save);
    Field field;
    field.store(7, Report, QStringLiteral("C:\\Docs\\report.pdf"));
    field.file->LoadFileName(QStringLiteral("C:\\Docs\\report.pdf"), 7);
    field.test.dir.write(QStringLiteral("docs/new.pdf"), "the new version");
    const QString chosen = field.test.dir.path(QStringLiteral("docs/new.pdf"));
    field.dialogs().fileAnswers = {chosen, field.test.dir.path(QStringLiteral("saved.pdf"))};
    field.file->leftButton()->trigger();

    if (save)
        field.file->mniSaveFileClick();
    else
        field.file->mniRunFileClick();

    // The stored copy is named after the stored file and holds its bytes ...
    const QString copy = save ? field.test.dir.path(QStringLiteral("saved.pdf"))
                              : QDir(field.temp).filePath(QStringLiteral("report.pdf"));
    QFile written(copy);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), Report);
    if (save)
        // In the folder the file was just chosen from.
        QCOMPARE(field.dialogs().fileDialogDirectories.last(),
                 field.test.dir.path(QStringLiteral("docs/report.pdf")));
    // ... while the chosen file is still the one the next save writes.
    QCOMPARE(field.file->dbFileName, chosen);
    QCOMPARE(field.file->text(), QStringLiteral("new.pdf"));
    QVERIFY(field.file->dbFileIsChanged);
}

void tst_FileField::rightButtonOpensTheMenuForTheMode_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("save"); // empty: hidden
    QTest::addColumn<QString>("remove");
    QTest::newRow("store") << false << int(tflStore) << "Open file"
                           << "Save file"
                           << "Delete file";
    QTest::newRow("link file") << false << int(tflLinkFile) << "Open file"
                               << "Open folder with file"
                               << "Clear";
    QTest::newRow("link folder") << false << int(tflLinkFolder) << "Open"
                                 << ""
                                 << "Clear";
    QTest::newRow("store, Russian") << true << int(tflStore) << "Открыть файл"
                                    << "Сохранить файл"
                                    << "Удалить файл";
    QTest::newRow("link file, Russian") << true << int(tflLinkFile) << "Открыть файл"
                                        << "Открыть папку с файлом"
                                        << "Очистить";
    QTest::newRow("link folder, Russian") << true << int(tflLinkFolder) << "Открыть"
                                          << ""
                                          << "Очистить";
}

// The menu speaks the interface language, and so does the folder dialog of a folder link.
void tst_FileField::rightButtonOpensTheMenuForTheMode()
{
    QFETCH(bool, russian);
    QFETCH(int, type);
    QFETCH(QString, run);
    QFETCH(QString, save);
    QFETCH(QString, remove);

    Field field{TTypeFileDatabase(type)};
    field.test.project->LangStrings = russian ? TLang::russian() : TLang::english();
    field.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field.form));
    field.load(7, QStringLiteral("/docs/report.pdf"));
    field.file->rightButton()->trigger();
    QMenu *menu = field.file->popupMenu();
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(field.file->mniRunFile()->text(), run);
    QCOMPARE(field.file->mniSaveFile()->isVisible(), !save.isEmpty());
    if (!save.isEmpty())
        QCOMPARE(field.file->mniSaveFile()->text(), save);
    QCOMPARE(field.file->mniDeleteFile()->text(), remove);
    menu->hide();

    // The items reach their handlers: Delete/Clear asks its question.
    field.file->mniDeleteFile()->trigger();
    QCOMPARE(field.dialogs().messages().size(), 1);

    field.file->LeftButtonClick();
    const QString chooses = field.dialogs().shown.last().caption;
    if (type == tflLinkFolder)
        QCOMPARE(chooses,
                 russian ? QStringLiteral("Выберите папку") : QStringLiteral("Select Folder"));
}

void tst_FileField::clearedControlCannotOpenItsMenu()
{
    Field field;
    field.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field.form));
    field.file->ClearEx();
    field.file->rightButton()->trigger();
    QTest::qWait(20);
    QVERIFY(!field.file->popupMenu()->isVisible());
}

void tst_FileField::leftButtonChoosesAFile_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("answer"); // relative to the project folder; "" cancels
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("shown"); // the edit's text when taken

    QTest::newRow("store") << int(tflStore) << "docs/report.pdf" << true << "report.pdf";
    QTest::newRow("link file") << int(tflLinkFile) << "docs/report.pdf" << true << "report.pdf";
    QTest::newRow("link folder") << int(tflLinkFolder) << "docs" << true << "<path>";
    QTest::newRow("cancelled") << int(tflStore) << "" << false << "";
    QTest::newRow("file gone") << int(tflStore) << "docs/gone.pdf" << false << "";
    QTest::newRow("folder gone") << int(tflLinkFolder) << "gone" << false << "";
    // A file control needs a file, not a folder.
    QTest::newRow("folder for a file") << int(tflLinkFile) << "docs" << false << "";
}

void tst_FileField::leftButtonChoosesAFile()
{
    QFETCH(int, type);
    QFETCH(QString, answer);
    QFETCH(bool, taken);
    QFETCH(QString, shown);

    Field field{TTypeFileDatabase(type)};
    field.test.dir.write(QStringLiteral("docs/report.pdf"), Report);
    field.file->ClearEx(); // a new record
    const QString path = answer.isEmpty() ? QString() : field.test.dir.path(answer);
    field.dialogs().fileAnswers.append(path);
    field.file->leftButton()->trigger();

    QCOMPARE(field.dialogs().shown.size(), 1);
    const FakeDialogs::Shown &dialog = field.dialogs().shown.first();
    if (type == tflLinkFolder) {
        QCOMPARE(dialog.kind, QStringLiteral("folder"));
        QCOMPARE(dialog.caption, QStringLiteral("Select Folder"));
    } else {
        QCOMPARE(dialog.kind, QStringLiteral("open"));
        QCOMPARE(field.dialogs().fileDialogFilters, QStringList{QString()});
    }
    QCOMPARE(field.file->dbFileName, taken ? path : QString());
    QCOMPARE(field.file->text(), !taken ? QString() : shown == u"<path>" ? path : shown);
    QCOMPARE(field.file->dbFileIsChanged, taken);
    // Nothing is stored yet, so there is still nothing to open.
    QVERIFY(!field.file->rightButton()->isEnabled());
}

void tst_FileField::folderDialogStartsWhereTheLastFolderWasChosen()
{
    Field field(tflLinkFolder);
    auto *second = new TdbFileToDatabase(&field.form);
    second->dbType = tflLinkFolder;
    QDir().mkpath(field.test.dir.path("first"));

    field.dialogs().fileAnswers = {field.test.dir.path("first")};
    field.file->LeftButtonClick();
    // A folder that vanished is not taken, but the next dialog still starts there.
    field.dialogs().fileAnswers = {field.test.dir.path("vanished")};
    second->LeftButtonClick();
    second->LeftButtonClick(); // cancelled

    QCOMPARE(
        field.dialogs().fileDialogDirectories,
        QStringList({QString(), field.test.dir.path("first"), field.test.dir.path("vanished")}));
    QCOMPARE(second->dbFileName, QString());
    QCOMPARE(field.test.project->LastSelectedFolder, field.test.dir.path("vanished"));
}

void tst_FileField::openStoredFileCopiesItUnderItsNameOnly_data()
{
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("copyName");
    QTest::newRow("windows path") << "C:\\Docs\\report.pdf"
                                  << "report.pdf";
    QTest::newRow("unix path") << "/home/ann/report.pdf"
                               << "report.pdf";
    QTest::newRow("climbing out") << "../../etc/passwd"
                                  << "passwd";
    QTest::newRow("climbing out, windows style") << "..\\..\\etc\\passwd"
                                                 << "passwd";
    QTest::newRow("bare name") << "report.pdf"
                               << "report.pdf";
    QTest::newRow("drive only") << "C:\\" << TdbFileToDatabase::DefaultFileName;
    QTest::newRow("parent folder") << ".." << TdbFileToDatabase::DefaultFileName;
    QTest::newRow("ends in parent") << "C:\\Docs\\.." << TdbFileToDatabase::DefaultFileName;
    QTest::newRow("empty") << "" << TdbFileToDatabase::DefaultFileName;
}

void tst_FileField::openStoredFileCopiesItUnderItsNameOnly()
{
    QFETCH(QString, storedName);
    QFETCH(QString, copyName);

    Field field;
    field.store(7, Report, storedName);
    // The control shows another name (the user chose a file not yet saved): the copy is
    // named after what the database holds.
    field.load(7, QStringLiteral("/home/ann/chosen.txt"));
    // An older copy of the same name is replaced.
    QFile old(QDir(field.temp).filePath(copyName));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older, longer copy of the file that must not survive");
    old.close();

    field.file->mniRunFileClick();

    QCOMPARE(field.dialogs().shown.size(), 0);
    QCOMPARE(field.tempFiles(), QStringList{copyName});
    const QString copy = QDir(field.temp).filePath(copyName);
    QFile written(copy);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), Report);
    QCOMPARE(field.test.shell.opened, QStringList{copy});
    QCOMPARE(field.file->dbFileName, QStringLiteral("/home/ann/chosen.txt"));
    // Nothing anywhere else on the "disk".
    QVERIFY(!QFile::exists(field.root.filePath(QStringLiteral("home/etc/passwd"))));
    QVERIFY(!QFile::exists(field.root.filePath(QStringLiteral("home/user/passwd"))));
    QCOMPARE(QDir(field.root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("home")});
}

void tst_FileField::openStoredFileThatCannotBeCopiedShowsTheError()
{
    Field field;
    field.store(7, Report, QStringLiteral("C:\\Docs\\report.pdf"));
    field.load(7, QStringLiteral("C:\\Docs\\report.pdf"));
    // Something that is not a file already has the name.
    QVERIFY(QDir(field.temp).mkdir(QStringLiteral("report.pdf")));
    field.file->mniRunFileClick();
    QCOMPARE(field.dialogs().errors().size(), 1);
    QVERIFY(field.dialogs().errors().first().contains(QStringLiteral("report.pdf")));
    QCOMPARE(field.test.shell.opened, QStringList());
}

void tst_FileField::noStoredFile_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("uniqueIds");
    QTest::addColumn<bool>("save");
    QTest::newRow("new record, open") << -1 << true << false;
    QTest::newRow("new record, save") << -1 << true << true;
    QTest::newRow("record gone, open") << 8 << true << false;
    QTest::newRow("record gone, save") << 8 << true << true;
    QTest::newRow("two records, open") << 7 << false << false;
    QTest::newRow("two records, save") << 7 << false << true;
}

void tst_FileField::noStoredFile()
{
    QFETCH(int, id);
    QFETCH(bool, uniqueIds);
    QFETCH(bool, save);

    Field field(tflStore, uniqueIds);
    field.store(7, Report, QStringLiteral("report.pdf"));
    if (!uniqueIds)
        field.store(7, Report, QStringLiteral("report.pdf"));
    field.load(id, QStringLiteral("chosen.pdf"));
    if (save)
        field.file->mniSaveFileClick();
    else
        field.file->mniRunFileClick();

    QCOMPARE(field.dialogs().shown.size(), 1);
    const FakeDialogs::Shown &box = field.dialogs().shown.first();
    QCOMPARE(box.kind, QStringLiteral("message"));
    QCOMPARE(box.caption, QStringLiteral("Error"));
    QCOMPARE(box.text, QStringLiteral("There is no file to save."));
    QCOMPARE(box.icon, DialogService::Icon::Information);
    QCOMPARE(box.buttons, DialogService::Buttons::Ok);
    QCOMPARE(field.tempFiles(), QStringList());
    QCOMPARE(field.test.shell.opened, QStringList());
    QCOMPARE(field.file->dbFileName, QStringLiteral("chosen.pdf"));
}

void tst_FileField::saveStoredFile()
{
    Field field;
    field.store(7, Report, QStringLiteral("C:\\Docs\\report.pdf"));
    field.load(7, QStringLiteral("C:\\Docs\\report.pdf"));

    const QString target = field.test.dir.path(QStringLiteral("out/saved.pdf"));
    QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
    const QString start = field.test.dir.path(QStringLiteral("start"));
    QVERIFY(QDir().mkpath(start));
    field.test.project->LastSelectedFolder = start;
    field.dialogs().fileAnswers = {target};
    field.file->mniSaveFile()->trigger();
    QCOMPARE(field.dialogs().shown.size(), 1);
    QCOMPARE(field.dialogs().shown.first().kind, QStringLiteral("save"));
    QCOMPARE(field.dialogs().fileDialogFilters, QStringList{QString()});
    // The suggested name is the stored file's name alone, in the folder chosen last; the
    // save makes its own folder the one the next dialog starts in.
    QCOMPARE(field.dialogs().fileDialogDirectories,
             QStringList{QDir(start).filePath(QStringLiteral("report.pdf"))});
    QCOMPARE(field.test.dir.read(QStringLiteral("out/saved.pdf")), Report);
    QCOMPARE(field.test.project->LastSelectedFolder, QFileInfo(target).absolutePath());

    // Cancelled: nothing written. Unwritable: the error box.
    field.dialogs().shown.clear();
    field.file->mniSaveFileClick();
    QCOMPARE(field.dialogs().errors(), QStringList());
    const QString unwritable = field.test.dir.path(QStringLiteral("no such folder/saved.pdf"));
    field.dialogs().fileAnswers = {unwritable};
    field.file->mniSaveFileClick();
    QCOMPARE(field.dialogs().errors().size(), 1);
    QVERIFY(!QFile::exists(unwritable));
    QCOMPARE(field.tempFiles(), QStringList());
}

void tst_FileField::linkedItemsOpenWithTheDesktop_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("save"); // the second item rather than the first
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("opened"); // empty: nothing
    QTest::newRow("open linked file") << int(tflLinkFile) << false << "/srv/docs/report.pdf"
                                      << "/srv/docs/report.pdf";
    QTest::newRow("folder with the file") << int(tflLinkFile) << true << "/srv/docs/report.pdf"
                                          << "/srv/docs";
    QTest::newRow("open linked folder") << int(tflLinkFolder) << false << "/srv/docs"
                                        << "/srv/docs";
    QTest::newRow("folder's hidden item") << int(tflLinkFolder) << true << "/srv/docs"
                                          << "";
    QTest::newRow("nothing linked") << int(tflLinkFile) << false << ""
                                    << "";
}

void tst_FileField::linkedItemsOpenWithTheDesktop()
{
    QFETCH(int, type);
    QFETCH(bool, save);
    QFETCH(QString, path);
    QFETCH(QString, opened);

    Field field{TTypeFileDatabase(type)};
    // A linked item never reads the database, even when the file column holds bytes.
    field.store(7, Report, QStringLiteral("/elsewhere/other.pdf"));
    field.load(7, path);
    if (save)
        field.file->mniSaveFileClick();
    else
        field.file->mniRunFileClick();
    QCOMPARE(field.test.shell.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    QCOMPARE(field.dialogs().shown.size(), 0);
    QCOMPARE(field.tempFiles(), QStringList());
    QCOMPARE(field.file->dbFileName, path);
}

void tst_FileField::desktopWithoutAProgramSaysSo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("save"); // the second item rather than the first
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("text"); // %1: what was opened
    const QString english = QStringLiteral("No program is set up to open \"%1\".");
    const QString russian = QStringLiteral("Не найдена программа для открытия «%1».");
    QTest::newRow("stored file") << int(tflStore) << false << false << english;
    QTest::newRow("stored file, Russian") << int(tflStore) << false << true << russian;
    QTest::newRow("linked file") << int(tflLinkFile) << false << false << english;
    QTest::newRow("folder with the file") << int(tflLinkFile) << true << true << russian;
    QTest::newRow("linked folder") << int(tflLinkFolder) << false << false << english;
}

void tst_FileField::desktopWithoutAProgramSaysSo()
{
    QFETCH(int, type);
    QFETCH(bool, save);
    QFETCH(bool, russian);
    QFETCH(QString, text);

    Field field{TTypeFileDatabase(type)};
    if (russian)
        field.test.project->LangStrings = TLang::russian();
    field.test.shell.openResult = false;
    const QString path = type == tflLinkFolder ? QStringLiteral("/srv/docs")
                                               : QStringLiteral("/srv/docs/report.xyz");
    field.store(7, Report, path);
    field.load(7, path);
    if (save)
        field.file->mniSaveFileClick();
    else
        field.file->mniRunFileClick();

    // The desktop was asked, answered that it has no program, and the user is told so.
    QCOMPARE(field.test.shell.opened.size(), 1);
    const QString opened = field.test.shell.opened.first();
    QCOMPARE(field.dialogs().messages(), QStringList{text.arg(opened)});
    const FakeDialogs::Shown &box = field.dialogs().shown.first();
    QCOMPARE(box.caption, field.test.project->LangStrings.Error);
    QCOMPARE(box.icon, DialogService::Icon::Warning);
    QCOMPARE(field.dialogs().errors(), QStringList());

    // When the desktop has a program, nothing is shown.
    field.test.shell.openResult = true;
    field.dialogs().shown.clear();
    field.file->mniRunFileClick();
    QCOMPARE(field.dialogs().shown.size(), 0);
}

void tst_FileField::deleteOrClear_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("answer");
    QTest::newRow("store, yes") << int(tflStore) << int(DialogService::Answer::Yes);
    QTest::newRow("store, no") << int(tflStore) << int(DialogService::Answer::No);
    QTest::newRow("link file, yes") << int(tflLinkFile) << int(DialogService::Answer::Yes);
    QTest::newRow("link folder, yes") << int(tflLinkFolder) << int(DialogService::Answer::Yes);
    QTest::newRow("link folder, no") << int(tflLinkFolder) << int(DialogService::Answer::No);
}

void tst_FileField::deleteOrClear()
{
    QFETCH(int, type);
    QFETCH(int, answer);
    const bool yes = answer == int(DialogService::Answer::Yes);

    Field field{TTypeFileDatabase(type)};
    field.store(7, Report, QStringLiteral("report.pdf"));
    field.load(7, QStringLiteral("/srv/docs/report.pdf"));
    field.dialogs().answers = {DialogService::Answer(answer)};
    field.file->mniDeleteFileClick();

    QCOMPARE(field.dialogs().shown.size(), 1);
    const FakeDialogs::Shown &box = field.dialogs().shown.first();
    QCOMPARE(box.caption, QStringLiteral("Confirm"));
    QCOMPARE(box.text, QStringLiteral("Do you really want to delete the file from the database?"));
    QCOMPARE(box.icon, DialogService::Icon::Question);
    QCOMPARE(box.buttons, DialogService::Buttons::YesNo);

    QCOMPARE(field.file->dbFileName, yes ? QString() : QStringLiteral("/srv/docs/report.pdf"));
    QCOMPARE(field.file->text(), yes ? QString() : QStringLiteral("/srv/docs/report.pdf"));
    QCOMPARE(field.file->dbID, yes ? -1 : 7);
    // So that the next save writes NULL.
    QCOMPARE(field.file->dbFileIsChanged, yes);
    QCOMPARE(field.file->rightButton()->isEnabled(), !yes);
    // The row changes only when the record is saved.
    auto row = field.test.project->connection().query(QStringLiteral("SELECT Doc FROM Papers"));
    QCOMPARE(row->asBlob(0), Report);
}

QTEST_MAIN(tst_FileField)
#include "tst_filefield.moc"
