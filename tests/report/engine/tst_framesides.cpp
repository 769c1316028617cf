#include "OfficeConversion.h"
#include "ReportFixtures.h"

#include "platform/WindowsFonts.h"
#include "report/engine/ReportLayout.h"
#include "report/export/OdtWriter.h"
#include "report/export/RtfWriter.h"
#include "report/export/XlsxWriter.h"
#include "report/render/ReportWriters.h"
#include "report/template/TemplateReader.h"

#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

PreparedReport framesReport()
{
    return ReportFixtures::layOut(QStringLiteral("frame_lines.fr3"), ReportDataSet());
}

using ReportFixtures::objectWithText;

// The frame items of an object: its sides (bits) with their lines.
std::vector<std::pair<int, Stroke>> frames(const PreparedReport &r, const PageObject &o)
{
    const PreparedPage &p = r.pages[0];
    std::vector<std::pair<int, Stroke>> out;
    for (qint32 i = o.firstItem; i < o.firstItem + o.itemCount; ++i)
        if (p.items[size_t(i)].kind == ItemKind::Frame)
            out.emplace_back(p.items[size_t(i)].flags, r.strokes[p.items[size_t(i)].stroke]);
    return out;
}

Stroke line(QRgb color, double units, StrokeStyle style = StrokeStyle::Solid)
{
    return Stroke{color, float(units / kUnitsPerMm), style};
}

} // namespace

// A frame's sides each with its own colour, width and style (`Frame.LeftLine.Color` ...):
// drawn side by side, in every output that draws the page and in the spreadsheet's borders.
class tst_FrameSides : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowsFonts::install(); }
    void eachSideHasItsLine_data();
    void eachSideHasItsLine();
    void pictureShowsEachSide();
    void spreadsheetBordersFollowTheSides();
    void documentsShowEachSide_data();
    void documentsShowEachSide();
};

void tst_FrameSides::eachSideHasItsLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("sides");
    QTest::addColumn<QList<Stroke>>("lines");
    const QRgb black = 0xff000000, red = 0xffff0000, blue = 0xff0000ff, green = 0xff008000;
    // The frame's 0.5 units stand for every side that names no line of its own.
    QTest::newRow("every side its own")
        << "Sides of their own" << QList<int>{1, 2, 4, 8}
        << QList<Stroke>{line(red, 3.77953), line(black, 0.5), line(black, 0.5, StrokeStyle::Dash),
                         line(blue, 1.88976)};
    // A side the frame does not draw keeps its line to itself.
    QTest::newRow("undrawn side's line")
        << "Left and bottom" << QList<int>{9} << QList<Stroke>{line(green, 2)};
    QTest::newRow("one line all round")
        << "One frame" << QList<int>{15} << QList<Stroke>{line(0xff808080, 1)};
}

void tst_FrameSides::eachSideHasItsLine()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, sides);
    QFETCH(QList<Stroke>, lines);
    const PreparedReport r = framesReport();
    const PageObject *o = objectWithText(r.pages[0], text);
    QVERIFY(o);
    const auto drawn = frames(r, *o);
    QCOMPARE(qsizetype(drawn.size()), sides.size());
    for (qsizetype i = 0; i < sides.size(); ++i) {
        QCOMPARE(drawn[size_t(i)].first, sides[i]);
        const Stroke &s = drawn[size_t(i)].second;
        QCOMPARE(s.color, lines[i].color);
        QVERIFY2(qAbs(s.widthMm - lines[i].widthMm) < 1e-4, qPrintable(QString::number(s.widthMm)));
        QCOMPARE(int(s.style), int(lines[i].style));
    }
}

void tst_FrameSides::pictureShowsEachSide()
{
    QTemporaryDir dir;
    const PreparedReport r = framesReport();
    writeJpegs(r, dir.filePath(QStringLiteral("frames.jpg")), 2);
    QImageReader reader(dir.filePath(QStringLiteral("frames.jpg")));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    const PageObject &o = *objectWithText(r.pages[0], QStringLiteral("Sides of their own"));
    const double dots = 2 * 96 / 25.4;
    const auto at = [&](double x, double y) {
        return image.pixel(int(std::lround(x * dots)), int(std::lround(y * dots)));
    };
    const double midY = o.y + o.h / 2, midX = o.x + o.w / 2;
    // The left side is red and 1 mm wide: red inside it, half a millimetre in.
    const QRgb left = at(o.x + 0.3, midY);
    QVERIFY2(qRed(left) > 200 && qGreen(left) < 80 && qBlue(left) < 80,
             qPrintable(QColor(left).name()));
    const QRgb bottom = at(midX, o.y + o.h);
    QVERIFY2(qBlue(bottom) > 200 && qRed(bottom) < 80, qPrintable(QColor(bottom).name()));
    // Neither colour spread to the others.
    const QRgb right = at(o.x + o.w, midY);
    QVERIFY2(qRed(right) < 120 && qBlue(right) < 120, qPrintable(QColor(right).name()));
}

void tst_FrameSides::spreadsheetBordersFollowTheSides()
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        QSKIP("/usr/bin/python3 (with openpyxl) is missing");
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("frames.xlsx"));
    writeXlsx(framesReport(), book);
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
out = {}
for row in ws.iter_rows():
    for c in row:
        if c.value == "Sides of their own":
            b = c.border
            out = {s: [getattr(b, s).style, getattr(b, s).color.rgb if getattr(b, s).color else None]
                   for s in ("left", "right", "top", "bottom")}
print(json.dumps(out))
)"),
                     book});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QJsonObject sides = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    QVERIFY2(sides[QStringLiteral("left")][1].toString().endsWith(QStringLiteral("FF0000")),
             qPrintable(QJsonDocument(sides).toJson()));
    QVERIFY2(sides[QStringLiteral("bottom")][1].toString().endsWith(QStringLiteral("0000FF")),
             qPrintable(QJsonDocument(sides).toJson()));
    QVERIFY(sides[QStringLiteral("left")][0].toString() !=
            sides[QStringLiteral("right")][0].toString());
    QVERIFY(sides[QStringLiteral("top")][0].toString().contains(QStringLiteral("ash")));
}

void tst_FrameSides::documentsShowEachSide_data()
{
    QTest::addColumn<QString>("document");
    QTest::newRow("odt") << "frames.odt";
    QTest::newRow("rtf") << "frames.rtf";
}

// The documents as LibreOffice prints their first page: the left side red, the bottom blue.
void tst_FrameSides::documentsShowEachSide()
{
    QFETCH(QString, document);
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("soffice (LibreOffice) or pdftoppm (poppler-utils) is not installed");
    QTemporaryDir dir;
    const PreparedReport r = framesReport();
    const QString path = dir.filePath(document);
    if (document.endsWith(u".odt"))
        writeOdt(r, path);
    else
        writeRtf(r, path);
    const QString failed = ConvertWithOffice(dir.filePath(QStringLiteral("profile")),
                                             QStringLiteral("pdf"), dir.path(), {path});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // Its first page as a picture, by poppler.
    const QString base = dir.filePath(QFileInfo(document).completeBaseName());
    QProcess ppm;
    ppm.start(QStringLiteral("pdftoppm"), {"-r", "192", "-png", "-singlefile", "-f", "1", "-l", "1",
                                           base + QStringLiteral(".pdf"), base});
    QVERIFY(ppm.waitForFinished(60000));
    const QImage image(base + QStringLiteral(".png"));
    QVERIFY2(!image.isNull(), ppm.readAllStandardError().constData());
    const double dots = image.width() / 210.0;
    const PageObject &o = *objectWithText(r.pages[0], QStringLiteral("Sides of their own"));
    // The reddest pixel across the left side, the bluest across the bottom.
    int red = 0, blue = 0;
    for (double d = -1; d <= 1; d += 0.1) {
        const QRgb l = image.pixel(int((o.x + d) * dots), int((o.y + o.h / 2) * dots));
        red = std::max(red, qRed(l) - std::max(qGreen(l), qBlue(l)));
        const QRgb b = image.pixel(int((o.x + o.w / 2) * dots), int((o.y + o.h + d) * dots));
        blue = std::max(blue, qBlue(b) - std::max(qRed(b), qGreen(b)));
    }
    QVERIFY2(red > 120, qPrintable(QString::number(red)));
    QVERIFY2(blue > 120, qPrintable(QString::number(blue)));
}

QTEST_MAIN(tst_FrameSides)
#include "tst_framesides.moc"
