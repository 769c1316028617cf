#include "platform/EngineError.h"
#include "project/PictureArchive.h"

#include "TempProject.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QtEndian>
#include <QtTest>

#include <zlib.h>

#include <climits>

namespace {

struct Picture
{
    QString name;
    QByteArray data;
};

// An archive laid out by hand, byte for byte as the designer writes it, with the offsets
// of every field so that a test can damage exactly one of them.
struct HandMadeArchive
{
    struct Offsets
    {
        int nameLength = 0;
        int size = 0;
        int stream = 0;
        int streamEnd = 0;
    };
    QByteArray bytes;
    std::vector<Offsets> entries;
};

void appendInt32(QByteArray &out, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void putInt32(QByteArray &bytes, int at, qint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

QByteArray zlibStream(const QByteArray &data, int level)
{
    QByteArray packed(int(compressBound(uLong(data.size()))), '\0');
    uLongf packedSize = uLongf(packed.size());
    const int result =
        compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()), level);
    Q_ASSERT(result == Z_OK);
    packed.resize(int(packedSize));
    return packed;
}

HandMadeArchive handMade(const std::vector<Picture> &pictures, int level = Z_DEFAULT_COMPRESSION)
{
    HandMadeArchive archive;
    appendInt32(archive.bytes, qint32(pictures.size()));
    for (const Picture &picture : pictures) {
        HandMadeArchive::Offsets offsets;
        const QByteArray name = picture.name.toLatin1();
        offsets.nameLength = archive.bytes.size();
        appendInt32(archive.bytes, name.size());
        archive.bytes.append(name);
        offsets.size = archive.bytes.size();
        appendInt32(archive.bytes, picture.data.size());
        offsets.stream = archive.bytes.size();
        archive.bytes.append(zlibStream(picture.data, level));
        offsets.streamEnd = archive.bytes.size();
        archive.entries.push_back(offsets);
    }
    return archive;
}

QByteArray content(const QString &kind, int size, quint32 seed)
{
    QByteArray data(size, '\0');
    if (kind == u"random") {
        QRandomGenerator generator(seed);
        for (char &c : data)
            c = char(generator.bounded(256));
    } else if (kind == u"text") {
        for (int i = 0; i < size; ++i)
            data[i] = "picture bytes "[i % 14];
    }
    return data;
}

QByteArray pngBytes(QColor colour)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EngineError &error) {
        return error.message();
    }
    return QString();
}

} // namespace

class tst_PictureArchive : public QObject
{
    Q_OBJECT

private slots:
    void streamsBackToBack_data();
    void streamsBackToBack();
    void roundTripThroughFile();
    void namesInTheAnsiCodePage();
    void noEntriesForCountZeroOrLess_data();
    void noEntriesForCountZeroOrLess();
    void splitEntryName_data();
    void splitEntryName();
    void formatDecodesItsPictures_data();
    void formatDecodesItsPictures();
    void damagedArchive_data();
    void damagedArchive();
    void picturesBeforeTheDamageAreDelivered();
    void picturesPastTheBound_data();
    void picturesPastTheBound();
    void missingFile();
    void writerRefuses_data();
    void writerRefuses();
};

void tst_PictureArchive::streamsBackToBack_data()
{
    // The compressed length is not stored, so the reader must stop exactly at each stream's
    // end however the stream falls across its read buffer (64 KiB).
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("level");
    QTest::newRow("one byte pictures") << QList<int>{1, 1, 1} << "random" << 6;
    QTest::newRow("stored, not deflated") << QList<int>{10, 70000, 5} << "random" << 0;
    QTest::newRow("incompressible across read buffers")
        << QList<int>{200000, 3, 131072, 65536} << "random" << 9;
    QTest::newRow("highly compressible, bigger than a buffer")
        << QList<int>{3 * 1024 * 1024, 1, 300000} << "zeros" << 9;
    QTest::newRow("repeating text") << QList<int>{14, 65535, 65537} << "text" << 1;
}

void tst_PictureArchive::streamsBackToBack()
{
    QFETCH(QList<int>, sizes);
    QFETCH(QString, kind);
    QFETCH(int, level);
    std::vector<Picture> pictures;
    for (int i = 0; i < sizes.size(); ++i)
        pictures.push_back({QStringLiteral("p.frmMain.img%1.png").arg(i),
                            content(kind, sizes[i], quint32(i + 1))});

    const std::vector<ArchiveEntry> entries =
        ReadPictureArchiveBytes(handMade(pictures, level).bytes);

    QCOMPARE(entries.size(), pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        QCOMPARE(entries[i].name, pictures[i].name);
        QCOMPARE(entries[i].data.size(), pictures[i].data.size());
        QVERIFY(entries[i].data == pictures[i].data);
    }
}

void tst_PictureArchive::roundTripThroughFile()
{
    TempProject folder;
    const std::vector<ArchiveEntry> written = {
        {QStringLiteral("pictures.frmMain.imgLogo.png"), pngBytes(Qt::red)},
        {QStringLiteral("a.frmMain.imgLogo.PNG"), pngBytes(Qt::blue)},
        {QStringLiteral("x.frmCustomers.imgPhoto.jpg"),
         content(QStringLiteral("random"), 90000, 7)},
        {QString(), QByteArray("no name")},
    };
    WritePictureArchive(folder.path(QStringLiteral("graphics.dll")), written);

    const std::vector<ArchiveEntry> read =
        ReadPictureArchive(folder.path(QStringLiteral("graphics.dll")));

    QCOMPARE(read.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        QCOMPARE(read[i].name, written[i].name);
        QVERIFY(read[i].data == written[i].data);
    }
}

void tst_PictureArchive::namesInTheAnsiCodePage()
{
    // Names go into the file as the designer writes them, Windows-1251 bytes, and come
    // back as the same text.
    const QString name = QStringLiteral("рисунки.frmГлавная.imgЛоготип.png");
    const QByteArray bytes = WritePictureArchive({{name, QByteArray("x")}});
    const QByteArray ansiName = QByteArray("\xf0\xe8\xf1\xf3\xed\xea\xe8.frm\xc3\xeb\xe0\xe2"
                                           "\xed\xe0\xff.img\xcb\xee\xe3\xee\xf2\xe8\xef.png");
    QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + 4), ansiName.size());
    QCOMPARE(bytes.mid(8, ansiName.size()), ansiName);

    const std::vector<ArchiveEntry> read = ReadPictureArchiveBytes(bytes);
    QCOMPARE(read.size(), size_t(1));
    QCOMPARE(read[0].name, name);
}

void tst_PictureArchive::noEntriesForCountZeroOrLess_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("zero") << 0;
    QTest::newRow("minus one") << -1;
    QTest::newRow("most negative") << INT_MIN;
}

void tst_PictureArchive::noEntriesForCountZeroOrLess()
{
    QFETCH(int, count);
    // What follows the count is never looked at, however it looks.
    QByteArray bytes = handMade({{QStringLiteral("a.b.c.png"), "data"}}).bytes;
    putInt32(bytes, 0, count);
    bytes.append("trailing rubbish");
    QVERIFY(ReadPictureArchiveBytes(bytes).empty());
}

void tst_PictureArchive::splitEntryName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("split");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("extension");
    QTest::newRow("four parts") << "pictures.frmMain.imgLogo.png" << true << "frmMain"
                                << "imgLogo"
                                << "png";
    QTest::newRow("extension lower-cased, names kept")
        << "a.FrmMain.ImgLogo.PNG" << true << "FrmMain"
        << "ImgLogo"
        << "png";
    QTest::newRow("mixed-case jpeg") << "a.f.i.JpEg" << true << "f"
                                     << "i"
                                     << "jpeg";
    QTest::newRow("only Latin letters change case") << "a.f.i.PNGЖ" << true << "f"
                                                    << "i"
                                                    << "pngЖ";
    QTest::newRow("empty prefix still a part") << ".frmMain.imgLogo.gif" << true << "frmMain"
                                               << "imgLogo"
                                               << "gif";
    QTest::newRow("three parts") << "frmMain.imgLogo.png" << false << ""
                                 << ""
                                 << "";
    QTest::newRow("five parts") << "a.b.frmMain.imgLogo.png" << false << ""
                                << ""
                                << "";
    QTest::newRow("trailing point makes five") << "a.frmMain.imgLogo.png." << false << ""
                                               << ""
                                               << "";
    QTest::newRow("empty name") << "" << false << ""
                                << ""
                                << "";
}

void tst_PictureArchive::splitEntryName()
{
    QFETCH(QString, name);
    QFETCH(bool, split);
    const std::optional<ArchiveEntryName> parts = SplitArchiveEntryName(name);
    QCOMPARE(parts.has_value(), split);
    if (!split)
        return;
    QFETCH(QString, form);
    QFETCH(QString, image);
    QFETCH(QString, extension);
    QCOMPARE(parts->formName, form);
    QCOMPARE(parts->imageName, image);
    QCOMPARE(parts->extension, extension);
}

void tst_PictureArchive::formatDecodesItsPictures_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("picture"); // empty: the extension is not a picture's
    const auto encoded = [](const char *format) {
        QImage image(5, 4, QImage::Format_RGB32);
        image.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    };
    // The smallest GIF: Qt reads GIF but cannot write it.
    const QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                         "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
                         "\x00\x02\x02\x44\x01\x00;",
                         43);
    QTest::newRow("bmp") << "bmp" << encoded("BMP");
    QTest::newRow("png") << "png" << encoded("PNG");
    QTest::newRow("jpg") << "jpg" << encoded("JPG");
    QTest::newRow("jpeg") << "jpeg" << encoded("JPG");
    QTest::newRow("gif") << "gif" << gif;
    QTest::newRow("tif is not one of them") << "tif" << QByteArray();
    QTest::newRow("ico is not one of them") << "ico" << QByteArray();
    QTest::newRow("upper case is lowered first") << "PNG" << QByteArray();
}

void tst_PictureArchive::formatDecodesItsPictures()
{
    QFETCH(QString, extension);
    QFETCH(QByteArray, picture);
    const QByteArray format = PictureFormatOfExtension(extension);
    QCOMPARE(format.isEmpty(), picture.isEmpty());
    if (picture.isEmpty())
        return;
    QImage image;
    QVERIFY2(image.loadFromData(picture, format.constData()), format.constData());
    QVERIFY(!image.isNull());
}

void tst_PictureArchive::damagedArchive_data()
{
    // A good archive of two pictures, then one fault at a time.
    const std::vector<Picture> pictures = {
        {QStringLiteral("p.frmMain.imgA.png"), content(QStringLiteral("text"), 5000, 1)},
        {QStringLiteral("p.frmMain.imgB.png"), content(QStringLiteral("random"), 3000, 2)},
    };
    const HandMadeArchive good = handMade(pictures);
    const auto &first = good.entries[0];
    const auto &second = good.entries[1];
    const auto cut = [&](int length) { return good.bytes.left(length); };
    const auto withInt = [&](int at, qint32 value) {
        QByteArray bytes = good.bytes;
        putInt32(bytes, at, value);
        return bytes;
    };
    const auto withByte = [&](int at, char value) {
        QByteArray bytes = good.bytes;
        bytes[at] = value;
        return bytes;
    };

    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty file") << QByteArray() << "too short to hold the number";
    QTest::newRow("cut inside the count") << cut(3) << "too short to hold the number";
    QTest::newRow("cut inside a name length") << cut(first.nameLength + 2) << "inside the header";
    QTest::newRow("cut inside a name")
        << cut(first.size - 3) << "18 bytes long, but 15 bytes are left";
    QTest::newRow("cut inside a size") << cut(first.size + 1) << "inside the header";
    QTest::newRow("cut right after a size") << cut(first.stream) << "more than the 0 bytes left";
    QTest::newRow("cut inside a stream") << cut(first.stream + 20) << "ends inside the compressed";
    QTest::newRow("last check byte missing")
        << cut(second.streamEnd - 1) << "ends inside the compressed";
    QTest::newRow("cut between pictures") << cut(second.nameLength) << "after 1 of the 2";
    QTest::newRow("huge count") << withInt(0, INT_MAX) << "after 2 of the 2147483647";
    QTest::newRow("huge name length")
        << withInt(second.nameLength, INT_MAX) << "2147483647 bytes long";
    QTest::newRow("negative name length") << withInt(first.nameLength, -4) << "-4 bytes long";
    QTest::newRow("name one byte past the end")
        << withInt(second.nameLength, good.bytes.size() - second.nameLength - 4 + 1)
        << "bytes long";
    QTest::newRow("huge size") << withInt(first.size, INT_MAX) << "more than the";
    QTest::newRow("size zero") << withInt(second.size, 0) << "at least one";
    QTest::newRow("negative size") << withInt(first.size, -1) << "at least one";
    QTest::newRow("size within reach but too big")
        << withInt(first.size, 5000 * 100) << "decompresses to 5000 bytes instead of";
    QTest::newRow("one byte more announced")
        << withInt(second.size, 3001) << "decompresses to 3000 bytes instead of";
    QTest::newRow("one byte less announced")
        << withInt(first.size, 4999) << "decompresses to more than the 4999";
    QTest::newRow("not a zlib header") << withByte(first.stream, 0) << "does not decompress";
    QTest::newRow("check sum wrong")
        << withByte(first.streamEnd - 1, char(good.bytes[first.streamEnd - 1] ^ 0x55))
        << "does not decompress";
    QTest::newRow("deflate data garbled")
        << withByte(second.stream + 2, char(0xff)) << "does not decompress";
}

void tst_PictureArchive::damagedArchive()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const auto ignore = [](ArchiveEntry &) {};
    const QString message =
        messageOf([&] { ReadPictureArchive(buffer, QStringLiteral("graphics.dll"), ignore); });
    QVERIFY2(message.startsWith(u"The picture archive graphics.dll is damaged: "),
             qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
}

void tst_PictureArchive::picturesPastTheBound_data()
{
    // Zeros deflate about a thousand to one, as a bomb's data does: a few kilobytes of file
    // that announce and inflate to one byte more than a picture may have.
    const int past = kMaxArchivePictureBytes + 1;
    const QString name = QStringLiteral("p.frmMain.imgA.bmp");
    const HandMadeArchive bomb = handMade({{name, QByteArray(past, '\0')}}, 1);
    QByteArray announcingLess = bomb.bytes;
    putInt32(announcingLess, bomb.entries[0].size, kMaxArchivePictureBytes);

    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("announced past the bound")
        << bomb.bytes
        << QStringLiteral("picture 1 (%1) announces %2 bytes, more than the 64 MB a picture "
                          "may hold")
               .arg(name)
               .arg(past);
    QTest::newRow("announced at the bound, inflating past it")
        << announcingLess
        << QStringLiteral("picture 1 (%1) decompresses to more than the %2 bytes announced")
               .arg(name)
               .arg(kMaxArchivePictureBytes);
}

void tst_PictureArchive::picturesPastTheBound()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    int delivered = 0;
    const QString message = messageOf([&] {
        ReadPictureArchive(buffer, QStringLiteral("graphics.dll"),
                           [&](ArchiveEntry &) { ++delivered; });
    });
    QVERIFY2(message.startsWith(u"The picture archive graphics.dll"), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QCOMPARE(delivered, 0);
}

void tst_PictureArchive::picturesBeforeTheDamageAreDelivered()
{
    // Like the start-up that shows each picture as it is read: the first picture is placed
    // before the second one's fault stops the reading.
    HandMadeArchive archive = handMade({{QStringLiteral("p.frmMain.imgA.png"), "first"},
                                        {QStringLiteral("p.frmMain.imgB.png"), "second"}});
    archive.bytes[archive.entries[1].stream] = 0;
    QBuffer buffer(&archive.bytes);
    buffer.open(QIODevice::ReadOnly);
    QStringList delivered;
    const QString message = messageOf([&] {
        ReadPictureArchive(buffer, QStringLiteral("graphics.dll"),
                           [&](ArchiveEntry &entry) { delivered << entry.name; });
    });
    QCOMPARE(delivered, QStringList{QStringLiteral("p.frmMain.imgA.png")});
    QVERIFY2(message.contains(u"picture 2 (p.frmMain.imgB.png)"), qPrintable(message));
}

void tst_PictureArchive::missingFile()
{
    TempProject folder;
    const QString path = folder.path(QStringLiteral("graphics.dll"));
    const QString message = messageOf([&] { ReadPictureArchive(path); });
    QVERIFY2(message.startsWith(QStringLiteral("Unable to open the picture archive %1").arg(path)),
             qPrintable(message));
}

void tst_PictureArchive::writerRefuses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty picture") << "a.frmMain.imgLogo.png" << QByteArray() << "is empty";
    QTest::newRow("name outside the code page")
        << "a.frmMain.img图.png" << QByteArray("x") << "Windows-1251";
    QTest::newRow("picture past the bound")
        << "a.frmMain.imgBig.bmp" << QByteArray(kMaxArchivePictureBytes + 1, 'x') << "64 MB";
}

void tst_PictureArchive::writerRefuses()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    TempProject folder;
    const QString path = folder.path(QStringLiteral("graphics.dll"));
    const std::vector<ArchiveEntry> entries = {{QStringLiteral("a.f.i.png"), "fine"}, {name, data}};
    const QString message = messageOf([&] { WritePictureArchive(path, entries); });
    QVERIFY2(message.contains(reason), qPrintable(message));
    // Nothing half-written is left where the engine would read it.
    QVERIFY(!folder.exists(QStringLiteral("graphics.dll")));
}

QTEST_GUILESS_MAIN(tst_PictureArchive)

#include "tst_picturearchive.moc"
