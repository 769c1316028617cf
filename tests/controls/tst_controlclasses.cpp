#include "TestProject.h"
#include "controls/ControlIcons.h"
#include "controls/DbEnums.h"
#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbEdit.h"
#include "controls/TdbEditCount.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbImageDataBase.h"
#include "controls/TdbPanel.h"
#include "forms/TdbForm.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

class tst_ControlClasses : public QObject
{
    Q_OBJECT

private slots:
    void newButtonDefaults();
    void iconName_data();
    void iconName();
    void enumNames_data();
    void enumNames();
    void editCountStartsReadOnlyAndEmpty();
    void doubleClickOpensHttpLinks_data();
    void doubleClickOpensHttpLinks();
    void doubleClickWithoutProjectDoesNothing();
    void checkBoxClicks_data();
    void checkBoxClicks();
    void comboBoxIds();
    void comboBoxNames();
    void fileControlConstruction();
    void fileControlMenuCaptions_data();
    void fileControlMenuCaptions();
    void panelPaintsItsOwnColour();
    void imageFieldPlaceholder();
};

void tst_ControlClasses::newButtonDefaults()
{
    TdbButton button;
    QCOMPARE(button.dbActionType, adbSearch);
    QCOMPARE(button.dbSortAsc, true);
    QCOMPARE(button.dbSortField, QString());
    QCOMPARE(button.dbParentTableId, -1);
    QCOMPARE(button.dbParentTable, QString());
    QCOMPARE(button.dbDoCloseForm, true);
    QCOMPARE(button.dbConfirmDelete, false);
    QCOMPARE(button.dbGeneralTableId, 0);
    QCOMPARE(button.dbReportOpenIn, rpoPreview);
    QCOMPARE(button.dbIconName(), QStringLiteral("none"));
    QCOMPARE(button.imageIndex(), -1);
    // Even with the image list assigned, "none" shows no glyph.
    button.setImages(ButtonIcons());
    QVERIFY(button.icon().isNull());
}

void tst_ControlClasses::iconName_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");

    QTest::newRow("Search") << "none"
                            << "Search" << 5;
    QTest::newRow("New is the first picture") << "none"
                                              << "New" << 0;
    QTest::newRow("Database is the last") << "none"
                                          << "Database" << 11;
    QTest::newRow("lower-case search keeps the glyph") << "Excel"
                                                       << "search" << 10;
    QTest::newRow("unknown name keeps the glyph") << "Save"
                                                  << "Floppy" << 8;
    QTest::newRow("empty name keeps the glyph") << "OK"
                                                << "" << 3;
    QTest::newRow("None in capitals is no built-in name") << "Exit"
                                                          << "None" << 9;
    QTest::newRow("none removes the glyph") << "Printer"
                                            << "none" << -1;
}

void tst_ControlClasses::iconName()
{
    QFETCH(QString, start);
    QFETCH(QString, name);
    QFETCH(int, index);

    TdbButton button;
    const QList<QIcon> icons = ButtonIcons();
    QCOMPARE(icons.size(), 12);
    button.setImages(icons);
    button.SetdbIconName(start);
    button.SetdbIconName(name);

    QCOMPARE(button.dbIconName(), name);
    QCOMPARE(button.imageIndex(), index);
    if (index < 0)
        QVERIFY(button.icon().isNull());
    else
        QCOMPARE(button.icon().cacheKey(), icons.at(index).cacheKey());
}

void tst_ControlClasses::enumNames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value"); // -1: not a name

    QTest::newRow("first action") << "action"
                                  << "adbNone" << 0;
    QTest::newRow("last action") << "action"
                                 << "adbGridToExcel" << 10;
    QTest::newRow("adbSQL") << "action"
                            << "adbSQL" << 6;
    QTest::newRow("action case counts") << "action"
                                        << "adbsearch" << -1;
    QTest::newRow("action with a blank") << "action"
                                         << "adbSearch " << -1;
    QTest::newRow("report first") << "report"
                                  << "rpoPreview" << 0;
    QTest::newRow("report last") << "report"
                                 << "rpoTIFF" << 9;
    QTest::newRow("report case counts") << "report"
                                        << "rpoPdf" << -1;
    QTest::newRow("file link folder") << "file"
                                      << "tflLinkFolder" << 2;
    QTest::newRow("file unknown") << "file"
                                  << "tflLink" << -1;
    QTest::newRow("check grayed") << "check"
                                  << "cbGrayed" << 2;
    QTest::newRow("check case counts") << "check"
                                       << "cbchecked" << -1;
}

void tst_ControlClasses::enumNames()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(int, value);

    std::optional<int> parsed;
    QString back;
    if (kind == QLatin1String("action")) {
        if (const auto v = actionDbTypeFromName(name)) {
            parsed = *v;
            back = actionDbTypeName(*v);
        }
    } else if (kind == QLatin1String("report")) {
        if (const auto v = reportOpenInFromName(name)) {
            parsed = *v;
            back = reportOpenInName(*v);
        }
    } else if (kind == QLatin1String("file")) {
        if (const auto v = typeFileDatabaseFromName(name)) {
            parsed = *v;
            back = typeFileDatabaseName(*v);
        }
    } else {
        if (const auto v = checkBoxStateFromName(name)) {
            parsed = *v;
            back = checkBoxStateName(*v);
        }
    }
    if (value < 0) {
        QVERIFY(!parsed);
    } else {
        QCOMPARE(parsed.value_or(-1), value);
        QCOMPARE(back, name);
    }
}

void tst_ControlClasses::editCountStartsReadOnlyAndEmpty()
{
    TdbEditCount counter;
    QVERIFY(counter.isReadOnly());
    QCOMPARE(counter.text(), QString());
    QCOMPARE(counter.dbBeginValue, 0);
}

void tst_ControlClasses::doubleClickOpensHttpLinks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("opened");

    QTest::newRow("http link") << "http://example.org/a?b=1"
                               << QStringList{"http://example.org/a?b=1"};
    QTest::newRow("capitals") << "HTTP://example.org" << QStringList();
    QTest::newRow("http later in the text") << "xhttp://example.org" << QStringList();
    QTest::newRow("leading blank") << " http://example.org" << QStringList();
    QTest::newRow("other scheme") << "https://example.org" << QStringList();
    QTest::newRow("mail") << "mailto:someone@example.org" << QStringList();
    QTest::newRow("empty") << "" << QStringList();
}

void tst_ControlClasses::doubleClickOpensHttpLinks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, opened);

    TestProject tp;
    TdbForm form(nullptr);
    form.setProject(tp.project.get());
    auto *edit = new TdbEdit(&form);
    edit->setDbText(text);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QTest::mouseDClick(edit, Qt::LeftButton);
    QCOMPARE(tp.shell.opened, opened);
    QCOMPARE(tp.dialogs.shown.size(), 0);

    // A desktop without a program for the address: the user is told, in Russian too.
    tp.shell.openResult = false;
    tp.project->LangStrings = TLang::russian();
    QTest::mouseDClick(edit, Qt::LeftButton);
    const QString told = QStringLiteral("Не найдена программа для открытия «%1».").arg(text);
    QCOMPARE(tp.dialogs.messages(), opened.isEmpty() ? QStringList() : QStringList{told});
}

void tst_ControlClasses::doubleClickWithoutProjectDoesNothing()
{
    // An edit on no form, and one on a form without a project: nothing to open with.
    TdbEdit loose;
    loose.setText(QStringLiteral("http://example.org"));
    loose.EditDblClick();

    TestProject tp;
    TdbForm form(nullptr);
    auto *edit = new TdbEdit(&form);
    edit->setText(QStringLiteral("http://example.org"));
    edit->EditDblClick();
    QVERIFY(tp.shell.opened.isEmpty());
}

void tst_ControlClasses::checkBoxClicks_data()
{
    QTest::addColumn<bool>("allowGrayed");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("afterClicks");

    QTest::newRow("grayed start, no grayed by clicks")
        << false << int(cbGrayed) << QList<int>{cbChecked, cbUnchecked, cbChecked, cbUnchecked};
    QTest::newRow("allowed: unchecked, grayed, checked")
        << true << int(cbUnchecked) << QList<int>{cbGrayed, cbChecked, cbUnchecked, cbGrayed};
    QTest::newRow("two states") << false << int(cbUnchecked)
                                << QList<int>{cbChecked, cbUnchecked, cbChecked};
}

void tst_ControlClasses::checkBoxClicks()
{
    QFETCH(bool, allowGrayed);
    QFETCH(int, start);
    QFETCH(QList<int>, afterClicks);

    TdbCheckBox box;
    box.setAllowGrayed(allowGrayed);
    box.setState(TCheckBoxState(start));
    QCOMPARE(int(box.state()), start);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    for (int expected : afterClicks) {
        QTest::mouseClick(&box, Qt::LeftButton);
        QCOMPARE(int(box.state()), expected);
    }
}

void tst_ControlClasses::comboBoxIds()
{
    TdbComboBox combo;
    QVERIFY(!combo.isEditable());
    QCOMPARE(combo.dbItemID(), -1);

    combo.AddRecord(-1, QString());
    combo.AddRecord(7, QStringLiteral("Smith"));
    combo.AddRecord(12, QStringLiteral("Jones"));
    combo.AddRecord(7, QStringLiteral("Smith again"));
    QCOMPARE(combo.count(), 4);
    QCOMPARE(combo.itemIDs(), (QStringList{"-1", "7", "12", "7"}));

    combo.setDbItemID(7);
    QCOMPARE(combo.currentIndex(), 1); // the first item with that id
    QCOMPARE(combo.dbItemID(), 7);
    combo.setDbItemID(99);
    QCOMPARE(combo.currentIndex(), 1); // no such id: the selection stays
    combo.setDbItemID(-1);
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(combo.dbItemID(), -1); // the empty first item

    // Setting the id is the program's doing, not the user's pick.
    QSignalSpy picked(&combo, &QComboBox::activated);
    combo.setDbItemID(12);
    QCOMPARE(picked.count(), 0);

    combo.Clear();
    QCOMPARE(combo.count(), 0);
    QCOMPARE(combo.itemIDs(), QStringList());
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(combo.dbItemID(), -1);
}

void tst_ControlClasses::comboBoxNames()
{
    TdbComboBox combo;
    QCOMPARE(combo.dbGetTableName(), QString());
    combo.dbForeignKey = QStringLiteral("Orders.id_Customers2");
    QCOMPARE(combo.dbGetTableName(), QStringLiteral("Customers"));
    QCOMPARE(combo.dbForeignKeyShort(), QStringLiteral("id_Customers2"));
    QCOMPARE(combo.dropDownCount(), 8);
}

void tst_ControlClasses::fileControlConstruction()
{
    TdbFileToDatabase file;
    QVERIFY(file.isReadOnly());
    QCOMPARE(file.dbID, -1);
    QCOMPARE(file.dbType, tflStore);
    QCOMPARE(file.dbFileIsChanged, false);
    // Before any record the right button can be used.
    QVERIFY(file.rightButton()->isEnabled());

    const QList<QAction *> items = file.popupMenu()->actions();
    QCOMPARE(items.size(), 4);
    QCOMPARE(items.at(0)->objectName(), QStringLiteral("mniRunFile"));
    QCOMPARE(items.at(0)->text(), QStringLiteral("Open file"));
    QCOMPARE(items.at(1)->objectName(), QStringLiteral("mniSaveFile"));
    QCOMPARE(items.at(1)->text(), QStringLiteral("Save file"));
    QVERIFY(items.at(2)->isSeparator());
    QCOMPARE(items.at(3)->objectName(), QStringLiteral("mniDeleteFile"));
    QCOMPARE(items.at(3)->text(), QStringLiteral("Delete file"));

    file.dbFileName = QStringLiteral("/tmp/report.pdf");
    file.setText(QStringLiteral("report.pdf"));
    file.dbID = 7;
    file.dbFileIsChanged = true;
    file.ClearEx();
    QCOMPARE(file.text(), QString());
    QCOMPARE(file.dbFileName, QString());
    QCOMPARE(file.dbID, -1);
    QCOMPARE(file.dbFileIsChanged, false);
    QVERIFY(!file.rightButton()->isEnabled());
}

void tst_ControlClasses::fileControlMenuCaptions_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("save"); // empty: hidden
    QTest::addColumn<QString>("remove");

    QTest::newRow("store") << int(tflStore) << "Open file"
                           << "Save file"
                           << "Delete file";
    QTest::newRow("link file") << int(tflLinkFile) << "Open file"
                               << "Open folder with file"
                               << "Clear";
    QTest::newRow("link folder") << int(tflLinkFolder) << "Open"
                                 << ""
                                 << "Clear";
}

void tst_ControlClasses::fileControlMenuCaptions()
{
    QFETCH(int, type);
    QFETCH(QString, run);
    QFETCH(QString, save);
    QFETCH(QString, remove);

    TdbFileToDatabase file;
    // A folder control first, so that switching back shows every caption set anew.
    file.dbType = tflLinkFolder;
    file.PopupMenuPopup();
    file.dbType = TTypeFileDatabase(type);
    emit file.popupMenu()->aboutToShow();

    QCOMPARE(file.mniRunFile()->text(), run);
    QCOMPARE(file.mniSaveFile()->isVisible(), !save.isEmpty());
    if (!save.isEmpty())
        QCOMPARE(file.mniSaveFile()->text(), save);
    QCOMPARE(file.mniDeleteFile()->text(), remove);
}

void tst_ControlClasses::panelPaintsItsOwnColour()
{
    QWidget container;
    container.setAutoFillBackground(true);
    QPalette palette = container.palette();
    palette.setColor(QPalette::Window, Qt::red);
    container.setPalette(palette);
    auto *panel = new TdbPanel(&container);
    panel->setGeometry(10, 10, 40, 30);
    panel->setColor(QColor(0, 128, 255));

    const QImage image = container.grab().toImage();
    QCOMPARE(image.pixel(30, 25), qRgb(0, 128, 255));
    QCOMPARE(image.pixel(5, 5), qRgb(255, 0, 0));
    // The bevel: light along the top, dark along the bottom edge.
    QCOMPARE(image.pixel(30, 10), panel->palette().color(QPalette::Light).rgb());
    QCOMPARE(image.pixel(30, 39), panel->palette().color(QPalette::Dark).rgb());

    panel->setBevelOuter(bvNone);
    QCOMPARE(container.grab().toImage().pixel(30, 10), qRgb(0, 128, 255));
}

void tst_ControlClasses::imageFieldPlaceholder()
{
    TdbImageDataBase image;
    QCOMPARE(image.dbImageIsChanged, false);
    QCOMPARE(image.dbFileName, QString());
    QVERIFY(image.center());
    QCOMPARE(image.cursor().shape(), Qt::PointingHandCursor);

    image.resize(100, 80);
    image.show();
    QVERIFY(QTest::qWaitForWindowExposed(&image));
    const QImage shown = image.image();
    QCOMPARE(shown.size(), QSize(100, 80));
    const QRgb face = image.palette().color(QPalette::Button).rgb();
    QCOMPARE(shown.pixel(50, 40), face);
    // A dotted black frame: black and face pixels alternate along every edge.
    const auto blackOnEdge = [&shown](QPoint from, QPoint step, int length) {
        int black = 0;
        for (int i = 0; i < length; ++i)
            black += shown.pixel(from + i * step) == qRgb(0, 0, 0);
        return black;
    };
    for (int black : {blackOnEdge({0, 0}, {1, 0}, 100), blackOnEdge({0, 79}, {1, 0}, 100),
                      blackOnEdge({0, 0}, {0, 1}, 80), blackOnEdge({99, 0}, {0, 1}, 80)})
        QVERIFY2(black >= 20 && black <= 60, qPrintable(QString::number(black)));
    QCOMPARE(blackOnEdge({1, 1}, {1, 0}, 98), 0);

    // Clear keeps the change flag; a resize redraws the placeholder at the new size.
    image.dbImageIsChanged = true;
    image.Clear();
    QCOMPARE(image.dbImageIsChanged, true);
    image.resize(60, 40);
    QCOMPARE(image.image().size(), QSize(60, 40));
}

QTEST_MAIN(tst_ControlClasses)
#include "tst_controlclasses.moc"
