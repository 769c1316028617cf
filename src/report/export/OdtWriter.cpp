#include "OdtWriter.h"

#include "DocumentFrames.h"
#include "OpenDocumentManifest.h"
#include "SpoolFile.h"
#include "office/ZipArchive.h"

#include "report/render/PageRenderer.h"

#include <QColor>
#include <QCryptographicHash>
#include <QHash>
#include <QXmlStreamWriter>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace report {

namespace {

const char kNamespaces[] =
    R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
    R"( xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0")"
    R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
    R"( xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0")"
    R"( xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")"
    R"( xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0")"
    R"( xmlns:xlink="http://www.w3.org/1999/xlink")"
    R"( xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0")"
    R"( xmlns:dc="http://purl.org/dc/elements/1.1/")"
    R"( office:version="1.3")";

const char kMimeType[] = "application/vnd.oasis.opendocument.text";

// The declaration and the opening of a part's root element with every namespace.
QByteArray partStart(const char *root)
{
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<";
    return declaration + root + kNamespaces + '>';
}

QString mm(double v)
{
    return QString::number(v, 'f', 3) + QLatin1String("mm");
}

QString colour(QRgb rgb)
{
    return QColor::fromRgb(rgb).name();
}

using Attributes = std::vector<std::pair<QString, QString>>;

// An automatic style: its family, the page style it starts (paragraphs only) and its
// property elements with their attributes.
struct StyleSpec
{
    QString family;
    QString parent;
    QString masterPage;
    std::vector<std::pair<QString, Attributes>> properties;

    QString key() const
    {
        QString k = family + QLatin1Char('|') + parent + QLatin1Char('|') + masterPage;
        for (const auto &[element, attributes] : properties) {
            k += QLatin1Char('|') + element;
            for (const auto &[name, value] : attributes)
                k += QLatin1Char(' ') + name + QLatin1Char('=') + value;
        }
        return k;
    }
};

// The automatic styles of content.xml, each look written once and named on first use:
// a report of thousands of framed cells has a handful of looks.
class StylePool
{
public:
    StylePool() : m_xml(&m_bytes) {}

    QString name(const StyleSpec &spec, const QString &prefix)
    {
        const QString key = spec.key();
        const auto it = m_names.constFind(key);
        if (it != m_names.constEnd())
            return it.value();
        const QString name = prefix + QString::number(m_names.size() + 1);
        m_names.insert(key, name);
        m_xml.writeStartElement(QStringLiteral("style:style"));
        m_xml.writeAttribute(QStringLiteral("style:name"), name);
        m_xml.writeAttribute(QStringLiteral("style:family"), spec.family);
        if (!spec.parent.isEmpty())
            m_xml.writeAttribute(QStringLiteral("style:parent-style-name"), spec.parent);
        if (!spec.masterPage.isEmpty())
            m_xml.writeAttribute(QStringLiteral("style:master-page-name"), spec.masterPage);
        for (const auto &[element, attributes] : spec.properties) {
            m_xml.writeEmptyElement(element);
            for (const auto &[attribute, value] : attributes)
                m_xml.writeAttribute(attribute, value);
        }
        m_xml.writeEndElement();
        return name;
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    QXmlStreamWriter m_xml;
    QHash<QString, QString> m_names;
};

// One paragraph's text: OpenDocument folds blanks, so runs of them and tabs are elements.
void writeParagraphText(QXmlStreamWriter &xml, const QString &text)
{
    QString plain;
    const auto flush = [&] {
        if (!plain.isEmpty())
            xml.writeCharacters(plain);
        plain.clear();
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' ')) {
            qsizetype n = 0;
            while (i + n < text.size() && text.at(i + n) == QLatin1Char(' '))
                ++n;
            qsizetype folded = n;
            if (i > 0) {
                plain += QLatin1Char(' ');
                --folded;
            }
            if (folded > 0) {
                flush();
                xml.writeEmptyElement(QStringLiteral("text:s"));
                if (folded > 1)
                    xml.writeAttribute(QStringLiteral("text:c"), QString::number(folded));
            }
            i += n;
            continue;
        }
        if (c == QLatin1Char('\t')) {
            flush();
            xml.writeEmptyElement(QStringLiteral("text:tab"));
        } else {
            plain += c; // the XML writer leaves out what XML cannot hold (controls)
        }
        ++i;
    }
    flush();
}

QString borderLine(const Stroke *stroke)
{
    if (!stroke)
        return QStringLiteral("none");
    QString style = QStringLiteral("solid");
    switch (stroke->style) {
    case StrokeStyle::Solid:
        break;
    case StrokeStyle::Dash:
    case StrokeStyle::DashDot:
    case StrokeStyle::DashDotDot:
        style = QStringLiteral("dashed");
        break;
    case StrokeStyle::Dot:
        style = QStringLiteral("dotted");
        break;
    case StrokeStyle::Double:
        style = QStringLiteral("double");
        break;
    }
    return mm(stroke->widthMm) + QLatin1Char(' ') + style + QLatin1Char(' ') +
           colour(stroke->color);
}

// What every frame's graphic style says: placed from the paper's corner, over the text,
// the size as given.
Attributes placedOnPage()
{
    return {{QStringLiteral("style:wrap"), QStringLiteral("run-through")},
            {QStringLiteral("style:run-through"), QStringLiteral("foreground")},
            {QStringLiteral("style:vertical-pos"), QStringLiteral("from-top")},
            {QStringLiteral("style:vertical-rel"), QStringLiteral("page")},
            {QStringLiteral("style:horizontal-pos"), QStringLiteral("from-left")},
            {QStringLiteral("style:horizontal-rel"), QStringLiteral("page")},
            {QStringLiteral("style:flow-with-text"), QStringLiteral("false")}};
}

void addFill(Attributes &a, QRgb fill)
{
    if (qAlpha(fill) == 0) {
        a.emplace_back(QStringLiteral("draw:fill"), QStringLiteral("none"));
        a.emplace_back(QStringLiteral("fo:background-color"), QStringLiteral("transparent"));
    } else {
        a.emplace_back(QStringLiteral("draw:fill"), QStringLiteral("solid"));
        a.emplace_back(QStringLiteral("draw:fill-color"), colour(fill));
        a.emplace_back(QStringLiteral("fo:background-color"), colour(fill));
    }
}

QString dashName(StrokeStyle style)
{
    switch (style) {
    case StrokeStyle::Dash:
        return QStringLiteral("vDash");
    case StrokeStyle::Dot:
        return QStringLiteral("vDot");
    case StrokeStyle::DashDot:
        return QStringLiteral("vDashDot");
    case StrokeStyle::DashDotDot:
        return QStringLiteral("vDashDotDot");
    case StrokeStyle::Solid:
    case StrokeStyle::Double:
        break;
    }
    return {};
}

struct PageGeometry
{
    QSizeF size;
    QMarginsF margins;
    bool landscape = false;
};

class OdtDocument
{
public:
    // The frames of the pages, the most of the document, go to a temporary file as they are
    // written and from there into the archive: a long report is never held whole.
    explicit OdtDocument(const PreparedReport &report)
        : m_report(report), m_renderer(report), m_bodyFile(openSpoolFile("odt"))
    {
        m_body.setDevice(m_bodyFile.get());
        m_zip.add(QStringLiteral("mimetype"), kMimeType, true);
    }

    void write(const QString &path)
    {
        for (size_t p = 0; p < m_report.pages.size(); ++p)
            writePage(int(p));
        // (The writer's own error also stands for characters XML cannot hold, which its
        // text leaves out: only the file's failures count.)
        if (m_bodyFile->error() != QFileDevice::NoError || !m_bodyFile->flush())
            throw spoolFailure(*m_bodyFile);
        m_zip.addJoined(QStringLiteral("content.xml"), contentHead(), std::move(m_bodyFile),
                        contentTail());
        m_zip.add(QStringLiteral("styles.xml"), styles());
        m_zip.add(QStringLiteral("meta.xml"), meta());
        m_zip.add(
            QStringLiteral("META-INF/manifest.xml"),
            openDocumentManifest(QLatin1String(kMimeType), QStringLiteral("1.3"), m_pictureOrder));
        m_zip.finish(path);
    }

private:
    void writePage(int index);
    void writeObject(int pageIndex, const PageObject &object, int z);
    void writeTextFrame(const PreparedPage &page, const PageObject &object, int z);
    void writePicture(int pageIndex, const PageObject &object, int z);
    void writeShape(const PageItem &item, int z);
    void startFrame(const QString &style, const QRectF &box, int z);
    QString masterPage(const PreparedPage &page);
    QString pictureName(const QByteArray &png);
    QString textFrameStyle(const PreparedPage &page, const PageObject &object,
                           const TextInsets &insets);
    QString paragraphStyle(const PageObject &object, const TextInsets &insets);
    QString shapeStyle(const PageItem &item);

    QByteArray contentHead() const;
    QByteArray contentTail() const;
    QByteArray styles() const;
    QByteArray meta() const;
    QByteArray fontFaces() const;

    const PreparedReport &m_report;
    PageRenderer m_renderer;
    ZipArchive m_zip;
    std::unique_ptr<QTemporaryFile> m_bodyFile; // handed to the archive when written
    QXmlStreamWriter m_body;
    StylePool m_styles;
    std::vector<PageGeometry> m_geometries; // master page i + 1
    QHash<QByteArray, QString> m_pictures;  // by the PNG's digest
    QStringList m_pictureOrder;
    QStringList m_pageParagraphs; // the paragraph style of each page
    int m_pageNumber = 0;
};

QString OdtDocument::masterPage(const PreparedPage &page)
{
    PageGeometry g;
    g.size = page.sizeMm;
    g.landscape = page.landscape;
    // The body must keep some room, or a word processor gives up the page layout.
    const auto keep = [](double a, double b, double size) {
        const double room = std::max(0.0, size - 5.0);
        if (a + b <= room || a + b <= 0)
            return std::pair(a, b);
        return std::pair(a * room / (a + b), b * room / (a + b));
    };
    const QMarginsF m = page.marginsMm;
    const auto [l, r] = keep(std::max(0.0, m.left()), std::max(0.0, m.right()), g.size.width());
    const auto [t, b] = keep(std::max(0.0, m.top()), std::max(0.0, m.bottom()), g.size.height());
    g.margins = QMarginsF(l, t, r, b);
    for (size_t i = 0; i < m_geometries.size(); ++i) {
        const PageGeometry &o = m_geometries[i];
        if (o.size == g.size && o.margins == g.margins && o.landscape == g.landscape)
            return QStringLiteral("M%1").arg(i + 1);
    }
    m_geometries.push_back(g);
    return QStringLiteral("M%1").arg(m_geometries.size());
}

void OdtDocument::writePage(int index)
{
    const PreparedPage &page = m_report.pages[size_t(index)];
    ++m_pageNumber;
    // A paragraph naming its page style starts a new page of that style: one empty,
    // tiny paragraph a report page carries the page's paper.
    StyleSpec anchor;
    anchor.family = QStringLiteral("paragraph");
    anchor.masterPage = masterPage(page);
    anchor.properties = {{QStringLiteral("style:paragraph-properties"),
                          {{QStringLiteral("fo:margin-top"), mm(0)},
                           {QStringLiteral("fo:margin-bottom"), mm(0)},
                           {QStringLiteral("fo:line-height"), mm(0.5)}}},
                         {QStringLiteral("style:text-properties"),
                          {{QStringLiteral("fo:font-size"), QStringLiteral("1pt")}}}};
    m_pageParagraphs.append(m_styles.name(anchor, QStringLiteral("Pg")));
    int z = 0;
    for (const PageObject &object : page.objects)
        writeObject(index, object, z++);
}

void OdtDocument::writeObject(int pageIndex, const PageObject &object, int z)
{
    const PreparedPage &page = m_report.pages[size_t(pageIndex)];
    switch (documentFrame(page, object)) {
    case DocumentFrame::Text: {
        const PageObject gradient = gradientPart(page, object);
        if (gradient.itemCount > 0)
            writePicture(pageIndex, gradient, z);
        writeTextFrame(page, object, z);
        break;
    }
    case DocumentFrame::Picture:
        writePicture(pageIndex, object, z);
        break;
    case DocumentFrame::Shapes: {
        const auto first = size_t(object.firstItem);
        for (size_t i = first; i < first + size_t(object.itemCount); ++i)
            writeShape(page.items[i], z);
        break;
    }
    }
}

void OdtDocument::startFrame(const QString &style, const QRectF &box, int z)
{
    m_body.writeStartElement(QStringLiteral("draw:frame"));
    m_body.writeAttribute(QStringLiteral("draw:style-name"), style);
    m_body.writeAttribute(QStringLiteral("text:anchor-type"), QStringLiteral("page"));
    const QString pageNumber = QString::number(m_pageNumber);
    m_body.writeAttribute(QStringLiteral("text:anchor-page-number"), pageNumber);
    m_body.writeAttribute(QStringLiteral("svg:x"), mm(box.x()));
    m_body.writeAttribute(QStringLiteral("svg:y"), mm(box.y()));
    m_body.writeAttribute(QStringLiteral("svg:width"), mm(std::max(box.width(), 0.01)));
    m_body.writeAttribute(QStringLiteral("svg:height"), mm(std::max(box.height(), 0.01)));
    m_body.writeAttribute(QStringLiteral("draw:z-index"), QString::number(z));
}

QString OdtDocument::textFrameStyle(const PreparedPage &page, const PageObject &object,
                                    const TextInsets &insets)
{
    StyleSpec spec;
    spec.family = QStringLiteral("graphic");
    spec.parent = QStringLiteral("Frame");
    Attributes a = placedOnPage();
    a.emplace_back(QStringLiteral("fo:padding-left"), mm(insets.left));
    a.emplace_back(QStringLiteral("fo:padding-right"), mm(insets.right));
    a.emplace_back(QStringLiteral("fo:padding-top"), mm(insets.top));
    a.emplace_back(QStringLiteral("fo:padding-bottom"), mm(insets.bottom));
    static const char *const sides[4] = {"left", "right", "top", "bottom"};
    for (int i = 0; i < 4; ++i)
        a.emplace_back(QStringLiteral("fo:border-") + QLatin1String(sides[i]),
                       borderLine(object.frameSides & (1 << i)
                                      ? strokeOf(m_report, page.sideStroke(object, i))
                                      : nullptr));
    addFill(a, object.fill);
    const char *vertical = object.vAlign == VAlign::Center   ? "middle"
                           : object.vAlign == VAlign::Bottom ? "bottom"
                                                             : "top";
    a.emplace_back(QStringLiteral("draw:textarea-vertical-align"), QLatin1String(vertical));
    a.emplace_back(QStringLiteral("draw:auto-grow-height"), QStringLiteral("false"));
    a.emplace_back(QStringLiteral("style:shadow"), QStringLiteral("none"));
    if (!object.wordWrap)
        a.emplace_back(QStringLiteral("fo:wrap-option"), QStringLiteral("no-wrap"));
    spec.properties = {{QStringLiteral("style:graphic-properties"), std::move(a)}};
    return m_styles.name(spec, QStringLiteral("fr"));
}

QString OdtDocument::paragraphStyle(const PageObject &object, const TextInsets &insets)
{
    const char *align = "start";
    switch (object.hAlign) {
    case HAlign::Left:
        break;
    case HAlign::Right:
        align = "end";
        break;
    case HAlign::Center:
        align = "center";
        break;
    case HAlign::Block:
        align = "justify";
        break;
    }
    Attributes para = {{QStringLiteral("fo:text-align"), QLatin1String(align)},
                       {QStringLiteral("fo:margin-left"), mm(0)},
                       {QStringLiteral("fo:margin-right"), mm(0)},
                       {QStringLiteral("fo:margin-top"), mm(0)},
                       {QStringLiteral("fo:margin-bottom"), mm(0)},
                       {QStringLiteral("fo:text-indent"), mm(0)},
                       {QStringLiteral("fo:hyphenate"), QStringLiteral("false")}};
    if (insets.linePitch > 0)
        para.emplace_back(QStringLiteral("fo:line-height"), mm(insets.linePitch));
    Attributes text;
    if (object.font < m_report.fonts.size()) {
        const QFont &f = m_report.fonts[object.font];
        text = {{QStringLiteral("style:font-name"), f.family()},
                {QStringLiteral("fo:font-size"),
                 QString::number(f.pointSizeF(), 'f', 2) + QLatin1String("pt")},
                {QStringLiteral("fo:font-weight"),
                 f.bold() ? QStringLiteral("bold") : QStringLiteral("normal")},
                {QStringLiteral("fo:font-style"),
                 f.italic() ? QStringLiteral("italic") : QStringLiteral("normal")}};
        if (f.underline()) {
            text.emplace_back(QStringLiteral("style:text-underline-style"),
                              QStringLiteral("solid"));
            text.emplace_back(QStringLiteral("style:text-underline-width"), QStringLiteral("auto"));
            text.emplace_back(QStringLiteral("style:text-underline-color"),
                              QStringLiteral("font-color"));
        }
        if (f.strikeOut())
            text.emplace_back(QStringLiteral("style:text-line-through-style"),
                              QStringLiteral("solid"));
    }
    text.emplace_back(QStringLiteral("fo:color"), colour(object.color));
    StyleSpec spec;
    spec.family = QStringLiteral("paragraph");
    spec.properties = {{QStringLiteral("style:paragraph-properties"), std::move(para)},
                       {QStringLiteral("style:text-properties"), std::move(text)}};
    return m_styles.name(spec, QStringLiteral("P"));
}

void OdtDocument::writeTextFrame(const PreparedPage &page, const PageObject &object, int z)
{
    TextInsets insets = textInsets(page, object);
    const QRectF box = borderedBox(m_report, object, object.frameSides, insets);
    startFrame(textFrameStyle(page, object, insets), box, z);
    m_body.writeStartElement(QStringLiteral("draw:text-box"));
    if (object.role == ObjectRole::Text) {
        const QString paragraph = paragraphStyle(object, insets);
        for (const QString &line : textParagraphs(page.text(object))) {
            m_body.writeStartElement(QStringLiteral("text:p"));
            m_body.writeAttribute(QStringLiteral("text:style-name"), paragraph);
            writeParagraphText(m_body, line);
            m_body.writeEndElement();
        }
    }
    m_body.writeEndElement(); // text-box
    m_body.writeEndElement(); // frame
}

QString OdtDocument::pictureName(const QByteArray &png)
{
    const QByteArray digest = QCryptographicHash::hash(png, QCryptographicHash::Sha1);
    const auto it = m_pictures.constFind(digest);
    if (it != m_pictures.constEnd())
        return it.value();
    const QString name =
        QStringLiteral("Pictures/") + QString::fromLatin1(digest.toHex()) + QStringLiteral(".png");
    m_zip.add(name, png, true); // PNG is compressed already
    m_pictures.insert(digest, name);
    m_pictureOrder.append(name);
    return name;
}

void OdtDocument::writePicture(int pageIndex, const PageObject &object, int z)
{
    const QString href = pictureName(objectPng(m_renderer, m_report, pageIndex, object));
    StyleSpec spec;
    spec.family = QStringLiteral("graphic");
    spec.parent = QStringLiteral("Graphics");
    Attributes a = placedOnPage();
    a.emplace_back(QStringLiteral("fo:padding"), mm(0));
    a.emplace_back(QStringLiteral("fo:border"), QStringLiteral("none"));
    addFill(a, 0);
    a.emplace_back(QStringLiteral("style:mirror"), QStringLiteral("none"));
    spec.properties = {{QStringLiteral("style:graphic-properties"), std::move(a)}};
    startFrame(m_styles.name(spec, QStringLiteral("fr")),
               QRectF(object.x, object.y, object.w, object.h), z);
    m_body.writeEmptyElement(QStringLiteral("draw:image"));
    m_body.writeAttribute(QStringLiteral("xlink:href"), href);
    m_body.writeAttribute(QStringLiteral("xlink:type"), QStringLiteral("simple"));
    m_body.writeAttribute(QStringLiteral("xlink:show"), QStringLiteral("embed"));
    m_body.writeAttribute(QStringLiteral("xlink:actuate"), QStringLiteral("onLoad"));
    m_body.writeEndElement();
}

QString OdtDocument::shapeStyle(const PageItem &item)
{
    Attributes a = placedOnPage();
    const Stroke *stroke = strokeOf(m_report, item.stroke);
    if (!stroke) {
        a.emplace_back(QStringLiteral("draw:stroke"), QStringLiteral("none"));
    } else {
        const QString dash = dashName(stroke->style);
        a.emplace_back(QStringLiteral("draw:stroke"),
                       dash.isEmpty() ? QStringLiteral("solid") : QStringLiteral("dash"));
        if (!dash.isEmpty())
            a.emplace_back(QStringLiteral("draw:stroke-dash"), dash);
        a.emplace_back(QStringLiteral("svg:stroke-width"), mm(stroke->widthMm));
        a.emplace_back(QStringLiteral("svg:stroke-color"), colour(stroke->color));
    }
    if (item.kind == ItemKind::Line) {
        a.emplace_back(QStringLiteral("draw:fill"), QStringLiteral("none"));
    } else if (qAlpha(item.fill) == 0) {
        a.emplace_back(QStringLiteral("draw:fill"), QStringLiteral("none"));
    } else {
        a.emplace_back(QStringLiteral("draw:fill"), QStringLiteral("solid"));
        a.emplace_back(QStringLiteral("draw:fill-color"), colour(item.fill));
    }
    StyleSpec spec;
    spec.family = QStringLiteral("graphic");
    spec.properties = {{QStringLiteral("style:graphic-properties"), std::move(a)}};
    return m_styles.name(spec, QStringLiteral("gr"));
}

void OdtDocument::writeShape(const PageItem &item, int z)
{
    const QString style = shapeStyle(item);
    const QRectF box = QRectF(item.x, item.y, item.w, item.h).normalized();
    const auto common = [&](const char *element) {
        m_body.writeStartElement(QLatin1String(element));
        m_body.writeAttribute(QStringLiteral("draw:style-name"), style);
        m_body.writeAttribute(QStringLiteral("text:anchor-type"), QStringLiteral("page"));
        m_body.writeAttribute(QStringLiteral("text:anchor-page-number"),
                              QString::number(m_pageNumber));
        m_body.writeAttribute(QStringLiteral("draw:z-index"), QString::number(z));
    };
    const auto placeBox = [&] {
        m_body.writeAttribute(QStringLiteral("svg:x"), mm(box.x()));
        m_body.writeAttribute(QStringLiteral("svg:y"), mm(box.y()));
        m_body.writeAttribute(QStringLiteral("svg:width"), mm(box.width()));
        m_body.writeAttribute(QStringLiteral("svg:height"), mm(box.height()));
    };
    // Polygon corners in hundredths of a millimetre of the shape's own box.
    const auto polygon = [&](std::initializer_list<QPointF> corners) {
        common("draw:polygon");
        placeBox();
        const int w = std::max(1, int(box.width() * 100));
        const int h = std::max(1, int(box.height() * 100));
        m_body.writeAttribute(QStringLiteral("svg:viewBox"),
                              QStringLiteral("0 0 %1 %2").arg(w).arg(h));
        QStringList points;
        for (const QPointF &c : corners)
            points.append(QStringLiteral("%1,%2").arg(int(c.x() * w)).arg(int(c.y() * h)));
        m_body.writeAttribute(QStringLiteral("svg:points"), points.join(QLatin1Char(' ')));
    };
    switch (item.kind) {
    case ItemKind::Line:
        common("draw:line");
        m_body.writeAttribute(QStringLiteral("svg:x1"), mm(item.x));
        m_body.writeAttribute(QStringLiteral("svg:y1"), mm(item.y));
        m_body.writeAttribute(QStringLiteral("svg:x2"), mm(item.x + item.w));
        m_body.writeAttribute(QStringLiteral("svg:y2"), mm(item.y + item.h));
        break;
    case ItemKind::Rect:
        common("draw:rect");
        placeBox();
        break;
    case ItemKind::RoundRect:
        common("draw:rect");
        placeBox();
        m_body.writeAttribute(QStringLiteral("draw:corner-radius"), mm(item.extra));
        break;
    case ItemKind::Ellipse:
        common("draw:ellipse");
        placeBox();
        break;
    case ItemKind::Diamond:
        polygon({{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}});
        break;
    case ItemKind::Triangle:
        polygon({{0.5, 0}, {1, 1}, {0, 1}});
        break;
    case ItemKind::Text:
    case ItemKind::Frame:
    case ItemKind::Picture:
    case ItemKind::Gradient:
        return; // documentFrame() sends objects holding these in as pictures
    }
    m_body.writeEndElement();
}

// Both parts of the document name the report's faces: styles by style:font-name.
QByteArray OdtDocument::fontFaces() const
{
    QStringList families;
    for (const QFont &f : m_report.fonts)
        if (!families.contains(f.family()))
            families.append(f.family());
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartElement(QStringLiteral("office:font-face-decls"));
    for (const QString &family : families) {
        xml.writeEmptyElement(QStringLiteral("style:font-face"));
        xml.writeAttribute(QStringLiteral("style:name"), family);
        xml.writeAttribute(QStringLiteral("svg:font-family"),
                           QLatin1Char('\'') + family + QLatin1Char('\''));
    }
    xml.writeEndElement();
    return out;
}

// content.xml is the head, the frames of the pages, then the tail. Frames anchored to pages
// come before the text, or they are not read as such.
QByteArray OdtDocument::contentHead() const
{
    QByteArray out = partStart("office:document-content");
    out += fontFaces();
    out += "<office:automatic-styles>";
    out += m_styles.bytes();
    out += "</office:automatic-styles><office:body><office:text>";
    return out;
}

QByteArray OdtDocument::contentTail() const
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    for (const QString &style : m_pageParagraphs) {
        xml.writeStartElement(QStringLiteral("text:p"));
        xml.writeAttribute(QStringLiteral("text:style-name"), style);
        xml.writeEndElement();
    }
    out += "</office:text></office:body></office:document-content>";
    return out;
}

QByteArray OdtDocument::styles() const
{
    QByteArray out = partStart("office:document-styles");
    out += fontFaces();
    QByteArray inner;
    QXmlStreamWriter xml(&inner);
    xml.writeStartElement(QStringLiteral("office:styles"));
    // Frames of these two styles are read as text frames and picture frames; frames of
    // no style become drawing shapes, which know no border per side.
    for (const char *name : {"Frame", "Graphics"}) {
        xml.writeStartElement(QStringLiteral("style:style"));
        xml.writeAttribute(QStringLiteral("style:name"), QLatin1String(name));
        xml.writeAttribute(QStringLiteral("style:family"), QStringLiteral("graphic"));
        xml.writeEmptyElement(QStringLiteral("style:graphic-properties"));
        xml.writeAttribute(QStringLiteral("fo:border"), QStringLiteral("none"));
        xml.writeAttribute(QStringLiteral("style:shadow"), QStringLiteral("none"));
        xml.writeEndElement();
    }
    // The dashes of lines and shapes, in the lengths of the report's own renderer.
    const struct
    {
        const char *name;
        int dots1, dots2;
        double dash, dot, gap;
    } dashes[] = {{"vDash", 1, 0, 2.0, 0, 1.0},
                  {"vDot", 1, 0, 0.3, 0, 0.6},
                  {"vDashDot", 1, 1, 2.0, 0.3, 0.8},
                  {"vDashDotDot", 1, 2, 2.0, 0.3, 0.8}};
    for (const auto &d : dashes) {
        xml.writeEmptyElement(QStringLiteral("draw:stroke-dash"));
        xml.writeAttribute(QStringLiteral("draw:name"), QLatin1String(d.name));
        xml.writeAttribute(QStringLiteral("draw:style"), QStringLiteral("rect"));
        xml.writeAttribute(QStringLiteral("draw:dots1"), QString::number(d.dots1));
        xml.writeAttribute(QStringLiteral("draw:dots1-length"), mm(d.dash));
        if (d.dots2 > 0) {
            xml.writeAttribute(QStringLiteral("draw:dots2"), QString::number(d.dots2));
            xml.writeAttribute(QStringLiteral("draw:dots2-length"), mm(d.dot));
        }
        xml.writeAttribute(QStringLiteral("draw:distance"), mm(d.gap));
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("office:automatic-styles"));
    for (size_t i = 0; i < m_geometries.size(); ++i) {
        const PageGeometry &g = m_geometries[i];
        xml.writeStartElement(QStringLiteral("style:page-layout"));
        xml.writeAttribute(QStringLiteral("style:name"), QStringLiteral("pm%1").arg(i + 1));
        xml.writeEmptyElement(QStringLiteral("style:page-layout-properties"));
        xml.writeAttribute(QStringLiteral("fo:page-width"), mm(g.size.width()));
        xml.writeAttribute(QStringLiteral("fo:page-height"), mm(g.size.height()));
        xml.writeAttribute(QStringLiteral("style:print-orientation"),
                           g.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        xml.writeAttribute(QStringLiteral("fo:margin-left"), mm(g.margins.left()));
        xml.writeAttribute(QStringLiteral("fo:margin-right"), mm(g.margins.right()));
        xml.writeAttribute(QStringLiteral("fo:margin-top"), mm(g.margins.top()));
        xml.writeAttribute(QStringLiteral("fo:margin-bottom"), mm(g.margins.bottom()));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("office:master-styles"));
    for (size_t i = 0; i < m_geometries.size(); ++i) {
        xml.writeEmptyElement(QStringLiteral("style:master-page"));
        xml.writeAttribute(QStringLiteral("style:name"), QStringLiteral("M%1").arg(i + 1));
        xml.writeAttribute(QStringLiteral("style:page-layout-name"),
                           QStringLiteral("pm%1").arg(i + 1));
    }
    xml.writeEndElement();
    out += inner;
    out += "</office:document-styles>";
    return out;
}

QByteArray OdtDocument::meta() const
{
    QByteArray out = partStart("office:document-meta");
    out += "<office:meta><meta:generator>Vantrel</meta:generator>";
    out += "<meta:document-statistic meta:page-count=\"";
    out += QByteArray::number(qulonglong(m_report.pages.size()));
    out += "\"/></office:meta></office:document-meta>";
    return out;
}

} // namespace

void writeOdt(const PreparedReport &report, const QString &path)
{
    OdtDocument(report).write(path);
}

} // namespace report
