#include "platform/EngineError.h"
#include "platform/WindowsFonts.h"
#include "report/pages/PreparedPages.h"
#include "report/render/PageRenderer.h"
#include "report/render/ReportWriters.h"

#include <QImageReader>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

// A hand-made report: `count` pages of `size` mm, each with its number as text at 20,30 mm
// and a black 10 x 10 mm square at 50,60 mm.
PreparedReport numberedPages(int count, QSizeF size = QSizeF(210, 297))
{
    PreparedReport r;
    const quint16 font = r.fontIndex(reportFont(QStringLiteral("Arial"), 12, 0));
    for (int i = 1; i <= count; ++i) {
        PreparedPage page;
        page.sizeMm = size;
        PageItem text;
        text.x = 20;
        text.y = 30;
        text.font = font;
        text.fill = 0xff000000;
        page.addText(text, QStringLiteral("Invoice page %1 of Vantrel").arg(i));
        PageItem square;
        square.kind = ItemKind::Rect;
        square.x = 50;
        square.y = 60;
        square.w = 10;
        square.h = 10;
        square.fill = 0xff000000;
        page.items.push_back(square);
        r.pages.push_back(std::move(page));
    }
    return r;
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// What pdfinfo says against what was meant: empty when the file has `pages` pages of
// `size` mm (within a point), else pdfinfo's text. Null when pdfinfo is not installed.
QString pdfMismatch(const QString &path, int pages, QSizeF size)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    if (info.isEmpty())
        return {};
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    const bool ok =
        info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))) &&
        m.hasMatch() && qAbs(m.captured(1).toDouble() - size.width() / 25.4 * 72) < 1 &&
        qAbs(m.captured(2).toDouble() - size.height() / 25.4 * 72) < 1;
    return ok ? QStringLiteral("") : info;
}

} // namespace

class tst_ReportWriters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pdfHasSearchableTextAndEveryPage_data();
    void pdfHasSearchableTextAndEveryPage();
    void unwritableFilesNameTheFile_data();
    void unwritableFilesNameTheFile();
    void picturesAreNinetySixDpiTimesZoom_data();
    void picturesAreNinetySixDpiTimesZoom();
    void pageTooLargeForAPicture_data();
    void pageTooLargeForAPicture();
    void jpegPagesGoToNumberedFiles();
    void tiffHoldsEveryPage();
    void shapesLandWhereTheirMillimetresSay();
    void printerGetsThePagesAndTheirPaper_data();
    void printerGetsThePagesAndTheirPaper();

private:
    QTemporaryDir m_dir;
};

void tst_ReportWriters::initTestCase()
{
    WindowsFonts::install();
    QVERIFY(m_dir.isValid());
}

void tst_ReportWriters::pdfHasSearchableTextAndEveryPage_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("one A4 page") << 1 << QSizeF(210, 297);
    QTest::newRow("three A4 pages") << 3 << QSizeF(210, 297);
    QTest::newRow("landscape A5") << 2 << QSizeF(210, 148);
    QTest::newRow("custom size") << 1 << QSizeF(100, 50);
}

void tst_ReportWriters::pdfHasSearchableTextAndEveryPage()
{
    QFETCH(int, pages);
    QFETCH(QSizeF, size);
    const QString path = m_dir.filePath(QStringLiteral("out%1.pdf").arg(pages));
    writePdf(numberedPages(pages, size), path);
    const QString mismatch = pdfMismatch(path, pages, size);
    if (mismatch.isNull())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    for (int i = 1; i <= pages; ++i)
        QVERIFY2(text.contains(QStringLiteral("Invoice page %1 of Vantrel").arg(i)),
                 qPrintable(text));
    // The text is real text in an embedded font, not outlines.
    const QString fonts = run(QStringLiteral("pdffonts"), {path});
    QVERIFY2(fonts.contains(QStringLiteral("Liberation")) && fonts.contains(QStringLiteral("yes")),
             qPrintable(fonts));
}

void tst_ReportWriters::unwritableFilesNameTheFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pdf") << QStringLiteral("pdf");
    QTest::newRow("jpeg") << QStringLiteral("jpg");
    QTest::newRow("tiff") << QStringLiteral("tif");
}

void tst_ReportWriters::unwritableFilesNameTheFile()
{
    QFETCH(QString, kind);
    const QString path = m_dir.filePath(QStringLiteral("no/such/folder/out.") + kind);
    const PreparedReport r = numberedPages(1);
    try {
        if (kind == QLatin1String("pdf"))
            writePdf(r, path);
        else if (kind == QLatin1String("jpg"))
            writeJpegs(r, path);
        else
            writeTiff(r, path);
        QFAIL("no error for a file that cannot be written");
    } catch (const EngineError &e) {
        QVERIFY2(e.message().contains(path), qPrintable(e.message()));
    }
    QVERIFY(!QFileInfo::exists(path));
}

void tst_ReportWriters::picturesAreNinetySixDpiTimesZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("zoom 1") << 1.0 << QSize(794, 1123);
    QTest::newRow("zoom 2") << 2.0 << QSize(1587, 2245);
    QTest::newRow("zoom 0.5") << 0.5 << QSize(397, 561);
}

void tst_ReportWriters::picturesAreNinetySixDpiTimesZoom()
{
    QFETCH(double, zoom);
    QFETCH(QSize, pixels);
    const QString path = m_dir.filePath(QStringLiteral("zoom%1.jpg").arg(zoom));
    QCOMPARE(writeJpegs(numberedPages(1), path, zoom), QStringList{path});
    QImageReader reader(path);
    QCOMPARE(reader.size(), pixels);
}

void tst_ReportWriters::pageTooLargeForAPicture_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("jpeg") << "jpg";
    QTest::newRow("tiff") << "tif";
}

void tst_ReportWriters::pageTooLargeForAPicture()
{
    // Paper of ten metres a side, as a template may ask: 37795 dots square at 96 dots per
    // inch would take 5.7 GB, more than a page picture may.
    QFETCH(QString, suffix);
    const QString path = m_dir.filePath(QStringLiteral("huge.") + suffix);
    const PreparedReport r = numberedPages(1, QSizeF(10000, 10000));
    try {
        if (suffix == u"jpg")
            writeJpegs(r, path);
        else
            writeTiff(r, path);
        QFAIL("a picture of 5.7 GB was made");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("Page 1 does not fit in memory as a picture of "
                                             "37795 × 37795 dots; a smaller zoom makes a "
                                             "smaller picture"));
    }
    QVERIFY(!QFileInfo::exists(path));
}

void tst_ReportWriters::jpegPagesGoToNumberedFiles()
{
    const QString path = m_dir.filePath(QStringLiteral("list.jpg"));
    const QStringList names = writeJpegs(numberedPages(3), path);
    QCOMPARE(names, (QStringList{m_dir.filePath(QStringLiteral("list_1.jpg")),
                                 m_dir.filePath(QStringLiteral("list_2.jpg")),
                                 m_dir.filePath(QStringLiteral("list_3.jpg"))}));
    for (const QString &n : names)
        QVERIFY2(!QImage(n).isNull(), qPrintable(n));
    QVERIFY(!QFileInfo::exists(path));
}

void tst_ReportWriters::tiffHoldsEveryPage()
{
    const QString path = m_dir.filePath(QStringLiteral("list.tif"));
    writeTiff(numberedPages(4), path);
    QImageReader reader(path);
    if (!reader.canRead())
        QSKIP("no TIFF reader plugin (qt6-image-formats-plugins) to check the file with");
    QCOMPARE(reader.imageCount(), 4);
    const QImage first = reader.read();
    QCOMPARE(first.size(), QSize(794, 1123));
    // The square of the fixture at 50..60 mm is black, the paper around it white.
    QCOMPARE(first.pixelColor(208, 246), QColor(Qt::black));
    QCOMPARE(first.pixelColor(180, 246), QColor(Qt::white));
}

void tst_ReportWriters::shapesLandWhereTheirMillimetresSay()
{
    const PreparedReport r = numberedPages(1);
    const QImage img = PageRenderer(r).image(0, 254); // 10 pixels a millimetre
    QCOMPARE(img.size(), QSize(2100, 2970));
    QCOMPARE(img.pixelColor(505, 605), QColor(Qt::black));
    QCOMPARE(img.pixelColor(595, 695), QColor(Qt::black));
    QCOMPARE(img.pixelColor(495, 605), QColor(Qt::white));
    QCOMPARE(img.pixelColor(605, 605), QColor(Qt::white));
    QCOMPARE(img.pixelColor(505, 705), QColor(Qt::white));
}

void tst_ReportWriters::printerGetsThePagesAndTheirPaper_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("all A4 pages") << QSizeF(210, 297) << 0 << 0 << QStringList{"1", "2", "3", "4"};
    QTest::newRow("pages 2 to 3") << QSizeF(210, 297) << 2 << 3 << QStringList{"2", "3"};
    QTest::newRow("landscape A4") << QSizeF(297, 210) << 0 << 0 << QStringList{"1", "2", "3", "4"};
}

void tst_ReportWriters::printerGetsThePagesAndTheirPaper()
{
    QFETCH(QSizeF, size);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, printed);
    // The printer writes to a PDF file here, so that what it was sent can be read back.
    const QString path =
        m_dir.filePath(QStringLiteral("printed_%1.pdf").arg(QTest::currentDataTag()));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printPages(numberedPages(4, size), printer, from, to);
    const QString mismatch = pdfMismatch(path, int(printed.size()), size);
    if (mismatch.isNull())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(text.contains(QStringLiteral("Invoice page %1 of").arg(i)),
                 printed.contains(QString::number(i)));
}

QTEST_MAIN(tst_ReportWriters)
#include "tst_reportwriters.moc"
