#include "TestApplication.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Every line but the one the dialog owns must come back byte for byte.
const QByteArray kSettings = "; written by hand\r\n[Options]\r\nmniReport=0\r\n"
                             "server=/mnt/office/old.db\r\n[DisableUpperCase]\r\nOrders.name=1\r\n"
                             "[Grids]\r\nfrmMain.grid.ColCount=2\r\nfrmMain.grid.0=64\r\n";

} // namespace

class tst_OptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    void showsCurrentChoice_data();
    void showsCurrentChoice();
    void appFolderRemovesOnlyServer();
    void fileNameWritesServer_data();
    void fileNameWritesServer();
    void emptyFileNameWritesNothing();
    void missingFolderIsRefusedAtOnce_data();
    void missingFolderIsRefusedAtOnce();
    void cancelWritesNothing();
    void unwritableSettings();
    void openFileTakesOnlyExistingFiles();
    void reportItemFollowsSettingsAtEveryShow();
    void russianCaptions();
    void shareHintShowsWhole_data();
    void shareHintShowsWhole();
};

void tst_OptionsDialog::showsCurrentChoice_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("appFolder");
    QTest::addColumn<QString>("path");
    QTest::newRow("no settings.ini") << QByteArray() << true << "";
    QTest::newRow("empty server") << QByteArray("[Options]\nserver=\n") << true << "";
    QTest::newRow("configured") << kSettings << false << "/mnt/office/old.db";
}

void tst_OptionsDialog::showsCurrentChoice()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, appFolder);
    QFETCH(QString, path);
    TestApplication app;
    if (!settings.isEmpty())
        app.dir.write("settings.ini", settings);
    app.options->show();
    QCOMPARE(app.options->rbAppFolder->isChecked(), appFolder);
    QCOMPARE(app.options->rbDBFilename->isChecked(), !appFolder);
    QCOMPARE(app.options->edFileName->isEnabled(), !appFolder);
    QCOMPARE(app.options->bOpenFile->isEnabled(), !appFolder);
    QCOMPARE(app.options->edFileName->text(), path);
    app.options->rbDBFilename->click();
    QVERIFY(app.options->edFileName->isEnabled());
    app.options->rbAppFolder->click();
    QVERIFY(!app.options->edFileName->isEnabled());
}

void tst_OptionsDialog::appFolderRemovesOnlyServer()
{
    TestApplication app;
    app.dir.write("settings.ini", kSettings);
    app.options->show();
    app.options->rbAppFolder->click();
    app.options->bOK->click();
    QByteArray expected = kSettings;
    expected.replace("server=/mnt/office/old.db\r\n", "");
    QCOMPARE(app.dir.read("settings.ini"), expected);
    QCOMPARE(app.dialogs.shown.size(), 1);
    QCOMPARE(app.dialogs.shown[0].caption, QStringLiteral("Information"));
    QCOMPARE(app.dialogs.shown[0].text,
             QStringLiteral("Restart the program to apply the settings."));
    QVERIFY(!app.options->isVisible());
}

void tst_OptionsDialog::fileNameWritesServer_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QByteArray>("expected");
    // %1 stands for the path, a file yet to come in a folder that is there.
    QTest::newRow("replaces in place")
        << kSettings << QByteArray(kSettings).replace("/mnt/office/old.db", "%1");
    QTest::newRow("no settings.ini") << QByteArray() << QByteArray("[Options]\r\nserver=%1\r\n");
    QTest::newRow("added to its section")
        << QByteArray("[Options]\nmniReport=1\n[Grids]\na=1\n")
        << QByteArray("[Options]\nmniReport=1\nserver=%1\n[Grids]\na=1\n");
}

void tst_OptionsDialog::fileNameWritesServer()
{
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, expected);
    TestApplication app;
    TempProject share;
    if (!settings.isEmpty())
        app.dir.write("settings.ini", settings);
    app.options->show();
    app.options->rbDBFilename->click();
    // Stored as typed: the file itself need not be there yet.
    const QString path = share.path("x.db");
    app.options->edFileName->setText(path);
    app.options->bOK->click();
    QCOMPARE(app.dir.read("settings.ini"), expected.replace("%1", path.toUtf8()));
    QCOMPARE(app.dialogs.messages(),
             QStringList{QStringLiteral("Restart the program to apply the settings.")});
}

void tst_OptionsDialog::emptyFileNameWritesNothing()
{
    TestApplication app;
    app.dir.write("settings.ini", kSettings);
    app.options->show();
    app.options->edFileName->clear();
    app.options->bOK->click();
    QCOMPARE(app.dir.read("settings.ini"), kSettings);
}

void tst_OptionsDialog::missingFolderIsRefusedAtOnce_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("folder"); // as the message names it; %1 the project folder
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    const QString english = QStringLiteral("The folder of the database file does not exist.");
    QTest::newRow("a full path") << 0x0409 << "/nonexistent/office/shop.db"
                                 << "/nonexistent/office"
                                 << "Error" << english;
    QTest::newRow("relative to the project folder") << 0x0409 << "data/shop.db"
                                                    << "%1data"
                                                    << "Error" << english;
    QTest::newRow("a Windows share, which is not there here") << 0x0409 << "\\\\PC\\share\\shop.db"
                                                              << "\\\\PC\\share"
                                                              << "Error" << english;
    QTest::newRow("Russian") << 0x0419 << "/nonexistent/office/shop.db"
                             << "/nonexistent/office"
                             << "Ошибка"
                             << "Папка для файла базы данных не существует.";
}

// A location whose folder is not there could never hold the database: the dialog says so
// when OK is pressed, keeps the old setting and stays open for another try.
void tst_OptionsDialog::missingFolderIsRefusedAtOnce()
{
    QFETCH(int, languageId);
    QFETCH(QString, typed);
    QFETCH(QString, folder);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    TestApplication app;
    app.project->languageId = languageId;
    app.start();
    app.dialogs.shown.clear();
    app.dir.write("settings.ini", kSettings);
    app.options->show();
    app.options->rbDBFilename->click();
    app.options->edFileName->setText(typed);
    app.options->bOK->click();
    QCOMPARE(app.dialogs.shown.size(), 1);
    QCOMPARE(app.dialogs.shown.first().caption, caption);
    QCOMPARE(app.dialogs.shown.first().text.split(u'\n'),
             (QStringList{text, folder.arg(app.project->folder())}));
    QCOMPARE(app.dir.read("settings.ini"), kSettings);
    QVERIFY(app.options->isVisible());

    app.options->hide();
}

void tst_OptionsDialog::cancelWritesNothing()
{
    TestApplication app;
    app.dir.write("settings.ini", kSettings);
    app.options->show();
    app.options->rbAppFolder->click();
    app.options->bCancel->click();
    QCOMPARE(app.dir.read("settings.ini"), kSettings);
    QVERIFY(app.dialogs.shown.isEmpty());
    QVERIFY(!app.options->isVisible());
}

void tst_OptionsDialog::unwritableSettings()
{
    // A settings.ini that is a folder cannot be written by anybody, root included.
    TestApplication app;
    QDir(app.dir.folder()).mkdir("settings.ini");
    app.options->show();
    app.options->rbDBFilename->click();
    app.options->edFileName->setText(app.dir.path("shop.db"));
    app.options->bOK->click();
    QCOMPARE(app.dialogs.errors(),
             QStringList{QStringLiteral("Unable to write to ") + app.dir.path("settings.ini")});
    QVERIFY(app.dialogs.messages().isEmpty());
    QVERIFY(app.options->isVisible());
    app.options->hide();
}

void tst_OptionsDialog::openFileTakesOnlyExistingFiles()
{
    TestApplication app;
    app.dir.write("data/shop.db", "x");
    app.dialogs.fileAnswers = {app.dir.path("data/shop.db"), app.dir.path("data/none.db")};
    app.options->show();
    app.options->rbDBFilename->click();
    app.options->bOpenFile->click();
    QCOMPARE(app.options->edFileName->text(), app.dir.path("data/shop.db"));
    app.options->bOpenFile->click();
    QCOMPARE(app.options->edFileName->text(), app.dir.path("data/shop.db"));
    app.options->hide();
}

void tst_OptionsDialog::reportItemFollowsSettingsAtEveryShow()
{
    TestApplication app;
    app.dir.write("settings.ini", "[Options]\nmniReport=0\n");
    app.options->show();
    QVERIFY(!app.main->mniReport->isVisible());
    app.options->hide();
    app.dir.write("settings.ini", "[Options]\nmniReport=1\n");
    app.options->show();
    QVERIFY(app.main->mniReport->isVisible());
    app.options->hide();
}

void tst_OptionsDialog::russianCaptions()
{
    TestApplication app;
    app.project->languageId = 0x0419;
    app.start();
    QCOMPARE(app.options->gbDatabase->title(), QStringLiteral(" Файл базы данных "));
    QCOMPARE(app.options->rbAppFolder->text(),
             QStringLiteral("Сохранять файл базы данных в папке с программой."));
    QCOMPARE(app.options->bCancel->text(), QStringLiteral("Отмена"));
    QCOMPARE(app.options->bOK->text(), QStringLiteral("OK"));
    app.options->show();
    app.options->bOK->click();
    QCOMPARE(app.dialogs.shown.last().caption, QStringLiteral("Информация"));
    QCOMPARE(app.dialogs.shown.last().text,
             QStringLiteral("Для применения настроек, необходимо перезапустить приложение."));
}

void tst_OptionsDialog::shareHintShowsWhole_data()
{
    QTest::addColumn<int>("languageId");
    QTest::newRow("English") << 0x0409;
    QTest::newRow("Russian") << 0x0419;
}

// The hint under the file name names a mounted share, and all of it is readable in both
// languages (the Russian text is longer than one line of the box).
void tst_OptionsDialog::shareHintShowsWhole()
{
    QFETCH(int, languageId);
    TestApplication app;
    app.project->languageId = languageId;
    app.start();
    const QLabel *hint = app.options->lbPath;
    QVERIFY(hint->text().contains(QStringLiteral("/mnt/PCNAME/Folder/sqlite.db")));
    QVERIFY(!hint->text().contains(u'\\'));
    const bool fitsOneLine =
        hint->fontMetrics().horizontalAdvance(hint->text()) <= hint->contentsRect().width();
    QVERIFY(fitsOneLine ||
            (hint->wordWrap() && hint->heightForWidth(hint->width()) <= hint->height()));
    QVERIFY(hint->geometry().bottom() < app.options->gbDatabase->height());
}

QTEST_MAIN(tst_OptionsDialog)
#include "tst_optionsdialog.moc"
