#include "controls/TdbImage.h"
#include "project/PictureArchive.h"

#include "TestApplication.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

namespace {

QByteArray picture(const char *format, QColor color, QSize size = QSize(4, 3))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

const QByteArray kForms = "<main><frmMain><TdbImage Name=\"imgLogo\" Width=\"50\" Height=\"50\"/>"
                          "</frmMain><frmOther><TdbImage Name=\"imgLogo\"/></frmOther></main>";

} // namespace

class tst_ArchivePictures : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void damagedArchiveStopsTheStartUp();
};

void tst_ArchivePictures::placement_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QColor>("mainColor"); // invalid: no picture
    QTest::addColumn<QColor>("otherColor");
    QTest::newRow("png") << QStringList{"p.frmMain.imgLogo.png"} << QColor(Qt::red) << QColor();
    QTest::newRow("extension in capitals")
        << QStringList{"a.frmMain.imgLogo.PNG"} << QColor(Qt::red) << QColor();
    QTest::newRow("three parts skipped")
        << QStringList{"frmMain.imgLogo.png"} << QColor() << QColor();
    QTest::newRow("five parts skipped")
        << QStringList{"a.b.frmMain.imgLogo.png"} << QColor() << QColor();
    QTest::newRow("form name compared exactly")
        << QStringList{"p.frmmain.imgLogo.png"} << QColor() << QColor();
    QTest::newRow("other extension skipped, next read")
        << QStringList{"p.frmMain.imgLogo.tif", "p.frmOther.imgLogo.png"} << QColor()
        << QColor(Qt::blue);
    QTest::newRow("later entry wins")
        << QStringList{"p.frmMain.imgLogo.png", "q.frmMain.imgLogo.png"} << QColor(Qt::blue)
        << QColor();
    QTest::newRow("count 0") << QStringList{} << QColor() << QColor();
}

void tst_ArchivePictures::placement()
{
    QFETCH(QStringList, names);
    QFETCH(QColor, mainColor);
    QFETCH(QColor, otherColor);
    TestApplication app;
    app.dir.write("forms.xml", kForms);
    std::vector<ArchiveEntry> entries;
    const QColor colors[] = {Qt::red, Qt::blue};
    for (int i = 0; i < names.size(); ++i)
        entries.push_back({names[i], picture("PNG", colors[qMin(i, 1)])});
    app.dir.write("graphics.dll", WritePictureArchive(entries));
    QVERIFY(app.start());
    QVERIFY(app.dialogs.shown.isEmpty());
    const auto check = [&](const char *form, const QColor &expected) {
        auto *image = app.project->findForm(QString::fromLatin1(form))
                          ->findComponentAs<TdbImage>(QStringLiteral("imgLogo"));
        QCOMPARE(image->hasPicture(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(image->image().pixelColor(0, 0), expected);
    };
    check("frmMain", mainColor);
    check("frmOther", otherColor);
}

void tst_ArchivePictures::damagedArchiveStopsTheStartUp()
{
    TestApplication app;
    app.dir.write("forms.xml", kForms);
    // A second entry whose bytes are no PNG after a good first one.
    QByteArray archive =
        WritePictureArchive({{"p.frmMain.imgLogo.png", picture("PNG", Qt::red)},
                             {"p.frmOther.imgLogo.png", QByteArray("not a picture at all")}});
    app.dir.write("graphics.dll", archive);
    app.dir.write("settings.ini", "[Grids]\nfrmMain.grid.ColCount=3\n");
    QVERIFY(!app.start());
    QCOMPARE(app.dialogs.errors().size(), 1);
    // The message names the archive and the picture in it, not only the fault.
    const QString error = app.dialogs.errors().front();
    QVERIFY2(error.contains(app.dir.path("graphics.dll")), qPrintable(error));
    QVERIFY2(error.contains(u"picture 2 (p.frmOther.imgLogo.png)"), qPrintable(error));
    QVERIFY2(error.contains(u"cannot be read as PNG"), qPrintable(error));
    QVERIFY(app.main->findComponentAs<TdbImage>("imgLogo")->hasPicture());
    QVERIFY(!app.project->findForm("frmOther")->findComponentAs<TdbImage>("imgLogo")->hasPicture());

    // A truncated archive reads as damaged too, with no crash.
    TestApplication truncated;
    truncated.dir.write("forms.xml", kForms);
    truncated.dir.write("graphics.dll", archive.left(archive.size() / 2));
    QVERIFY(!truncated.start());
    QCOMPARE(truncated.dialogs.errors().size(), 1);
}

QTEST_MAIN(tst_ArchivePictures)
#include "tst_archivepictures.moc"
