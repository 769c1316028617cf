#include "app/TfrmVantrelImageViewer.h"
#include "controls/PictureBox.h"

#include <QtTest>

namespace {

QImage picture(QSize size, QColor colour = Qt::red)
{
    // Eight bits a pixel keep the large pictures of these tests small in memory.
    QImage image(size, QImage::Format_Indexed8);
    image.setColorTable({colour.rgb()});
    image.fill(0);
    return image;
}

// Where the viewer's picture control paints its picture.
QRect shownRect(const TfrmVantrelImageViewer &viewer)
{
    const PictureBox &view = *viewer.imgView;
    return PictureBox::destRect(view.image().size(), view.size(), view.stretch(),
                                view.proportional(), view.center());
}

} // namespace

class tst_ImageViewer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void window();
    void sizeRule_data();
    void sizeRule();
    void scaledPictureIsCentredOnBlack();
    void escapeReleaseCloses();
    void doubleClickCloses();
    void nextOpeningShowsOnlyTheNewPicture();
    void secondPictureReplacesTheFirstInTheOpenWindow();
    void opensAboveAModalForm();

private:
    std::unique_ptr<TfrmVantrelImageViewer> viewer;
};

void tst_ImageViewer::init()
{
    viewer = std::make_unique<TfrmVantrelImageViewer>();
    viewer->screenSize = QSize(1920, 1080);
}

void tst_ImageViewer::cleanup()
{
    viewer.reset();
}

void tst_ImageViewer::window()
{
    QCOMPARE(viewer->objectName(), QStringLiteral("frmVantrelImageViewer"));
    // English until the start-up chooses the interface language.
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Picture viewer"));
    QCOMPARE(viewer->size(), QSize(664, 481));
    QCOMPARE(viewer->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(viewer->imgView->objectName(), QStringLiteral("imgView"));
    viewer->show();
    QCOMPARE(viewer->imgView->geometry(), QRect(0, 0, 664, 481));
    // The picture control follows the window when the user resizes it.
    viewer->resize(300, 200);
    QCOMPARE(viewer->imgView->geometry(), QRect(0, 0, 300, 200));
}

void tst_ImageViewer::sizeRule_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<bool>("maximised");
    QTest::newRow("well inside the screen") << QSize(640, 480) << false;
    QTest::newRow("10 pixels wider than the screen") << QSize(1930, 1000) << false;
    QTest::newRow("the whole allowance") << QSize(1940, 1100) << false;
    QTest::newRow("one past the width allowance") << QSize(1941, 100) << true;
    QTest::newRow("one past the height allowance") << QSize(100, 1101) << true;
    QTest::newRow("far larger") << QSize(4000, 3000) << true;
}

void tst_ImageViewer::sizeRule()
{
    QFETCH(QSize, pictureSize);
    QFETCH(bool, maximised);
    const QImage pic = picture(pictureSize);
    viewer->ShowImageViewer(pic);

    QVERIFY(viewer->isVisible());
    QVERIFY(!viewer->isModal());
    QVERIFY(viewer->imgView->image() == pic);
    QCOMPARE(viewer->isMaximized(), maximised);
    QCOMPARE(viewer->imgView->stretch(), maximised);
    QCOMPARE(viewer->imgView->geometry(), viewer->rect());
    const QRect view = viewer->imgView->rect();
    const QRect shown = shownRect(*viewer);
    if (!maximised) {
        // Natural size, in a client area of exactly the picture's size.
        QCOMPARE(viewer->size(), pictureSize);
        QCOMPARE(shown, view);
        return;
    }
    // Scaled to the window, keeping the proportions: it fills one direction and fits in
    // the other.
    QVERIFY2(view.contains(shown), qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                                  .arg(shown.width())
                                                  .arg(shown.height())
                                                  .arg(view.width())
                                                  .arg(view.height())));
    QVERIFY(shown.width() == view.width() || shown.height() == view.height());
    QVERIFY(shown.width() < pictureSize.width());
    const double ratio = double(pictureSize.width()) / pictureSize.height();
    QVERIFY(qAbs(shown.width() - shown.height() * ratio) <= ratio + 1);
}

void tst_ImageViewer::scaledPictureIsCentredOnBlack()
{
    // A wide picture on the maximised window leaves black bands above and below it.
    viewer->ShowImageViewer(picture(QSize(8000, 1000), Qt::red));
    QVERIFY(viewer->isMaximized());
    const QImage shown = viewer->imgView->grab().toImage();
    const QRect area = shownRect(*viewer);
    QVERIFY(area.top() > 0);
    QCOMPARE(area.top(), viewer->imgView->height() - area.bottom() - 1);
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(shown.width() / 2, area.top() / 2), QColor(Qt::black));
    QCOMPARE(shown.pixelColor(shown.width() / 2, (area.bottom() + shown.height()) / 2),
             QColor(Qt::black));
}

void tst_ImageViewer::escapeReleaseCloses()
{
    viewer->ShowImageViewer(picture(QSize(640, 480)));
    QTest::keyClick(viewer.get(), Qt::Key_A);
    QVERIFY(viewer->isVisible());
    // The window closes when the key comes up, not when it goes down.
    QTest::keyPress(viewer.get(), Qt::Key_Escape);
    QVERIFY(viewer->isVisible());
    QTest::keyRelease(viewer.get(), Qt::Key_Escape);
    QVERIFY(!viewer->isVisible());
    QVERIFY(viewer->imgView->image().isNull());
}

void tst_ImageViewer::doubleClickCloses()
{
    viewer->ShowImageViewer(picture(QSize(640, 480)));
    QTest::mouseDClick(viewer->imgView, Qt::LeftButton, {}, QPoint(320, 240));
    QVERIFY(!viewer->isVisible());
    QVERIFY(viewer->imgView->image().isNull());
}

void tst_ImageViewer::nextOpeningShowsOnlyTheNewPicture()
{
    // A large picture leaves the window maximised and stretching; the next, small one must
    // come in a normal window at its own size, with nothing left of the first.
    viewer->ShowImageViewer(picture(QSize(4000, 3000), Qt::blue));
    QVERIFY(viewer->isMaximized());
    QTest::keyClick(viewer.get(), Qt::Key_Escape);
    QVERIFY(!viewer->isVisible());

    const QImage small = picture(QSize(640, 480), Qt::green);
    viewer->ShowImageViewer(small);
    QVERIFY(viewer->isVisible());
    QVERIFY(!viewer->isMaximized());
    QVERIFY(!viewer->imgView->stretch());
    QCOMPARE(viewer->size(), QSize(640, 480));
    QVERIFY(viewer->imgView->image() == small);
    const QImage shown = viewer->imgView->grab().toImage();
    QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(shown.pixelColor(639, 479), QColor(Qt::green));
}

void tst_ImageViewer::secondPictureReplacesTheFirstInTheOpenWindow()
{
    viewer->ShowImageViewer(picture(QSize(640, 480), Qt::blue));
    const QImage second = picture(QSize(300, 200), Qt::green);
    viewer->ShowImageViewer(second);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->size(), QSize(300, 200));
    QVERIFY(viewer->imgView->image() == second);
}

// An edit form runs modally; a picture opened from it must come above it, take the keys
// and give the form back when it closes, and opened later from the main window it is an
// ordinary window again.
void tst_ImageViewer::opensAboveAModalForm()
{
    QDialog form;
    form.setWindowTitle(QStringLiteral("Customer"));
    bool viewerWasOnTop = false;
    bool formBackOnTop = false;
    bool escapeClosed = false;
    QTimer::singleShot(0, &form, [&] {
        viewer->ShowImageViewer(picture(QSize(320, 200)));
        // The newest modal window is the one the user can reach; the form is blocked.
        viewerWasOnTop = QApplication::activeModalWidget() == viewer.get();
        QTest::keyRelease(viewer.get(), Qt::Key_Escape);
        escapeClosed = !viewer->isVisible();
        formBackOnTop = QApplication::activeModalWidget() == &form;
        form.accept();
    });
    form.exec();
    QVERIFY(viewerWasOnTop);
    QVERIFY(escapeClosed);
    QVERIFY(formBackOnTop);

    viewer->ShowImageViewer(picture(QSize(320, 200)));
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->windowModality(), Qt::NonModal);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

QTEST_MAIN(tst_ImageViewer)

#include "tst_imageviewer.moc"
