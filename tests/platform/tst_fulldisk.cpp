#include "ReportSamples.h"
#include "SmallFilesystem.h"
#include "report/export/ReportExports.h"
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
    QTest::newRow("settings, many grid widths") << "settings.ini" << Writer([](const QString &path) {
        IniFile settings(path);
        for (int i = 0; i < 3000; ++i)
            settings.setValue(QStringLiteral("Grids"), QStringLiteral("frmMain.grid.%1").arg(i),
                              QStringLiteral("64"));
        settings.save();
    });
    QTest::newRow("picture archive") << "graphics.dll" << Writer([](const QString &path) {
        WritePictureArchive(path, {{QStringLiteral("pictures.frmMain.imgLogo.bmp"),
                                    QByteArray(2000, 'p')}});
    });
    QTest::newRow("picture saved from a picture field") << "photo.png" << Writer([](const QString &path) {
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
        << "report.tif" << Writer([](const QString &path) {
               report::writeTiff(ReportSamples::invoice(60), path);
           });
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
