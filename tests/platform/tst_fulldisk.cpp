#include "ReportSamples.h"
#include "SmallFilesystem.h"
#include "report/output/ExportFormats.h"
#include "report/render/ReportWriters.h"

#include "TestApplication.h"
#include "controls/PictureBox.h"
#include "platform/EngineError.h"
#include "platform/IniFile.h"
#include "platform/SafeFileWrite.h"
#include "project/PictureArchive.h"
#include "report/template/TemplateReader.h"
#include "report/template/TemplateWriter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>

// Every file the engine writes, written onto a full disk: the write fails with an error
// naming the file, and the old file stays as it was.
class tst_FullDisk : public QObject
{
    Q_OBJECT

private slots:
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void writeWithRoomReplacesTheFile();
    void picturePagesAreReplacedAllOrNone_data();
    void picturePagesAreReplacedAllOrNone();
    void optionsDialogShowsTheError();
};

namespace {

const QByteArray kOldSettings = "[Options]\r\nserver=/mnt/office/shop.db\r\n"
                                "[DisableUpperCase]\r\nOrders.code=1\r\n";

using Writer = std::function<void(const QString &path)>;

} // namespace

Q_DECLARE_METATYPE(Writer)

void tst_FullDisk::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<Writer>("writer");
    // Small writes matter most: they fit in a buffer, where a full disk went unnoticed.
    QTest::newRow("settings, one changed key") << "settings.ini" << Writer([](const QString &path) {
        IniFile settings(path);
        settings.setValue(QStringLiteral("Options"), QStringLiteral("server"),
                          QStringLiteral("/mnt/office/new.db"));
        settings.save();
    });
    QTest::newRow("settings, many grid widths")
        << "settings.ini" << Writer([](const QString &path) {
               IniFile settings(path);
               for (int i = 0; i < 3000; ++i)
                   settings.setValue(QStringLiteral("Grids"),
                                     QStringLiteral("frmMain.grid.%1").arg(i),
                                     QStringLiteral("64"));
               settings.save();
           });
    QTest::newRow("picture archive") << "graphics.dll" << Writer([](const QString &path) {
        WritePictureArchive(
            path, {{QStringLiteral("pictures.frmMain.imgLogo.bmp"), QByteArray(2000, 'p')}});
    });
    QTest::newRow("picture saved from a picture field")
        << "photo.png" << Writer([](const QString &path) {
               PictureBox picture;
               QImage image(40, 30, QImage::Format_RGB32);
               image.fill(Qt::darkCyan);
               picture.setImage(image);
               picture.saveToFile(path);
           });
    QTest::newRow("report template") << "invoice.fr3" << Writer([](const QString &path) {
        report::writeTemplateFile(
            report::readTemplateData("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                     "<TfrxReport><TfrxReportPage Name=\"Page1\"/></TfrxReport>",
                                     QStringLiteral("invoice.fr3")),
            path);
    });
    QTest::newRow("any file") << "export.csv" << Writer([](const QString &path) {
        WriteFileSafely(path, "id;name\r\n1;a\r\n");
    });
    // Every report file format, the ones written page by page as they are made included.
    for (const report::ExportFormat &format : report::exportFormats())
        QTest::newRow(qPrintable(QStringLiteral("report as .") + QLatin1String(format.suffix)))
            << QStringLiteral("report.") + QLatin1String(format.suffix)
            << Writer([&format](const QString &path) {
                   format.write(ReportSamples::invoice(120), path);
               });
    QTest::newRow("report as a picture") << "report.jpg" << Writer([](const QString &path) {
        report::writeJpegs(ReportSamples::invoice(10), path);
    });
    QTest::newRow("report as a multi-page picture")
        << "report.tif"
        << Writer([](const QString &path) { report::writeTiff(ReportSamples::invoice(60), path); });
}

void tst_FullDisk::failedWriteKeepsTheOldFile()
{
    QFETCH(QString, fileName);
    QFETCH(Writer, writer);
    const SmallFilesystem disk;
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    const QString path = disk.path(fileName);
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write(kOldSettings), kOldSettings.size());
    }
    disk.fill();

    try {
        writer(path);
        QFAIL("the write reported success on a full disk");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("Unable to write to ") + path);
    }
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), kOldSettings);
    QCOMPARE(disk.files(), QStringList{fileName});
}

void tst_FullDisk::writeWithRoomReplacesTheFile()
{
    // The same small filesystem with room left: the checks do not refuse a good write.
    const SmallFilesystem disk;
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    const QString path = disk.path(QStringLiteral("settings.ini"));
    WriteFileSafely(path, kOldSettings);
    const QByteArray bytes(20000, 'n');
    WriteFileSafely(path, bytes);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    QCOMPARE(disk.files(), QStringList{QStringLiteral("settings.ini")});
}

namespace {

// Three pages whose pictures take two blocks of the disk or more each: squares of many
// shades, which JPEG does not squeeze into one.
report::PreparedReport shadedPages()
{
    report::PreparedReport r;
    for (int n = 0; n < 3; ++n) {
        report::PreparedPage page;
        page.sizeMm = QSizeF(30, 30);
        for (int i = 0; i < 100; ++i) {
            report::PageItem square;
            square.kind = report::ItemKind::Rect;
            square.x = float(i % 10) * 3;
            square.y = float(i / 10) * 3;
            square.w = square.h = 3;
            square.fill = qRgb((i * 37 + n * 11) % 256, (i * 91) % 256, (i * 53 + n) % 256);
            page.items.push_back(square);
        }
        r.pages.push_back(std::move(page));
    }
    return r;
}

constexpr qint64 kBlock = 4096; // a tmpfs block: a page of memory

qint64 blocks(qint64 bytes)
{
    return (bytes + kBlock - 1) / kBlock;
}

} // namespace

void tst_FullDisk::picturePagesAreReplacedAllOrNone_data()
{
    QTest::addColumn<bool>("roomForAll");
    // Room for the first page only: it was replaced, which freed the old one's block, the
    // next page failed, and the folder held a mixed set.
    QTest::newRow("room for one page") << false;
    QTest::newRow("room for every page") << true;
}

void tst_FullDisk::picturePagesAreReplacedAllOrNone()
{
    QFETCH(bool, roomForAll);
    const report::PreparedReport pages = shadedPages();
    QTemporaryDir elsewhere;
    const QStringList made = report::writeJpegs(pages, elsewhere.filePath("made.jpg"));
    QList<QByteArray> pictures;
    for (const QString &m : made) {
        QFile f(m);
        QVERIFY(f.open(QIODevice::ReadOnly));
        pictures << f.readAll();
        QVERIFY2(
            pictures.back().size() > kBlock && pictures.back().size() < 3 * kBlock,
            qPrintable(QStringLiteral("a page's picture of %1 bytes").arg(pictures.back().size())));
    }

    const SmallFilesystem disk;
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    const QString path = disk.path(QStringLiteral("list.jpg"));
    const QStringList names = report::jpegFileNames(path, 3);
    for (int i = 0; i < 3; ++i)
        WriteFileSafely(names[i], "the picture of the last time, page " + QByteArray::number(i));
    disk.fill();
    {
        // Room is made by giving blocks back from the filler.
        QFile filler(disk.path(QStringLiteral("filler")));
        const qint64 room = roomForAll ? blocks(pictures[0].size()) + blocks(pictures[1].size()) +
                                             blocks(pictures[2].size())
                                       : blocks(pictures[0].size());
        QVERIFY(filler.resize(std::max<qint64>(0, (blocks(filler.size()) - room) * kBlock)));
    }

    QStringList written;
    QString error;
    try {
        written = report::writeJpegs(pages, path);
    } catch (const EngineError &e) {
        error = e.message();
    }
    for (int i = 0; i < 3; ++i) {
        QFile file(names[i]);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray expected =
            roomForAll ? pictures[i]
                       : "the picture of the last time, page " + QByteArray::number(i);
        QVERIFY2(file.readAll() == expected, qPrintable(names[i] + u' ' + error));
    }
    QCOMPARE(written, roomForAll ? names : QStringList());
    QCOMPARE(error, roomForAll ? QString() : QStringLiteral("Unable to write to ") + names[1]);
    // Nothing staged or kept aside stays behind.
    QCOMPARE(disk.files(), (QStringList{"list_1.jpg", "list_2.jpg", "list_3.jpg"}));
}

void tst_FullDisk::optionsDialogShowsTheError()
{
    TestApplication app;
    const SmallFilesystem disk(app.dir.folder());
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    app.dir.write(QStringLiteral("settings.ini"), kOldSettings);
    disk.fill();

    app.options->show();
    app.options->rbDBFilename->click();
    // In a folder that is there: a missing folder is refused before anything is written.
    app.options->edFileName->setText(QDir::tempPath() + QStringLiteral("/shop.db"));
    app.options->bOK->click();
    QCOMPARE(app.dialogs.errors(),
             QStringList{QStringLiteral("Unable to write to ") + app.dir.path("settings.ini")});
    QVERIFY(app.dialogs.messages().isEmpty());
    QVERIFY(app.options->isVisible());
    QCOMPARE(app.dir.read(QStringLiteral("settings.ini")), kOldSettings);
    app.options->hide();
}

QTEST_MAIN(tst_FullDisk)
#include "tst_fulldisk.moc"
