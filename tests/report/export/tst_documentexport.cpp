#include "OfficeConversion.h"
#include "ReportSamples.h"

#include "platform/EngineError.h"
#include "report/export/OdtWriter.h"
#include "report/export/RtfWriter.h"
#include "report/render/ReportWriters.h"

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

#include <cmath>
#include <map>

using report::PreparedReport;
using Writer = void (*)(const PreparedReport &, const QString &);
Q_DECLARE_METATYPE(Writer)

namespace {

QByteArray run(const QString &program, const QStringList &args, int timeoutMs = 60000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return p.readAllStandardOutput();
}

// The text of each page of a PDF as pdftotext lays it out, one entry a page, each line
// with its blanks folded (the columns of a converted document sit a little apart).
std::vector<QStringList> pdfLines(const QString &pdf)
{
    const QByteArray layout = run(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
    const QString text = QString::fromUtf8(layout);
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    std::vector<QStringList> out;
    for (const QString &page : pages) {
        QStringList lines;
        for (const QString &line : page.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                lines.append(line.simplified());
        out.push_back(lines);
    }
    return out;
}

struct Word
{
    QString text;
    double x, y, right; // left, bottom and right of its box, points from the top-left
};

// Each page's words with their boxes (pdftotext -bbox).
std::vector<std::vector<Word>> pdfWords(const QString &pdf)
{
    const QString html = QString::fromUtf8(run(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"}));
    std::vector<std::vector<Word>> pages;
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            pages.emplace_back();
            continue;
        }
        if (!pages.empty())
            pages.back().push_back({m.captured(4), m.captured(1).toDouble(),
                                    m.captured(3).toDouble(), m.captured(2).toDouble()});
    }
    return pages;
}

// Page sizes in points as pdfinfo gives them, one "w x h" a page.
QStringList pdfPageSizes(const QString &pdf)
{
    const QString info =
        QString::fromUtf8(run(QStringLiteral("pdfinfo"), {"-f", "1", "-l", "999", pdf}));
    QStringList sizes;
    static const QRegularExpression size(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+)"));
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes.append(QStringLiteral("%1x%2")
                         .arg(std::lround(m.captured(1).toDouble()))
                         .arg(std::lround(m.captured(2).toDouble())));
    }
    return sizes;
}

// The entries of a zip archive by name.
std::map<QString, QByteArray> zipEntries(const QString &path)
{
    std::map<QString, QByteArray> out;
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, zip_uint64_t(i), 0, &st);
        QByteArray bytes(qsizetype(st.size), '\0');
        zip_file_t *f = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (f) {
            zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
        }
        out[QString::fromUtf8(st.name)] = bytes;
    }
    zip_close(zip);
    return out;
}

// A text object of its own, with its text and nothing drawn: enough for a document.
report::PageObject &addText(PreparedReport &r, report::PreparedPage &page, QRectF box,
                            const QString &text)
{
    report::PageObject o;
    o.role = report::ObjectRole::Text;
    o.x = float(box.x()), o.y = float(box.y()), o.w = float(box.width());
    o.h = float(box.height());
    o.font = r.fontIndex(report::reportFont(QStringLiteral("Arial"), 12, 0));
    o.textRef = qint32(page.allText.size());
    o.textLength = qint32(text.size());
    page.allText += text;
    page.objects.push_back(o);
    return page.objects.back();
}

// Page 1 portrait A4, page 2 landscape A5 with wide margins; texts with the characters a
// document format treats specially and a control character a database field may hold, and
// a framed text set in its box's bottom right corner.
PreparedReport mixedPages()
{
    PreparedReport r;
    report::PreparedPage a4;
    a4.sizeMm = QSizeF(210, 297);
    a4.marginsMm = QMarginsF(10, 10, 10, 10);
    addText(r, a4, QRectF(20, 30, 150, 20), QStringLiteral("Braces {1} and \\ back\x01slash"));
    addText(r, a4, QRectF(20, 60, 150, 20), QStringLiteral("Первая строка\nвторая  строка"));
    report::PageObject &corner = addText(r, a4, QRectF(20, 100, 100, 30), "Внизу справа");
    corner.hAlign = report::HAlign::Right;
    corner.vAlign = report::VAlign::Bottom;
    corner.frameSides = 15;
    corner.stroke = r.strokeIndex(report::Stroke());
    corner.fill = 0xffffffc0;
    // Its line where the layout sets it: 3.8 mm from the line's top to its baseline, 5.3 mm
    // a line, the line's foot 0.26 mm above the box's.
    report::PageItem line;
    line.x = 93.0f, line.y = 128.3f, line.w = 26.46f, line.h = 5.26f, line.extra = 3.83f;
    line.font = corner.font;
    corner.firstItem = qint32(a4.items.size());
    corner.itemCount = 1;
    a4.addText(line, QStringLiteral("Внизу справа"));
    r.pages.push_back(a4);
    report::PreparedPage a5;
    a5.sizeMm = QSizeF(210, 148);
    a5.marginsMm = QMarginsF(25, 20, 25, 20);
    a5.landscape = true;
    addText(r, a5, QRectF(120, 100, 80, 20), QStringLiteral("Альбомная страница"));
    r.pages.push_back(a5);
    return r;
}

} // namespace

class tst_DocumentExport : public QObject
{
    Q_OBJECT

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    QString m_missing; // the program a check needs that is not installed
    QString m_office;  // what the office suite did instead of making every PDF
    int m_longPages = 0;
    int m_invoicePages = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const PreparedReport invoice = ReportSamples::invoice(60);
        m_invoicePages = int(invoice.pages.size());
        report::writePdf(invoice, path("ours.pdf"));
        report::writeOdt(invoice, path("invoice_odt.odt"));
        report::writeRtf(invoice, path("invoice_rtf.rtf"));
        const PreparedReport mixed = mixedPages();
        report::writeOdt(mixed, path("mixed_odt.odt"));
        report::writeRtf(mixed, path("mixed_rtf.rtf"));
        const PreparedReport longer = ReportSamples::invoice(1000);
        m_longPages = int(longer.pages.size());
        report::writeOdt(longer, path("long_odt.odt"));
        report::writeRtf(longer, path("long_rtf.rtf"));

        for (const char *program : {"soffice", "pdftotext", "pdfinfo"})
            if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
                m_missing += QStringLiteral("%1 is not installed. ").arg(QLatin1String(program));
        if (!m_missing.isEmpty())
            return;
        // One start of the office suite for every document: its start is the slow part.
        QStringList documents;
        for (const char *f : {"invoice_odt.odt", "invoice_rtf.rtf", "mixed_odt.odt",
                              "mixed_rtf.rtf", "long_odt.odt", "long_rtf.rtf"})
            documents.append(path(QLatin1String(f)));
        m_office =
            ConvertWithOffice(path("profile"), QStringLiteral("pdf"), m_dir.path(), documents);
    }

    void convertedDocumentMatchesOurPdf_data()
    {
        QTest::addColumn<QString>("pdf");
        QTest::newRow("odt") << "invoice_odt.pdf";
        QTest::newRow("rtf") << "invoice_rtf.pdf";
    }
    void convertedDocumentMatchesOurPdf()
    {
        QFETCH(QString, pdf);
        if (!m_missing.isEmpty())
            QSKIP(qPrintable(m_missing));
        QVERIFY2(QFile::exists(path(pdf)), qPrintable(pdf + " was not made: " + m_office));
        const auto ours = pdfLines(path("ours.pdf"));
        const auto theirs = pdfLines(path(pdf));
        QCOMPARE(int(ours.size()), m_invoicePages);
        QCOMPARE(theirs.size(), ours.size());
        for (size_t p = 0; p < ours.size(); ++p)
            for (const QString &line : ours[p])
                QVERIFY2(theirs[p].contains(line),
                         qPrintable(QStringLiteral("page %1 lacks \"%2\"").arg(p + 1).arg(line)));

        // Every word that is alone of its kind on its page sits where ours does.
        const auto ourWords = pdfWords(path("ours.pdf"));
        const auto theirWords = pdfWords(path(pdf));
        QCOMPARE(theirWords.size(), ourWords.size());
        const double tolerance = 2.0 / 25.4 * 72; // 2 mm in points
        int compared = 0;
        for (size_t p = 0; p < ourWords.size(); ++p) {
            QHash<QString, int> counts;
            for (const Word &w : ourWords[p])
                ++counts[w.text];
            for (const Word &w : theirWords[p])
                counts[w.text] += 100;
            for (const Word &word : ourWords[p]) {
                if (counts.value(word.text) != 101)
                    continue;
                const auto it = std::find_if(theirWords[p].begin(), theirWords[p].end(),
                                             [&](const Word &t) { return t.text == word.text; });
                const QString where = QStringLiteral("\"%1\" on page %2: ours at %3,%4, theirs "
                                                     "at %5,%6 (pt)")
                                          .arg(word.text)
                                          .arg(p + 1)
                                          .arg(word.x)
                                          .arg(word.y)
                                          .arg(it->x)
                                          .arg(it->y);
                QVERIFY2(std::abs(it->x - word.x) < tolerance, qPrintable(where));
                QVERIFY2(std::abs(it->y - word.y) < tolerance, qPrintable(where));
                ++compared;
            }
        }
        // The title, the heading, the total and the foot at least.
        QVERIFY(compared >= 10);
    }

    void pagesKeepTheirPaperAndText_data()
    {
        QTest::addColumn<QString>("pdf");
        QTest::newRow("odt") << "mixed_odt.pdf";
        QTest::newRow("rtf") << "mixed_rtf.pdf";
    }
    void pagesKeepTheirPaperAndText()
    {
        QFETCH(QString, pdf);
        if (!m_missing.isEmpty())
            QSKIP(qPrintable(m_missing));
        QVERIFY2(QFile::exists(path(pdf)), qPrintable(pdf + " was not made: " + m_office));
        // A4 portrait, then A5 landscape: 595 x 842 and 595 x 420 points.
        QCOMPARE(pdfPageSizes(path(pdf)), QStringList({"595x842", "595x420"}));
        const auto pages = pdfLines(path(pdf));
        QCOMPARE(int(pages.size()), 2);
        QVERIFY2(pages[0].contains("Braces {1} and \\ backslash"), qPrintable(pages[0].join('|')));
        QVERIFY(pages[0].contains("Первая строка"));
        QVERIFY(pages[0].contains("вторая строка"));
        QVERIFY(pages[0].contains("Внизу справа"));
        QCOMPARE(pages[1], QStringList("Альбомная страница"));
        // The corner text against its box's right and bottom edges (120 and 130 mm).
        const auto words = pdfWords(path(pdf));
        const auto corner = std::find_if(words[0].begin(), words[0].end(),
                                         [](const Word &w) { return w.text == "справа"; });
        QVERIFY(corner != words[0].end());
        const double mmPt = 72 / 25.4;
        QVERIFY2(std::abs(corner->right - 119.5 * mmPt) < 2 * mmPt, qPrintable(pdf));
        QVERIFY2(std::abs(corner->y - 129.5 * mmPt) < 2 * mmPt,
                 qPrintable(QStringLiteral("%1: %2 mm").arg(pdf).arg(corner->y / mmPt)));
        // The landscape page's text near its bottom right, where the report put it.
        QVERIFY(!words[1].empty());
        QVERIFY2(std::abs(words[1][0].x - 120.5 / 25.4 * 72) < 6, qPrintable(pdf));
    }

    void longReportKeepsItsPageCount_data()
    {
        QTest::addColumn<QString>("pdf");
        QTest::newRow("odt") << "long_odt.pdf";
        QTest::newRow("rtf") << "long_rtf.pdf";
    }
    void longReportKeepsItsPageCount()
    {
        QFETCH(QString, pdf);
        if (!m_missing.isEmpty())
            QSKIP(qPrintable(m_missing));
        QVERIFY2(QFile::exists(path(pdf)), qPrintable(pdf + " was not made: " + m_office));
        QVERIFY(m_longPages >= 20);
        const auto pages = pdfLines(path(pdf));
        QCOMPARE(int(pages.size()), m_longPages);
        const QString foot = QStringLiteral("Страница %1 из %1").arg(m_longPages);
        QVERIFY(pages.back().join('\n').contains(foot));
    }

    void odtIsAnOpenDocumentPackage()
    {
        // The invoice's first page twice: its logo and QR code show on both pages.
        PreparedReport twice = ReportSamples::invoice(1);
        QCOMPARE(int(twice.pages.size()), 1);
        twice.pages.push_back(twice.pages.front());
        const QString file = path("twice.odt");
        report::writeOdt(twice, file);

        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The first local entry: "mimetype", stored (method 0), its bytes the type.
        const QByteArray mime = "application/vnd.oasis.opendocument.text";
        QVERIFY(bytes.startsWith("PK\x03\x04"));
        QCOMPARE(uchar(bytes.at(8)) | uchar(bytes.at(9)) << 8, 0);
        const int nameLength = uchar(bytes.at(26)) | uchar(bytes.at(27)) << 8;
        const int extraLength = uchar(bytes.at(28)) | uchar(bytes.at(29)) << 8;
        QCOMPARE(bytes.mid(30, nameLength), QByteArray("mimetype"));
        QCOMPARE(bytes.mid(30 + nameLength + extraLength, mime.size()), mime);

        const auto entries = zipEntries(file);
        for (const char *name : {"content.xml", "styles.xml", "meta.xml", "META-INF/manifest.xml"})
            QVERIFY2(entries.count(QLatin1String(name)), name);
        QDomDocument content;
        QVERIFY(content.setContent(entries.at("content.xml"), true));
        QDomDocument manifest;
        QVERIFY(manifest.setContent(entries.at("META-INF/manifest.xml"), true));
        QDomDocument styles;
        QVERIFY(styles.setContent(entries.at("styles.xml"), true));
        QDomDocument meta;
        QVERIFY(meta.setContent(entries.at("meta.xml"), true));

        const QString drawNs = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
        const QString textNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
        QStringList pictures;
        for (const auto &[name, data] : entries)
            if (name.startsWith(QLatin1String("Pictures/")))
                pictures.append(name);
        // Logo and QR code, each once for both pages; both pages point at them.
        QCOMPARE(pictures.size(), 2);
        const QDomNodeList images = content.elementsByTagNameNS(drawNs, "image");
        QCOMPARE(images.size(), 4);
        QMap<QString, int> uses;
        for (int i = 0; i < images.size(); ++i) {
            const QDomElement frame = images.at(i).parentNode().toElement();
            ++uses[images.at(i).toElement().attributeNS("http://www.w3.org/1999/xlink", "href")];
            QCOMPARE(frame.attributeNS(textNs, "anchor-type"), QStringLiteral("page"));
            QCOMPARE(frame.attributeNS(textNs, "anchor-page-number"), QString::number(i / 2 + 1));
        }
        QCOMPARE(uses.keys(), pictures);
        QCOMPARE(uses.values(), QList<int>({2, 2}));
        const QString listed = QString::fromUtf8(entries.at("META-INF/manifest.xml"));
        for (const QString &p : pictures)
            QVERIFY(listed.contains(p));

        // The red rule and the green mark drawn natively, in the template's colours.
        const auto styleOf = [&](const char *element) {
            const QDomElement shape =
                content.elementsByTagNameNS(drawNs, element).at(0).toElement();
            const QString styleNs = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
            const QDomNodeList all = content.elementsByTagNameNS(styleNs, "style");
            for (int i = 0; i < all.size(); ++i) {
                const QDomElement st = all.at(i).toElement();
                if (st.attributeNS(styleNs, "name") == shape.attributeNS(drawNs, "style-name"))
                    return st.firstChildElement();
            }
            return QDomElement();
        };
        QCOMPARE(content.elementsByTagNameNS(drawNs, "line").size(), 2);
        QCOMPARE(content.elementsByTagNameNS(drawNs, "ellipse").size(), 2);
        const QString svgNs = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";
        QCOMPARE(styleOf("line").attributeNS(svgNs, "stroke-color"), QStringLiteral("#ff0000"));
        QCOMPARE(styleOf("ellipse").attributeNS(drawNs, "fill-color"), QStringLiteral("#00ff00"));

        // Texts with a control character still make a well-formed document.
        report::writeOdt(mixedPages(), path("mixed_again.odt"));
        QVERIFY(content.setContent(zipEntries(path("mixed_again.odt")).at("content.xml"), true));
        QVERIFY(content.toString().contains(QStringLiteral("backslash")));
    }

    void turnedTextGoesInAsItsPicture()
    {
        // A text frame cannot turn: a text set upright along its box goes in as drawn.
        PreparedReport r;
        report::PreparedPage page;
        page.sizeMm = QSizeF(210, 297);
        report::PageObject &turned = addText(r, page, QRectF(20, 20, 10, 60), "Turned");
        turned.rotation = 90;
        report::PageItem run;
        run.x = 27, run.y = 75, run.w = 14, run.h = 5, run.extra = 4, run.rotation = 90;
        run.font = turned.font;
        run.fill = 0xff000000;
        turned.firstItem = 0;
        turned.itemCount = 1;
        page.addText(run, QStringLiteral("Turned"));
        r.pages.push_back(page);

        report::writeOdt(r, path("turned.odt"));
        const auto entries = zipEntries(path("turned.odt"));
        const QByteArray content = entries.at("content.xml");
        QVERIFY(!content.contains("Turned"));
        QCOMPARE(content.count("<draw:image "), 1);
        QImage picture;
        for (const auto &[name, data] : entries)
            if (name.startsWith(QLatin1String("Pictures/")))
                picture = QImage::fromData(data);
        // Taller than wide, as the box, and the letters drawn in it.
        QVERIFY(picture.height() > 5 * picture.width());
        bool inked = false;
        for (int y = 0; y < picture.height() && !inked; ++y)
            for (int x = 0; x < picture.width() && !inked; ++x)
                inked = qAlpha(picture.pixel(x, y)) > 128;
        QVERIFY(inked);

        report::writeRtf(r, path("turned.rtf"));
        QFile rtf(path("turned.rtf"));
        QVERIFY(rtf.open(QIODevice::ReadOnly));
        const QByteArray text = rtf.readAll();
        QVERIFY(!text.contains("Turned"));
        QVERIFY(text.contains("{\\sn shapeType}{\\sv 75}}"));
    }

    void rtfWritesUnicodeWithAnAnsiStandIn()
    {
        report::writeRtf(mixedPages(), path("mixed_again.rtf"));
        QFile f(path("mixed_again.rtf"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray rtf = f.readAll();
        // Seven-bit throughout; "П" is U+041F, 0xCF in Windows-1251.
        QVERIFY(std::all_of(rtf.begin(), rtf.end(), [](char c) { return uchar(c) < 0x80; }));
        QVERIFY(rtf.contains("\\u1055\\'cf"));
        QVERIFY(rtf.contains("Braces \\{1\\} and \\\\ back"));

        // Shape colours are Windows colour numbers (red in the low byte): the invoice's
        // rule is red, 255, its mark an ellipse (shape 3) in green, 65280.
        report::writeRtf(ReportSamples::invoice(1), path("invoice_again.rtf"));
        QFile invoice(path("invoice_again.rtf"));
        QVERIFY(invoice.open(QIODevice::ReadOnly));
        const QByteArray shapes = invoice.readAll();
        QVERIFY(shapes.contains("{\\sn shapeType}{\\sv 20}}"));
        QVERIFY(shapes.contains("{\\sn lineColor}{\\sv 255}}"));
        QVERIFY(shapes.contains("{\\sn shapeType}{\\sv 3}}"));
        QVERIFY(shapes.contains("{\\sn fillColor}{\\sv 65280}}"));
    }

    void unwritablePathNamesTheFile_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("odt") << Writer(&report::writeOdt) << ".odt";
        QTest::newRow("rtf") << Writer(&report::writeRtf) << ".rtf";
    }
    void unwritablePathNamesTheFile()
    {
        QFETCH(Writer, writer);
        QFETCH(QString, suffix);
        const QString target = path("no-such-folder/report") + suffix;
        try {
            writer(mixedPages(), target);
            QFAIL("no error");
        } catch (const EngineError &e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(target)),
                     qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(target));
    }
};

QTEST_MAIN(tst_DocumentExport)
#include "tst_documentexport.moc"
