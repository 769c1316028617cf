/*
 * Checks how the picture controls load, keep, write and paint images. Loading tests write files
 * into a temporary folder, or fill a buffer, and then compare the size, format name and encoded
 * bytes that the control reports. Those bytes must be the ones that were read, whereas a picture
 * set as an image has none and is encoded as BMP. Placement is tested first as pure arithmetic
 * through destRect and then by grabbing a container widget and reading single pixels. Failed or
 * refused loads are tested against a picture loaded before them, which must survive.
 */
#include "controls/PictureBox.h"
#include "controls/TdbImage.h"
#include "controls/TdbImageDataBase.h"
#include "platform/EngineError.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A 1 x 1 GIF with a red pixel; Qt reads GIF but cannot write it.
const QByteArray redPixelGif = QByteArray::fromHex("474946383961010001008000"
                                                   "00ff0000000000"
                                                   "2c00000000010001000002024401003b");

// The colour ramps make pixels differ by position, so a picture that is flipped, cropped or scaled
// would not compare equal. With a width of 12 the red value runs from 0 to 233, since 11 * 255 /
// 12 is cut to a whole number.
QImage testImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    return image;
}

QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    // The buffer writes straight into the byte array, so the array holds the encoded picture as
    // soon as save returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY leaves just this helper when it fails. The caller goes on and then fails on its own
    // checks.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is closed when the QFile goes out of scope, so the bytes are on disk before the
    // caller loads the path.
    file.write(bytes);
}

} // namespace

class tst_PictureBox : public QObject
{
    Q_OBJECT

private slots:
    void loadPictureByExtension_data();
    void loadPictureByExtension();
    void loadPictureLeavesPictureUnchanged_data();
    void loadPictureLeavesPictureUnchanged();
    void damagedFileRaisesAndKeepsPicture();
    void keepsOriginalBytes();
    void drawnPictureIsWrittenAsBitmap();
    void streamByExtension_data();
    void streamByExtension();
    void destRect_data();
    void destRect();
    void paintsWhereDestRectSays();
    void transparentBitmapLeavesOutItsCornerColour();
};

void tst_PictureBox::loadPictureByExtension_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");

    const QImage image = testImage(12, 8);
    QTest::newRow("png") << "a.png" << encode(image, "PNG") << QByteArray("png") << QSize(12, 8);
    // The expected format is the name of the decoder, not the extension: both jpg and jpeg report
    // "jpeg".
    QTest::newRow("jpg") << "a.jpg" << encode(image, "JPEG") << QByteArray("jpeg") << QSize(12, 8);
    QTest::newRow("jpeg") << "a.jpeg" << encode(image, "JPEG") << QByteArray("jpeg")
                          << QSize(12, 8);
    QTest::newRow("bmp") << "a.bmp" << encode(image, "BMP") << QByteArray("bmp") << QSize(12, 8);
    QTest::newRow("gif") << "a.gif" << redPixelGif << QByteArray("gif") << QSize(1, 1);
    // The extension is matched without regard to case, and the format is still reported in lower
    // case.
    QTest::newRow("capitals") << "A.PNG" << encode(image, "PNG") << QByteArray("png")
                              << QSize(12, 8);
}

void tst_PictureBox::loadPictureByExtension()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);

    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    writeFile(path, bytes);

    TdbImage image;
    // A name set beforehand shows that loading from a path does not overwrite dbFileName.
    image.dbFileName = QStringLiteral("designer.png");
    image.LoadPicture(path);
    QVERIFY(image.hasPicture());
    QCOMPARE(image.image().size(), size);
    QCOMPARE(image.format(), format);
    // Equal bytes mean the file's content was kept as read, not encoded again from the decoded
    // image.
    QCOMPARE(image.encodedBytes(), bytes);
    QCOMPARE(image.dbFileName, QStringLiteral("designer.png"));
    if (format == "gif")
        QCOMPARE(image.image().pixel(0, 0), qRgb(255, 0, 0));
}

void tst_PictureBox::loadPictureLeavesPictureUnchanged_data()
{
    QTest::addColumn<QString>("fileName"); // empty: a file that does not exist
    QTest::addColumn<bool>("asFolder");

    // The tif row and the row without an extension hold valid PNG data, so what keeps them from
    // loading is the name and not the content.
    QTest::newRow("tif") << "a.tif" << false;
    QTest::newRow("no extension") << "picture" << false;
    QTest::newRow("missing file") << "" << false;
    QTest::newRow("folder named like a picture") << "b.png" << true;
}

void tst_PictureBox::loadPictureLeavesPictureUnchanged()
{
    QFETCH(QString, fileName);
    QFETCH(bool, asFolder);

    QTemporaryDir dir;
    QString path = dir.filePath(fileName.isEmpty() ? QStringLiteral("gone.png") : fileName);
    // A folder named b.png passes a check of the extension and of existence, so the load has to
    // notice that it is not a file.
    if (asFolder)
        QVERIFY(QDir(dir.path()).mkdir(fileName));
    else if (!fileName.isEmpty())
        writeFile(path, encode(testImage(5, 5), "PNG")); // a picture, under another name

    // A 3 x 2 picture is loaded first, while the candidate files hold a 5 x 5 one, so the size
    // alone tells which of them the control has.
    const QByteArray before = encode(testImage(3, 2), "PNG");
    writeFile(dir.filePath(QStringLiteral("before.png")), before);
    TdbImage image;
    image.LoadPicture(dir.filePath(QStringLiteral("before.png")));
    // This call must also return without an exception. One that escaped would fail the test,
    // unlike the damaged file in the next test, where an EngineError is required.
    image.LoadPicture(path);
    QCOMPARE(image.image().size(), QSize(3, 2));
    QCOMPARE(image.encodedBytes(), before);
}

void tst_PictureBox::damagedFileRaisesAndKeepsPicture()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("good.bmp")), encode(testImage(4, 4), "BMP"));
    // The extension is accepted here, so the load gets as far as decoding and fails there.
    writeFile(dir.filePath(QStringLiteral("bad.png")), QByteArray("not a picture at all"));

    TdbImage image;
    image.LoadPicture(dir.filePath(QStringLiteral("good.bmp")));
    QVERIFY_THROWS_EXCEPTION(EngineError, image.LoadPicture(dir.filePath("bad.png")));
    // Both size and format are compared because a half-done load could replace one of them and
    // leave the other.
    QCOMPARE(image.image().size(), QSize(4, 4));
    QCOMPARE(image.format(), QByteArray("bmp"));
}

void tst_PictureBox::keepsOriginalBytes()
{
    // A JPEG decoded and encoded again would come out different; the original must not.
    const QByteArray jpeg = encode(testImage(40, 30), "JPEG");
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("photo.jpg")), jpeg);

    TdbImage image;
    image.LoadPicture(dir.filePath(QStringLiteral("photo.jpg")));
    // This guards the test itself: if encoding again gave the same bytes, the next comparison
    // could not tell kept bytes from new ones.
    QVERIFY(encode(image.image(), "JPEG") != jpeg);
    QCOMPARE(image.encoded(), jpeg);
    QCOMPARE(image.encodedFormat(), QByteArray("jpeg"));

    // Whatever extension the file written out gets, it holds the picture's own bytes.
    const QString copy = dir.filePath(QStringLiteral("copy.png"));
    image.saveToFile(copy);
    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), jpeg);

    // The folder no/such was never created, so the file cannot be opened for writing and the
    // failure must surface as an exception.
    QVERIFY_THROWS_EXCEPTION(EngineError,
                             image.saveToFile(dir.filePath(QStringLiteral("no/such/x.jpg"))));
}

void tst_PictureBox::drawnPictureIsWrittenAsBitmap()
{
    PictureBox box;
    // Without a picture the encoded form is empty, and it must become so again after clearPicture.
    QVERIFY(box.encoded().isEmpty());
    const QImage drawn = testImage(6, 4);
    box.setImage(drawn);
    // An image handed over in memory has no original bytes, so BMP is used, which brings the
    // pixels back exactly.
    QCOMPARE(box.encodedFormat(), QByteArray("bmp"));
    const QImage back = QImage::fromData(box.encoded(), "BMP");
    // The decoder picks its own pixel format, so the image is converted to the format of the drawn
    // one before comparing.
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), drawn);
    box.clearPicture();
    QVERIFY(!box.hasPicture());
    QVERIFY(box.encoded().isEmpty());
}

void tst_PictureBox::streamByExtension_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("loaded");

    QTest::newRow("JPG in capitals") << "C:\\Pictures\\PHOTO.JPG" << true;
    QTest::newRow("jpeg") << "photo.jpeg" << true;
    QTest::newRow("tif") << "photo.tif" << false;
    QTest::newRow("no name") << "" << false;
}

void tst_PictureBox::streamByExtension()
{
    QFETCH(QString, fileName);
    QFETCH(bool, loaded);

    const QByteArray jpeg = encode(testImage(10, 10), "JPEG");
    // The picture starts at the stream's current position.
    QByteArray data = QByteArray("skip") + jpeg;
    // The buffer keeps a pointer to the array, so the array must outlive the stream. The prefix is
    // four bytes long, which is why the read position moves to 4.
    QBuffer stream(&data);
    QVERIFY(stream.open(QIODevice::ReadOnly));
    QVERIFY(stream.seek(4));

    TdbImageDataBase image;
    image.dbFileName = QStringLiteral("kept.jpg");
    // The data is a JPEG in every row, so the name passed along decides whether anything is
    // loaded.
    image.LoadPictureFromStream(stream, fileName);
    QCOMPARE(image.hasPicture(), loaded);
    if (loaded) {
        QCOMPARE(image.encodedBytes(), jpeg);
        QCOMPARE(image.format(), QByteArray("jpeg"));
    }
    QCOMPARE(image.dbFileName, QStringLiteral("kept.jpg"));
    // Loading from a stream does not count as a change of the picture, whether or not it succeeds.
    QCOMPARE(image.dbImageIsChanged, false);
}

void tst_PictureBox::destRect_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("proportional");
    QTest::addColumn<bool>("center");
    QTest::addColumn<QRect>("rect");

    const QSize client(100, 80);
    QTest::newRow("own size") << QSize(50, 20) << client << false << false << false
                              << QRect(0, 0, 50, 20);
    // Centring halves the space left over on both axes: (100 - 50) / 2 is 25 and (80 - 20) / 2 is
    // 30.
    QTest::newRow("centred") << QSize(50, 20) << client << false << false << true
                             << QRect(25, 30, 50, 20);
    // A stretched picture fills the client area and ignores its own proportions, so centring has
    // nothing left to move.
    QTest::newRow("stretched") << QSize(50, 20) << client << true << false << true
                               << QRect(0, 0, 100, 80);
    QTest::newRow("proportional small is not enlarged")
        << QSize(50, 20) << client << false << true << true << QRect(25, 30, 50, 20);
    // The smaller of the two ratios wins: 100 / 200 is 0.5 and 80 / 100 is 0.8, so the picture
    // becomes 100 x 50 and is centred at y = 15.
    QTest::newRow("proportional wide is shrunk")
        << QSize(200, 100) << client << false << true << true << QRect(0, 15, 100, 50);
    // Here the height limits: 80 / 200 is 0.4, which gives 40 x 80 with 30 pixels free on either
    // side.
    QTest::newRow("proportional tall is shrunk")
        << QSize(100, 200) << client << false << true << true << QRect(30, 0, 40, 80);
    // With both flags the picture may grow but keeps its shape: the factor is the smaller of 2 and
    // 4, so 50 x 20 becomes 100 x 40.
    QTest::newRow("proportional and stretched small is enlarged")
        << QSize(50, 20) << client << true << true << false << QRect(0, 0, 100, 40);
    // Fitting the width alone would give about 100 x 67, more than the 50 available. The height
    // therefore decides, with the factor 0.25.
    QTest::newRow("wide picture still too tall")
        << QSize(300, 200) << QSize(100, 50) << false << true << false << QRect(0, 0, 75, 50);
    // A picture larger than the client area gets a negative origin, so its middle part is what
    // shows.
    QTest::newRow("large centred without scaling")
        << QSize(200, 100) << client << false << false << true << QRect(-50, -10, 200, 100);
}

void tst_PictureBox::destRect()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, client);
    QFETCH(bool, stretch);
    QFETCH(bool, proportional);
    QFETCH(bool, center);
    QFETCH(QRect, rect);

    QCOMPARE(PictureBox::destRect(picture, client, stretch, proportional, center), rect);
}

void tst_PictureBox::paintsWhereDestRectSays()
{
    QWidget container;
    // The white background makes the pixels that the picture leaves uncovered predictable.
    container.setAutoFillBackground(true);
    QPalette palette = container.palette();
    palette.setColor(QPalette::Window, Qt::white);
    container.setPalette(palette);
    container.resize(100, 80);
    auto *box = new PictureBox(&container);
    box->setGeometry(0, 0, 100, 80);
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    box->setImage(red);
    box->setCenter(true);

    QImage shown = container.grab().toImage();
    // The 20 x 10 picture centred in 100 x 80 covers x 40 to 59 and y 35 to 44. The point (50, 40)
    // is therefore red and (5, 5) shows the container.
    QCOMPARE(shown.pixel(50, 40), qRgb(255, 0, 0));
    QCOMPARE(shown.pixel(5, 5), qRgb(255, 255, 255));

    // Stretching takes precedence over the centring still switched on, so the corner point turns
    // red.
    box->setStretch(true);
    shown = container.grab().toImage();
    QCOMPARE(shown.pixel(5, 5), qRgb(255, 0, 0));
}

void tst_PictureBox::transparentBitmapLeavesOutItsCornerColour()
{
    QWidget container;
    container.setAutoFillBackground(true);
    QPalette palette = container.palette();
    palette.setColor(QPalette::Window, Qt::white);
    container.setPalette(palette);
    container.resize(20, 10);
    auto *box = new PictureBox(&container);
    box->setGeometry(0, 0, 20, 10);
    // Blue on the left (the bottom left pixel's colour), red on the right.
    QImage bitmap(20, 10, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            bitmap.setPixel(x, y, qRgb(0, 0, 255));
    // The box has the picture's own size and neither centring nor stretching is set, so picture
    // and container coordinates agree.
    box->setImage(bitmap);

    QCOMPARE(container.grab().toImage().pixel(5, 5), qRgb(0, 0, 255));
    box->setTransparent(true);
    const QImage shown = container.grab().toImage();
    // The blue half now lets the white container through, while the red half, sampled at x = 15,
    // is still painted.
    QCOMPARE(shown.pixel(5, 5), qRgb(255, 255, 255));
    QCOMPARE(shown.pixel(15, 5), qRgb(255, 0, 0));
    // The picture itself, and so what is saved, keeps its colours.
    QCOMPARE(box->image().pixel(5, 5), qRgb(0, 0, 255));
}

QTEST_MAIN(tst_PictureBox)
#include "tst_picturebox.moc"
