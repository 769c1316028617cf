#include "HeadlessChromium.h"
#include "ReportSamples.h"
#include "platform/EngineError.h"
#include "platform/WindowsFonts.h"
#include "report/export/HtmlWriter.h"
#include "report/pages/PreparedPages.h"
#include "report/render/PageRenderer.h"
#include "report/render/ReportWriters.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// A template of one page (A5 portrait) around `bands`, laid out over `rows` invoice rows,
// with its pictures read from the fixtures.
PreparedReport layOut(const QString &bands, int rows = 1)
{
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport Version=\"4.0\">"
                       "<TfrxReportPage Name=\"Page1\" PaperWidth=\"148\" PaperHeight=\"210\" "
                       "LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" "
                       "BottomMargin=\"10\">%1</TfrxReportPage></TfrxReport>")
            .arg(bands);
    const ReportTemplate t = readTemplateData(xml.toUtf8(), QStringLiteral("tiny.fr3"));
    const ReportDataSet data = ReportSamples::invoiceRows(rows);
    ReportLayout layout(t, data, FormatSettings::english());
    layout.setFolder(QStringLiteral(VANTREL_FIXTURES_DIR "/report"));
    PreparedReport out;
    layout.run(out);
    return out;
}

// Runs headless Chromium on a page with `args` in a profile of its own. Empty when it ran,
// else what went wrong.
QString runChromium(const QString &htmlPath, QStringList args)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    QTemporaryDir profile;
    args = headlessChromiumArguments(profile.path()) +
           QStringList{QStringLiteral("--hide-scrollbars")} + args +
           QStringList{QUrl::fromLocalFile(htmlPath).toString()};
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(chromium, args);
    if (!p.waitForFinished(120000))
        return QStringLiteral("chromium did not finish");
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromLocal8Bit(p.readAll());
    return {};
}

// At 96 dots per inch, the browser's CSS pixel.
constexpr double kPixelsPerMm = 96 / 25.4;

struct Screenshot
{
    QImage image;
    QPoint paper; // the first page's top-left corner in the picture
    QString failure;
};

// The report's web page as the browser shows it, in a window wide enough for the first
// page; `base` names the files.
Screenshot screenshot(const PreparedReport &report, const QString &base)
{
    Screenshot out;
    writeHtml(report, base + QStringLiteral(".html"));
    const QSizeF mm = report.pages.at(0).sizeMm;
    const QString size = QStringLiteral("--window-size=%1,%2")
                             .arg(int(mm.width() * kPixelsPerMm) + 100)
                             .arg(int(mm.height() * kPixelsPerMm) + 80);
    out.failure = runChromium(base + QStringLiteral(".html"),
                              {size, QStringLiteral("--screenshot=") + base + ".png"});
    if (!out.failure.isEmpty())
        return out;
    out.image = QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    if (out.image.isNull()) {
        out.failure = QStringLiteral("no screenshot");
        return out;
    }
    // The paper is the white box on the grey ground: its corner is the first white pixel
    // from the left on a row through the page, and from the top on a column inside it.
    QImage &img = out.image;
    const int row = std::min(img.height() - 1, 200);
    int left = 0, top = 0;
    while (left < img.width() && img.pixel(left, row) != 0xffffffff)
        ++left;
    while (left + 2 < img.width() && top < img.height() && img.pixel(left + 2, top) != 0xffffffff)
        ++top;
    if (left >= img.width() / 2 || top >= 100)
        out.failure = QStringLiteral("no paper in the picture");
    out.paper = QPoint(left, top);
    return out;
}

// Where our picture of a page and the browser's disagree, cell by cell of 3 mm: a cell with
// ink in one must have ink in the other, in the cell or within two pixels of it (a line on
// a cell's edge may fall on either side of it, a text a little wider or narrower may reach
// into the next). Empty when no more than one inked cell in fifty differs.
QString inkMismatch(const QImage &ours, const Screenshot &shown, QSizeF pageMm)
{
    auto ink = [](const QImage &img, QRect r, QPoint origin) {
        int n = 0;
        r = r.translated(origin).intersected(img.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(img.pixel(x, y)) < 160;
        return n;
    };
    const double cellMm = 3;
    const double k = kPixelsPerMm;
    int inked = 0;
    QStringList where;
    for (double y = 0; y + cellMm <= pageMm.height(); y += cellMm) {
        for (double x = 0; x + cellMm <= pageMm.width(); x += cellMm) {
            const QRect cell(QPoint(int(x * k), int(y * k)),
                             QPoint(int((x + cellMm) * k) - 1, int((y + cellMm) * k) - 1));
            const QRect around = cell.adjusted(-2, -2, 2, 2);
            const int inOurs = ink(ours, cell, {}), inShown = ink(shown.image, cell, shown.paper);
            inked += inOurs > 0;
            if ((inOurs > 3 && ink(shown.image, around, shown.paper) == 0) ||
                (inShown > 3 && ink(ours, around, {}) == 0))
                where.append(QStringLiteral("%1,%2 mm").arg(x).arg(y));
        }
    }
    if (inked < 20)
        return QStringLiteral("our page is blank");
    if (where.size() * 50 > inked)
        return QStringLiteral("%1 of %2 inked cells differ: %3")
            .arg(where.size())
            .arg(inked)
            .arg(where.join(QStringLiteral("; ")));
    return {};
}

// Where the texts of a page have their ink in our picture and in the browser's: for every
// upright text, the centre of its ink (darkness-weighted, its frame left out) must lie
// within `tolerance` pixels of ours in both directions. Empty when they do, else the texts
// that moved.
QString textsMoved(const QImage &ours, const Screenshot &shown, const PreparedPage &page,
                   double tolerance)
{
    auto inkCentre = [](const QImage &img, QRect r, QPoint origin) {
        double sum = 0, sx = 0, sy = 0;
        r = r.translated(origin).intersected(img.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const int ink = 255 - qGray(img.pixel(x, y));
                sum += ink, sx += ink * (x - origin.x()), sy += ink * (y - origin.y());
            }
        return sum < 255 ? QPointF(-1e6, -1e6) : QPointF(sx / sum, sy / sum);
    };
    QStringList moved;
    for (const PageObject &o : page.objects) {
        if (o.role != ObjectRole::Text || o.rotation != 0 || page.text(o).trimmed().isEmpty())
            continue;
        const QRectF inner = QRectF(o.x, o.y, o.w, o.h).adjusted(0.6, 0.6, -0.6, -0.6);
        const QRect r(
            QPoint(int(std::ceil(inner.left() * kPixelsPerMm)),
                   int(std::ceil(inner.top() * kPixelsPerMm))),
            QPoint(int(inner.right() * kPixelsPerMm), int(inner.bottom() * kPixelsPerMm)));
        const QPointF a = inkCentre(ours, r, {}), b = inkCentre(shown.image, r, shown.paper);
        const QPointF d = b - a;
        if (std::abs(d.x()) > tolerance || std::abs(d.y()) > tolerance)
            moved.append(QStringLiteral("\"%1\" by %2,%3 px")
                             .arg(page.text(o))
                             .arg(d.x(), 0, 'f', 1)
                             .arg(d.y(), 0, 'f', 1));
    }
    return moved.join(QStringLiteral("; "));
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The lines of a text with their blanks folded, empty lines left out.
QStringList foldedLines(const QString &text)
{
    QStringList out;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString folded = line.simplified();
        if (!folded.isEmpty())
            out.append(folded);
    }
    return out;
}

QString memoBand(const QString &memoAttributes)
{
    return QStringLiteral("<TfrxReportTitle Name=\"T\" Top=\"0\" Width=\"480\" Height=\"200\">"
                          "<TfrxMemoView Name=\"M\" Left=\"0\" Top=\"0\" Width=\"300\" "
                          "Height=\"150\" %1/></TfrxReportTitle>")
        .arg(memoAttributes);
}

} // namespace

class tst_HtmlExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyPageIsOnePaperSizedBox();
    void textIsEscaped_data();
    void textIsEscaped();
    void samePictureIsEmbeddedOnce();
    void linesOfAJustifiedTextStayWhole();
    void unwritablePathNamesTheFile();
    void chromiumShowsTheInvoiceAsPrepared();
    void chromiumShowsTurnedTextsAndDrawingsAsPrepared();
    void chromiumPrintsEveryLineOnItsPages();

private:
    QTemporaryDir m_dir;
};

void tst_HtmlExport::initTestCase()
{
    WindowsFonts::install();
    QVERIFY(m_dir.isValid());
}

void tst_HtmlExport::everyPageIsOnePaperSizedBox()
{
    const PreparedReport report = ReportSamples::invoice(60);
    QCOMPARE(report.pages.size(), size_t(2));
    const QString path = m_dir.filePath(QStringLiteral("invoice.html"));
    writeHtml(report, path, QStringLiteral("export_invoice.fr3"));
    const QString html = readText(path);
    QCOMPARE(html.count(QStringLiteral("<div class=\"pg ")), 2);
    QVERIFY(html.contains(QStringLiteral("<title>export_invoice.fr3</title>")));
    QVERIFY(html.contains(QStringLiteral("@page{size:210mm 297mm;margin:0}")));
    // Cyrillic as characters of the UTF-8 file, not as references.
    QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    QVERIFY(html.contains(QStringLiteral(">Накладная № 17 / Invoice<")));
    QVERIFY(html.contains(QStringLiteral(">Страница 2 из 2<")));
}

void tst_HtmlExport::textIsEscaped_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("never");
    QTest::newRow("tag and ampersand in a text")
        << QStringLiteral("Text=\"&lt;b&gt;&amp;\"") << QString()
        << QStringLiteral(">&lt;b&gt;&amp;<") << QStringLiteral("<b>&");
    QTest::newRow("quotes in a text")
        << QStringLiteral("Text=\"say &quot;hi&quot; it's\"") << QString()
        << QStringLiteral(">say &quot;hi&quot; it&#39;s<") << QStringLiteral("\"hi\"");
    QTest::newRow("title") << QStringLiteral("Text=\"x\"") << QStringLiteral("a<b>&\"c")
                           << QStringLiteral("<title>a&lt;b&gt;&amp;&quot;c</title>")
                           << QStringLiteral("a<b>");
    QTest::newRow("font name cannot leave the style sheet")
        << QStringLiteral("Text=\"x\" Font.Name=\"A&quot;;}&lt;/style&gt;&lt;script&gt;\"")
        << QString() << QStringLiteral("font-family:\"A\\22 \\3b \\7d \\3c \\2f style\\3e ")
        << QStringLiteral("<script>");
}

void tst_HtmlExport::textIsEscaped()
{
    QFETCH(QString, attributes);
    QFETCH(QString, title);
    QFETCH(QString, written);
    QFETCH(QString, never);
    const QString path = m_dir.filePath(QStringLiteral("escaped.html"));
    writeHtml(layOut(memoBand(attributes)), path, title);
    const QString html = readText(path);
    QVERIFY2(html.contains(written), qPrintable(html));
    QVERIFY2(!html.contains(never), qPrintable(html));
    QCOMPARE(html.count(QStringLiteral("</style>")), 1);
}

// A logo and a QR code in the page header of every page: each picture's data is in the
// file once, and every page shows it.
void tst_HtmlExport::samePictureIsEmbeddedOnce()
{
    const PreparedReport report = layOut(
        QStringLiteral(
            "<TfrxPageHeader Name=\"H\" Top=\"0\" Width=\"480\" Height=\"60\">"
            "<TfrxPictureView Name=\"Logo\" Left=\"0\" Top=\"0\" Width=\"50\" Height=\"50\" "
            "FileLink=\"layout_logo.png\" Stretched=\"True\"/>"
            "<TfrxBarcode2DView Name=\"Qr\" Left=\"100\" Top=\"0\" Width=\"50\" Height=\"50\" "
            "BarType=\"bsQRCode\" Expression=\"'https://example.org/17'\"/></TfrxPageHeader>"
            "<TfrxMasterData Name=\"Rows\" Top=\"100\" Width=\"480\" Height=\"19\" "
            "DataSet=\"frxDBDataset\" DataSetName=\"Report\">"
            "<TfrxMemoView Name=\"N\" Left=\"0\" Top=\"0\" Width=\"300\" Height=\"19\" "
            "Text=\"[Report.&#34;name&#34;]\"/></TfrxMasterData>"),
        60);
    QVERIFY(report.pages.size() >= 2);
    const QString path = m_dir.filePath(QStringLiteral("pictures.html"));
    writeHtml(report, path);
    const QString html = readText(path);
    QCOMPARE(html.count(QStringLiteral("data:image/png;base64,")), 2);
    QCOMPARE(html.count(QStringLiteral("class=\"o i i0\"")), int(report.pages.size()));
    QCOMPARE(html.count(QStringLiteral("class=\"o i i1\"")), int(report.pages.size()));
    // The picture is the logo's own: a PNG that decodes.
    const QRegularExpressionMatch data =
        QRegularExpression(QStringLiteral("\\.i0\\{background-image:url\\(data:image/png;base64,"
                                          "([A-Za-z0-9+/=]+)\\)"))
            .match(html);
    QVERIFY(data.hasMatch());
    const QImage logo = QImage::fromData(QByteArray::fromBase64(data.captured(1).toLatin1()));
    QVERIFY(!logo.isNull());
}

// A justified text broken over several lines: each line is one element holding its words
// in order, and the lines together read as the text.
void tst_HtmlExport::linesOfAJustifiedTextStayWhole()
{
    const QString words = QStringLiteral(
        "Goods once sold are taken back within fourteen days when the seal is unbroken and "
        "the receipt is shown at the desk");
    const PreparedReport report =
        layOut(memoBand(QStringLiteral("HAlign=\"haBlock\" Text=\"%1\"").arg(words)));
    const QString path = m_dir.filePath(QStringLiteral("justified.html"));
    writeHtml(report, path);
    const QString html = readText(path);
    const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    const QRegularExpression lineElement(QStringLiteral("<div class=\"l[^>]*>(.*?)</div>"));
    QStringList lines;
    for (const QRegularExpressionMatch &m : lineElement.globalMatch(html))
        lines.append(QString(m.captured(1)).remove(tag).trimmed());
    QVERIFY2(lines.size() >= 3, qPrintable(html));
    QCOMPARE(lines.join(QLatin1Char(' ')), words);
    for (const QString &line : lines)
        QVERIFY2(line.contains(QLatin1Char(' ')), qPrintable(line));
}

void tst_HtmlExport::unwritablePathNamesTheFile()
{
    const QString path = m_dir.filePath(QStringLiteral("no such folder/report.html"));
    try {
        writeHtml(ReportSamples::invoice(1), path);
        QFAIL("no error");
    } catch (const EngineError &e) {
        QVERIFY2(e.message().contains(path), qPrintable(e.message()));
    }
    QVERIFY(!QFile::exists(path));
}

void tst_HtmlExport::chromiumShowsTheInvoiceAsPrepared()
{
    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        QSKIP("chromium is not installed; the picture of the page cannot be checked");
    const PreparedReport report = ReportSamples::invoice(60);
    const Screenshot shown = screenshot(report, m_dir.filePath(QStringLiteral("invoice")));
    QVERIFY2(shown.failure.isEmpty(), qPrintable(shown.failure));
    const QImage ours = PageRenderer(report).image(0, 96);
    const PreparedPage &page = report.pages[0];
    auto at = [](const QImage &img, QPoint origin, double xMm, double yMm) {
        const double k = kPixelsPerMm;
        return QColor(img.pixel(origin + QPoint(int(xMm * k), int(yMm * k))));
    };

    // The grey header's fill beside its left-aligned title, and the red rule under the
    // title, where our own picture of the page has them.
    const auto header = std::find_if(page.objects.begin(), page.objects.end(), [](auto &o) {
        return o.role == ObjectRole::Text && o.fill == qRgb(200, 200, 200) &&
               o.hAlign == HAlign::Left;
    });
    QVERIFY(header != page.objects.end());
    const double hx = header->x + header->w - 5, hy = header->y + header->h / 2;
    QCOMPARE(at(ours, {}, hx, hy).name(), QStringLiteral("#c8c8c8"));
    QCOMPARE(at(shown.image, shown.paper, hx, hy).name(), QStringLiteral("#c8c8c8"));
    const auto rule = std::find_if(page.objects.begin(), page.objects.end(), [](auto &o) {
        return o.role == ObjectRole::Drawing && o.h == 0;
    });
    QVERIFY(rule != page.objects.end());
    auto isRed = [](QColor c) { return c.red() > 200 && c.green() < 90 && c.blue() < 90; };
    bool redInOurs = false, redShown = false;
    for (int dy = -2; dy <= 2; ++dy) {
        const double y = rule->y + dy / kPixelsPerMm;
        redInOurs |= isRed(at(ours, {}, rule->x + rule->w / 2, y));
        redShown |= isRed(at(shown.image, shown.paper, rule->x + rule->w / 2, y));
    }
    QVERIFY(redInOurs);
    QVERIFY(redShown);

    const QString mismatch = inkMismatch(ours, shown, page.sizeMm);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    const QString moved = textsMoved(ours, shown, page, 1.5);
    QVERIFY2(moved.isEmpty(), qPrintable(moved));
}

// Texts turned, justified and styled by tags, shapes, gradients and a barcode: the browser's
// page has its ink where ours has.
void tst_HtmlExport::chromiumShowsTurnedTextsAndDrawingsAsPrepared()
{
    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        QSKIP("chromium is not installed; the picture of the page cannot be checked");
    const PreparedReport report = layOut(QStringLiteral(
        "<TfrxReportTitle Name=\"T\" Top=\"0\" Width=\"480\" Height=\"700\">"
        "<TfrxMemoView Name=\"J\" Left=\"0\" Top=\"0\" Width=\"260\" Height=\"120\" "
        "HAlign=\"haBlock\" AllowHTMLTags=\"True\" Frame.Typ=\"15\" Frame.Style=\"fsDash\" "
        "Text=\"Goods once sold are taken back within &lt;b&gt;fourteen days&lt;/b&gt; when the "
        "seal is &lt;i&gt;unbroken&lt;/i&gt; and the &lt;font color=&quot;red&quot;&gt;receipt"
        "&lt;/font&gt; is shown at the desk.\"/>"
        "<TfrxMemoView Name=\"R90\" Left=\"280\" Top=\"0\" Width=\"40\" Height=\"160\" "
        "Rotation=\"90\" Frame.Typ=\"15\" HAlign=\"haCenter\" VAlign=\"vaCenter\" "
        "Font.Height=\"-16\" Text=\"Turned up\"/>"
        "<TfrxMemoView Name=\"R45\" Left=\"330\" Top=\"40\" Width=\"140\" Height=\"30\" "
        "Rotation=\"45\" Text=\"Forty-five\"/>"
        "<TfrxMemoView Name=\"C\" Left=\"0\" Top=\"140\" Width=\"200\" Height=\"60\" "
        "HAlign=\"haCenter\" VAlign=\"vaBottom\" Frame.Typ=\"8\" Frame.Width=\"3\" "
        "Frame.Style=\"fsDouble\" Font.Name=\"Times New Roman\" Font.Height=\"-16\" "
        "Font.Style=\"4\" Text=\"Centred serif&#13;&#10;underlined\"/>"
        "<TfrxMemoView Name=\"M\" Left=\"220\" Top=\"170\" Width=\"250\" Height=\"30\" "
        "HAlign=\"haRight\" Font.Name=\"Courier New\" Font.Style=\"8\" Text=\"Struck 123\"/>"
        "<TfrxShapeView Name=\"S1\" Left=\"0\" Top=\"220\" Width=\"100\" Height=\"60\" "
        "Shape=\"skRoundRectangle\" Fill.BackColor=\"16776960\" Frame.Width=\"2\"/>"
        "<TfrxShapeView Name=\"S2\" Left=\"120\" Top=\"220\" Width=\"80\" Height=\"60\" "
        "Shape=\"skDiamond\" Fill.BackColor=\"65535\" Frame.Style=\"fsDot\"/>"
        "<TfrxShapeView Name=\"S3\" Left=\"220\" Top=\"220\" Width=\"60\" Height=\"60\" "
        "Shape=\"skTriangle\" Frame.Color=\"255\" Frame.Width=\"2\"/>"
        "<TfrxLineView Name=\"L1\" Left=\"0\" Top=\"300\" Width=\"300\" Height=\"60\" "
        "Frame.Width=\"2\" Frame.Style=\"fsDashDot\" Frame.Color=\"16711680\"/>"
        "<TfrxLineView Name=\"L2\" Left=\"0\" Top=\"380\" Width=\"300\" Height=\"0\" "
        "Frame.Width=\"4\" Frame.Style=\"fsDouble\"/>"
        "<TfrxGradientView Name=\"G\" Left=\"320\" Top=\"300\" Width=\"150\" Height=\"60\" "
        "BeginColor=\"255\" EndColor=\"16711680\" Frame.Typ=\"15\"/>"
        "<TfrxMemoView Name=\"F\" Left=\"0\" Top=\"400\" Width=\"200\" Height=\"30\" "
        "FillType=\"ftGradient\" Fill.StartColor=\"16777215\" Fill.EndColor=\"4210752\" "
        "Fill.GradientStyle=\"gsVertical\" Frame.Typ=\"15\" Text=\"On a gradient\"/>"
        "<TfrxBarcodeView Name=\"E\" Left=\"240\" Top=\"400\" Width=\"180\" Height=\"70\" "
        "BarType=\"bcCodeEAN13\" Expression=\"'4006381333931'\"/>"
        "</TfrxReportTitle>"));
    const Screenshot shown = screenshot(report, m_dir.filePath(QStringLiteral("turned")));
    QVERIFY2(shown.failure.isEmpty(), qPrintable(shown.failure));
    const QImage ours = PageRenderer(report).image(0, 96);
    const QString mismatch = inkMismatch(ours, shown, report.pages[0].sizeMm);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    const QString moved = textsMoved(ours, shown, report.pages[0], 1.5);
    QVERIFY2(moved.isEmpty(), qPrintable(moved));
}

// The invoice's two pages and a landscape A5 page made by hand (a text and a square that
// belong to no object): printed from the browser, each report page is one sheet of its own
// size, and every line of our own PDF's text is on the browser's.
void tst_HtmlExport::chromiumPrintsEveryLineOnItsPages()
{
    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        QSKIP("chromium is not installed; printing the page cannot be checked");
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdftotext or pdfinfo (poppler-utils) is not installed; the print cannot be read");
    PreparedReport report = ReportSamples::invoice(60);
    PreparedPage landscape;
    landscape.sizeMm = QSizeF(210, 148);
    landscape.landscape = true;
    PageItem text;
    text.x = 20;
    text.y = 30;
    text.w = 60;
    text.extra = 3.2f;
    text.font = report.fontIndex(reportFont(QStringLiteral("Arial"), 12, 0));
    text.fill = 0xff000000;
    landscape.addText(text, QStringLiteral("Landscape page of Vantrel"));
    PageItem square;
    square.kind = ItemKind::Rect;
    square.x = 150, square.y = 60, square.w = 20, square.h = 20;
    square.fill = 0xff000000;
    landscape.items.push_back(square);
    report.pages.push_back(std::move(landscape));

    const QString path = m_dir.filePath(QStringLiteral("printed.html"));
    writeHtml(report, path);
    const QString printed = m_dir.filePath(QStringLiteral("printed.pdf"));
    const QString failed = runChromium(path, {QStringLiteral("--no-pdf-header-footer"),
                                              QStringLiteral("--print-to-pdf=") + printed});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                           QStringLiteral("-l"), QStringLiteral("9"), printed});
    QVERIFY(info.waitForFinished(60000));
    const QString sizes = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(sizes.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))),
             qPrintable(sizes));
    const QRegularExpression pageSize(
        QStringLiteral("Page\\s+(\\d) size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    int pages = 0;
    for (const QRegularExpressionMatch &m : pageSize.globalMatch(sizes)) {
        const QSizeF mm = report.pages.at(size_t(m.captured(1).toInt() - 1)).sizeMm;
        QVERIFY2(std::abs(m.captured(2).toDouble() - mm.width() / 25.4 * 72) < 1 &&
                     std::abs(m.captured(3).toDouble() - mm.height() / 25.4 * 72) < 1,
                 qPrintable(sizes));
        ++pages;
    }
    QCOMPARE(pages, 3);

    const QString ownPdf = m_dir.filePath(QStringLiteral("own.pdf"));
    writePdf(report, ownPdf);
    const QString shown = pdfText(printed), own = pdfText(ownPdf);
    const QStringList shownLines = foldedLines(shown);
    const QStringList ownLines = foldedLines(own);
    QVERIFY(ownLines.contains(QStringLiteral("Landscape page of Vantrel")));
    QVERIFY(ownLines.size() > 60);
    for (const QString &line : ownLines)
        QVERIFY2(shownLines.contains(line), qPrintable(line + QStringLiteral("\n---\n") + shown));
}

QTEST_MAIN(tst_HtmlExport)
#include "tst_htmlexport.moc"
