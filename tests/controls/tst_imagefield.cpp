#include "controls/ImageToolbar.h"
#include "controls/TdbImageDataBase.h"
#include "controls/TdbPanel.h"
#include "forms/TdbForm.h"
#include "project/Project.h"

#include "FakeServices.h"
#include "TempProject.h"
#include "TestApplication.h"

#include <QBuffer>
#include <QCursor>
#include <QEnterEvent>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QtTest>

namespace {

// The fake dialogs, also keeping the default extension each save dialog was given.
struct Dialogs : FakeDialogs
{
    QStringList defaultSuffixes;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &directory, const QString &defaultSuffix) override
    {
        defaultSuffixes.append(defaultSuffix);
        return FakeDialogs::saveFileName(parent, caption, filter, directory, defaultSuffix);
    }
};

// A picture field at (20, 30), 120 x 90, on a shown form of a project on a temporary folder.
struct Field
{
    TempProject dir;
    Dialogs dialogs;
    FakeShell shell;
    Project project{dir.folder(), dialogs, shell};
    TdbForm form{nullptr};
    TdbImageDataBase *image = nullptr;
    QList<QImage> viewed;

    Field()
    {
        form.setProject(&project);
        form.resize(400, 300);
        image = new TdbImageDataBase(&form);
        image->setGeometry(20, 30, 120, 90);
        project.showImageViewer = [this](const QImage &picture) { viewed.append(picture); };
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qWarning("the form was not shown");
    }
    ImageToolbar *toolBar() const { return image->toolBar(); }
    // The mouse comes onto the picture.
    void enter() const
    {
        const QPoint inside(image->width() / 2, image->height() / 2);
        QCursor::setPos(image->mapToGlobal(inside));
        QEnterEvent event(inside, image->mapTo(&form, inside), image->mapToGlobal(inside));
        QApplication::sendEvent(image, &event);
    }
    // The mouse leaves widget with its pointer at a point of the picture's client area.
    void leave(QWidget *widget, QPoint clientPos) const
    {
        QCursor::setPos(image->mapToGlobal(clientPos));
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(widget, &event);
    }
    // A picture file in the project folder, answered by the next file dialog.
    QString pictureFile(const QString &name, const QByteArray &bytes) const
    {
        dir.write(name, bytes);
        return dir.path(name);
    }
    void open(const QString &path)
    {
        dialogs.fileAnswers.append(path);
        image->ToolButtonOpenClick();
    }
};

// A picture encoded as Qt would not encode it itself: an uncommon quality and trailing
// bytes after the image data, which decoders skip and any re-encoding would lose.
QByteArray encodedPicture(const char *format, QColor colour, int quality)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(colour);
    QPainter(&picture).fillRect(5, 5, 10, 10, Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format, quality);
    return bytes + QByteArrayLiteral("trailing bytes only a copy keeps");
}

QByteArray png(QColor colour = Qt::blue)
{
    return encodedPicture("PNG", colour, 100);
}

QByteArray jpeg(QColor colour = Qt::red)
{
    return encodedPicture("JPEG", colour, 93);
}

const QString PictureFilter = QStringLiteral(
    "All (*.gif *.png *.jpg *.jpeg *.bmp);;GIF Image (*.gif);;Portable Network Graphics "
    "(*.png);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp)");

// The button-face rectangle at the control's size with a dotted black frame.
bool isPlaceholder(const TdbImageDataBase &image)
{
    const QImage shown = image.image();
    if (shown.size() != image.size() || shown.pixel(shown.width() / 2, shown.height() / 2) !=
                                            image.palette().color(QPalette::Button).rgb())
        return false;
    int black = 0;
    for (int x = 0; x < shown.width(); ++x)
        black += shown.pixel(x, 0) == qRgb(0, 0, 0);
    return black > 0 && black < shown.width();
}

} // namespace

class tst_ImageField : public QObject
{
    Q_OBJECT

private slots:
    void toolBarLivesInTheControlsContainer();
    void toolBarGoesWithTheControl();
    void enterShowsToolBarCentredOverTheTopEdge();
    void leaveHidesToolBarOnlyAcrossTheEdge_data();
    void leaveHidesToolBarOnlyAcrossTheEdge();
    void leavingTheToolBarOutsideThePictureHidesIt();
    void open_data();
    void open();
    void openedPictureEnablesSaveAndDelete();
    void saveWritesThePicturesOwnBytes_data();
    void saveWritesThePicturesOwnBytes();
    void saveToAnUnwritableFileShowsTheError();
    void remove_data();
    void remove();
    void emptyControlIgnoresSaveDeleteAndClick();
    void clickShowsThePictureInTheViewer();
    void builtFieldUsesTheProgramsViewerAndItsPanel();
    void dialogFilter_data();
    void dialogFilter();
    void toolBarAndDialogsSpeakTheInterfaceLanguage_data();
    void toolBarAndDialogsSpeakTheInterfaceLanguage();
};

void tst_ImageField::toolBarLivesInTheControlsContainer()
{
    Field field;
    QCOMPARE(field.toolBar()->parentWidget(), &field.form);
    QVERIFY(!field.toolBar()->isVisible());
    const QList<QToolButton *> buttons = field.toolBar()->findChildren<QToolButton *>();
    QCOMPARE(buttons.size(), 3);
    for (QToolButton *button : buttons) {
        QCOMPARE(button->size(), QSize(26, 26));
        QCOMPARE(button->iconSize(), QSize(24, 24));
    }

    // Moved into a panel, as the builder places a picture inside one: the toolbar follows
    // once the bounds are set, and still shows over the picture there.
    auto *panel = new TdbPanel(&field.form);
    panel->setGeometry(50, 60, 300, 200);
    panel->show();
    field.image->setParent(panel);
    field.image->setGeometry(10, 20, 120, 90);
    field.image->show();
    QCOMPARE(field.toolBar()->parentWidget(), panel);
    field.enter();
    QVERIFY(field.toolBar()->isVisible());
    QCOMPARE(field.toolBar()->pos(), QPoint(10 + 60 - field.toolBar()->width() / 2, 21));

    // Hidden with the picture: a sibling would otherwise stay behind.
    field.image->hide();
    QVERIFY(!field.toolBar()->isVisible());
}

void tst_ImageField::toolBarGoesWithTheControl()
{
    Field field;
    QPointer<ImageToolbar> toolBar = field.toolBar();
    delete field.image;
    QVERIFY(toolBar.isNull());

    // The container going first takes both, in whichever order it deletes them.
    auto *panel = new TdbPanel(&field.form);
    auto *image = new TdbImageDataBase(panel);
    image->setGeometry(0, 0, 50, 40);
    toolBar = image->toolBar();
    QPointer<TdbImageDataBase> control = image;
    delete panel;
    QVERIFY(toolBar.isNull());
    QVERIFY(control.isNull());
}

void tst_ImageField::enterShowsToolBarCentredOverTheTopEdge()
{
    Field field;
    field.enter();
    ImageToolbar *toolBar = field.toolBar();
    QVERIFY(toolBar->isVisible());
    QCOMPARE(toolBar->width(), 78);
    QCOMPARE(toolBar->pos(), QPoint(20 + 120 / 2 - 78 / 2, 31));
    QVERIFY(toolBar->toolButtonOpen()->isEnabled());
    QVERIFY(!toolBar->toolButtonSave()->isEnabled());
    QVERIFY(!toolBar->toolButtonDelete()->isEnabled());
    // Open, Save, Delete from left to right.
    QVERIFY(toolBar->toolButtonOpen()->x() < toolBar->toolButtonSave()->x());
    QVERIFY(toolBar->toolButtonSave()->x() < toolBar->toolButtonDelete()->x());
    // Over the picture, not under it.
    QCOMPARE(field.form.childAt(60, 40), toolBar->toolButtonOpen());
}

void tst_ImageField::leaveHidesToolBarOnlyAcrossTheEdge_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("stays");
    // The picture is 120 x 90; the toolbar covers x 21 to 98, y 1 to 26 of it.
    QTest::newRow("onto the toolbar, deep inside") << QPoint(60, 10) << true;
    QTest::newRow("onto the toolbar in the edge band") << QPoint(60, 2) << true;
    QTest::newRow("inside, below the toolbar") << QPoint(60, 50) << true;
    QTest::newRow("5 from the left") << QPoint(5, 50) << true;
    QTest::newRow("4 from the left") << QPoint(4, 50) << false;
    QTest::newRow("5 from the right") << QPoint(115, 50) << true;
    QTest::newRow("4 from the right") << QPoint(116, 50) << false;
    QTest::newRow("5 from the bottom") << QPoint(60, 85) << true;
    QTest::newRow("4 from the bottom") << QPoint(60, 86) << false;
    QTest::newRow("top band beside the toolbar") << QPoint(10, 4) << false;
    QTest::newRow("above the picture") << QPoint(60, -10) << false;
    QTest::newRow("right of the picture") << QPoint(130, 50) << false;
}

void tst_ImageField::leaveHidesToolBarOnlyAcrossTheEdge()
{
    QFETCH(QPoint, at);
    QFETCH(bool, stays);
    Field field;
    field.enter();
    field.leave(field.image, at);
    QCOMPARE(field.toolBar()->isVisible(), stays);
    QCOMPARE(field.image->toolBarStaysAt(at), stays);
}

void tst_ImageField::leavingTheToolBarOutsideThePictureHidesIt()
{
    Field field;
    field.enter();
    field.leave(field.image, QPoint(60, 10));
    QVERIFY(field.toolBar()->isVisible());
    // Back down onto the picture: still there.
    field.leave(field.toolBar(), QPoint(60, 40));
    QVERIFY(field.toolBar()->isVisible());
    // Up off the toolbar and out across the picture's top edge.
    field.leave(field.toolBar(), QPoint(60, -3));
    QVERIFY(!field.toolBar()->isVisible());
}

void tst_ImageField::open_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("decoded");
    QTest::addColumn<bool>("errorShown");

    QTest::newRow("png") << "photo.png" << png() << true << true << false;
    QTest::newRow("jpeg in capitals") << "PHOTO.JPG" << jpeg() << true << true << false;
    QTest::newRow("cancelled") << "" << QByteArray() << false << false << false;
    QTest::newRow("vanished before the dialog closed")
        << "missing.png" << QByteArray() << false << false << false;
    QTest::newRow("not a picture")
        << "broken.png" << QByteArray("no picture here") << false << false << true;
    // Not one of the picture kinds: the name is taken, the picture is not.
    QTest::newRow("other extension") << "scan.tif" << png() << true << false << false;
}

void tst_ImageField::open()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, taken);
    QFETCH(bool, decoded);
    QFETCH(bool, errorShown);

    Field field;
    // A picture loaded from the record before the user opens another.
    const QByteArray before = jpeg(Qt::green);
    QBuffer stream;
    stream.setData(before);
    stream.open(QIODevice::ReadOnly);
    field.image->dbFileName = QStringLiteral("C:\\Pictures\\before.jpg");
    field.image->LoadPictureFromStream(stream, field.image->dbFileName);

    QString path;
    if (fileName.isEmpty())
        path = QString();
    else if (bytes.isEmpty())
        path = field.dir.path(fileName);
    else
        path = field.pictureFile(fileName, bytes);
    // The dialog starts in the folder chosen last, and a picture taken moves it there.
    const QString start = field.dir.path(QStringLiteral("start"));
    QVERIFY(QDir().mkpath(start));
    field.project.LastSelectedFolder = start;
    field.open(path);

    QCOMPARE(field.dialogs.shown.first().kind, QStringLiteral("open"));
    QCOMPARE(field.dialogs.shown.first().caption, QString());
    QCOMPARE(field.dialogs.fileDialogFilters, QStringList{PictureFilter});
    QCOMPARE(field.dialogs.fileDialogDirectories, QStringList{start});
    QCOMPARE(field.project.LastSelectedFolder, taken ? QFileInfo(path).absolutePath() : start);
    QCOMPARE(field.image->dbFileName, taken ? path : QStringLiteral("C:\\Pictures\\before.jpg"));
    QCOMPARE(field.image->dbImageIsChanged, taken);
    QCOMPARE(field.image->encodedBytes(), decoded ? bytes : before);
    if (errorShown) {
        QCOMPARE(field.dialogs.errors().size(), 1);
        QVERIFY2(field.dialogs.errors().first().contains(QStringLiteral("PNG")),
                 qPrintable(field.dialogs.errors().first()));
    } else {
        QCOMPARE(field.dialogs.errors(), QStringList());
    }
}

void tst_ImageField::openedPictureEnablesSaveAndDelete()
{
    Field field;
    field.enter();
    QVERIFY(!field.toolBar()->toolButtonSave()->isEnabled());
    field.dialogs.fileAnswers.append(field.pictureFile("photo.png", png()));
    QTest::mouseClick(field.toolBar()->toolButtonOpen(), Qt::LeftButton);
    QCOMPARE(field.image->dbFileName, field.dir.path("photo.png"));
    field.leave(field.image, QPoint(-10, -10));
    field.enter();
    QVERIFY(field.toolBar()->toolButtonSave()->isEnabled());
    QVERIFY(field.toolBar()->toolButtonDelete()->isEnabled());
}

void tst_ImageField::saveWritesThePicturesOwnBytes_data()
{
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("suggestedName");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("png as png") << "photo.png" << png() << "copy.png"
                                << "photo.png"
                                << "png";
    // The user's extension does not change the format.
    QTest::newRow("png typed as bmp") << "photo.png" << png() << "copy.bmp"
                                      << "photo.png"
                                      << "png";
    QTest::newRow("jpeg, not recompressed") << "photo.jpeg" << jpeg() << "copy.jpeg"
                                            << "photo.jpeg"
                                            << "jpeg";
    QTest::newRow("stored under a Windows path")
        << "C:\\Pictures\\holiday.JPG" << jpeg() << "holiday.jpg"
        << "holiday.JPG"
        << "JPG";
}

void tst_ImageField::saveWritesThePicturesOwnBytes()
{
    QFETCH(QString, storedName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, target);
    QFETCH(QString, suggestedName);
    QFETCH(QString, suffix);

    Field field;
    // As a record loads it: the stored name first, then the bytes.
    QBuffer stream;
    stream.setData(bytes);
    stream.open(QIODevice::ReadOnly);
    field.image->dbFileName = storedName;
    field.image->LoadPictureFromStream(stream, storedName);
    QVERIFY(field.image->hasPicture());

    const QString targetPath = field.dir.path(target);
    field.dialogs.fileAnswers.append(targetPath);
    const QString start = field.dir.path(QStringLiteral("start"));
    QVERIFY(QDir().mkpath(start));
    field.project.LastSelectedFolder = start;
    field.image->ToolButtonSaveClick();

    QCOMPARE(field.dialogs.shown.size(), 1);
    QCOMPARE(field.dialogs.shown.first().kind, QStringLiteral("save"));
    QCOMPARE(field.dialogs.fileDialogFilters, QStringList{PictureFilter});
    // The suggested name in the folder chosen last, which the save then moves.
    QCOMPARE(field.dialogs.fileDialogDirectories, QStringList{QDir(start).filePath(suggestedName)});
    QCOMPARE(field.project.LastSelectedFolder, QFileInfo(targetPath).absolutePath());
    QCOMPARE(field.dialogs.defaultSuffixes, QStringList{suffix});
    QCOMPARE(field.dir.read(target), bytes);
    QCOMPARE(field.image->dbImageIsChanged, false);
}

void tst_ImageField::saveToAnUnwritableFileShowsTheError()
{
    Field field;
    field.open(field.pictureFile("photo.png", png()));
    const QString target = field.dir.path("no such folder/copy.png");
    field.dialogs.fileAnswers.append(target);
    field.image->ToolButtonSaveClick();
    QCOMPARE(field.dialogs.errors().size(), 1);
    QVERIFY(field.dialogs.errors().first().contains(QStringLiteral("copy.png")));
    QVERIFY(!QFile::exists(target));

    // Cancelling writes nothing and says nothing.
    field.dialogs.shown.clear();
    field.image->ToolButtonSaveClick();
    QCOMPARE(field.dialogs.errors(), QStringList());
}

void tst_ImageField::remove_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("removed");
    QTest::newRow("no") << false << int(DialogService::Answer::No) << false;
    QTest::newRow("yes") << false << int(DialogService::Answer::Yes) << true;
    QTest::newRow("yes, in Russian") << true << int(DialogService::Answer::Yes) << true;
}

void tst_ImageField::remove()
{
    QFETCH(bool, russian);
    QFETCH(int, answer);
    QFETCH(bool, removed);

    Field field;
    if (russian)
        field.project.LangStrings = TLang::russian();
    const QString path = field.pictureFile("photo.png", png());
    field.open(path);
    field.image->dbImageIsChanged = false;
    field.dialogs.shown.clear();
    field.dialogs.answers.append(DialogService::Answer(answer));
    field.image->ToolButtonDeleteClick();

    QCOMPARE(field.dialogs.shown.size(), 1);
    const FakeDialogs::Shown &box = field.dialogs.shown.first();
    const TLang &lang = field.project.LangStrings;
    QCOMPARE(box.caption, lang.Confirm);
    QCOMPARE(box.text, lang.Are_you_sure_you_want_to_delete_the_image_from_the_database);
    if (!russian)
        QCOMPARE(box.text,
                 QStringLiteral("Are you sure you want to delete the image from the database?"));
    QCOMPARE(box.icon, DialogService::Icon::Information);
    QCOMPARE(box.buttons, DialogService::Buttons::YesNo);

    QCOMPARE(field.image->dbFileName, removed ? QString() : path);
    QCOMPARE(field.image->dbImageIsChanged, removed);
    QCOMPARE(isPlaceholder(*field.image), removed);

    // Clear, as a new record does it, keeps the flag and shows the placeholder.
    field.image->Clear();
    QCOMPARE(field.image->dbImageIsChanged, removed);
    QVERIFY(isPlaceholder(*field.image));
}

void tst_ImageField::emptyControlIgnoresSaveDeleteAndClick()
{
    Field field;
    field.image->ToolButtonSaveClick();
    field.image->ToolButtonDeleteClick();
    QTest::mouseClick(field.image, Qt::LeftButton);
    QCOMPARE(field.dialogs.shown.size(), 0);
    QCOMPARE(field.viewed.size(), 0);
}

void tst_ImageField::clickShowsThePictureInTheViewer()
{
    Field field;
    field.open(field.pictureFile("photo.png", png()));
    QTest::mouseClick(field.image, Qt::LeftButton, {}, QPoint(60, 60));
    QCOMPARE(field.viewed.size(), 1);
    QCOMPARE(field.viewed.first(), field.image->image());
    QCOMPARE(field.viewed.first().size(), QSize(40, 30));

    // A right click, or a press that ends outside the picture, is no click.
    QTest::mouseClick(field.image, Qt::RightButton, {}, QPoint(60, 60));
    QTest::mousePress(field.image, Qt::LeftButton, {}, QPoint(60, 60));
    QTest::mouseRelease(field.image, Qt::LeftButton, {}, QPoint(200, 60));
    QCOMPARE(field.viewed.size(), 1);

    // Without a viewer (a project the program entry did not wire) a click does nothing.
    field.project.showImageViewer = nullptr;
    QTest::mouseClick(field.image, Qt::LeftButton, {}, QPoint(60, 60));
    QCOMPARE(field.dialogs.errors(), QStringList());
}

void tst_ImageField::builtFieldUsesTheProgramsViewerAndItsPanel()
{
    TestApplication app;
    app.dir.write("tables.ini", "[Customers]\r\n-name=TEXT\r\n_photo=IMAGE\r\n");
    app.dir.write("forms.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main><frmMain Width=\"600\">"
                  "<TdbPanel Name=\"pnlPhoto\" Left=\"10\" Top=\"10\" Width=\"300\" "
                  "Height=\"200\">"
                  "<TdbImageDataBase Name=\"imgPhoto\" dbTable=\"Customers\" dbField=\"photo\" "
                  "Left=\"20\" Top=\"30\" Width=\"120\" Height=\"90\"/></TdbPanel>"
                  "</frmMain></main>\n");
    QVERIFY(app.start());
    auto *image = app.main->findComponentAs<TdbImageDataBase>(QStringLiteral("imgPhoto"));
    QVERIFY(image);
    QCOMPARE(image->toolBar()->parentWidget(),
             app.main->findComponentAs<QWidget>(QStringLiteral("pnlPhoto")));

    app.dir.write("photo.png", png());
    app.dialogs.fileAnswers.append(app.dir.path("photo.png"));
    image->ToolButtonOpenClick();
    image->ImageClick();
    QVERIFY(app.viewer->isVisible());
    QCOMPARE(app.viewer->imgView->image(), image->image());
}

void tst_ImageField::dialogFilter_data()
{
    QTest::addColumn<QString>("vcl");
    QTest::addColumn<QString>("qt");
    QTest::newRow("open") << TLang::english().Open_picture_filter << PictureFilter;
    QTest::newRow("save") << TLang::english().Save_picture_filter << PictureFilter;
    QTest::newRow("name without patterns") << "Text files|*.txt;*.log"
                                           << "Text files (*.txt *.log)";
    QTest::newRow("one pattern") << "Everything (*.*)|*.*"
                                 << "Everything (*.*)";
}

void tst_ImageField::dialogFilter()
{
    QFETCH(QString, vcl);
    QFETCH(QString, qt);
    QCOMPARE(TdbImageDataBase::DialogFilter(vcl), qt);
}

void tst_ImageField::toolBarAndDialogsSpeakTheInterfaceLanguage_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QStringList>("hints"); // open, save, delete
    QTest::addColumn<QString>("filter");
    QTest::newRow("English") << false
                             << QStringList{"Select image to be saved in the database",
                                            "Save image from the database",
                                            "Delete the image from the database"}
                             << PictureFilter;
    QTest::newRow("Russian")
        << true
        << QStringList{"Выбрать изображение для сохранения в базе данных",
                       "Сохранить изображение из базы данных", "Удалить изображение из базы данных"}
        << "Все (*.gif *.png *.jpg *.jpeg *.bmp);;Рисунок GIF (*.gif);;Рисунок PNG (*.png);;"
           "Рисунок JPEG (*.jpg);;Рисунок JPEG (*.jpeg);;Точечный рисунок (*.bmp)";
}

// The hints the mouse finds on the toolbar, and the dialogs its buttons open.
void tst_ImageField::toolBarAndDialogsSpeakTheInterfaceLanguage()
{
    QFETCH(bool, russian);
    QFETCH(QStringList, hints);
    QFETCH(QString, filter);
    Field field;
    field.project.LangStrings = russian ? TLang::russian() : TLang::english();
    field.enter();
    const ImageToolbar *bar = field.toolBar();
    QCOMPARE((QStringList{bar->toolButtonOpen()->toolTip(), bar->toolButtonSave()->toolTip(),
                          bar->toolButtonDelete()->toolTip()}),
             hints);
    field.open(field.pictureFile("photo.png", png()));
    field.dialogs.fileAnswers.append(field.dir.path("copy.png"));
    field.image->ToolButtonSaveClick();
    QCOMPARE(field.dialogs.fileDialogFilters, (QStringList{filter, filter}));
}

QTEST_MAIN(tst_ImageField)
#include "tst_imagefield.moc"
