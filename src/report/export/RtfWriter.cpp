#include "RtfWriter.h"

#include "DocumentFrames.h"
#include "SpoolFile.h"

#include "platform/SafeFileWrite.h"
#include "report/render/PageRenderer.h"

#include <QLineF>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace report {

namespace {

// The pages' text goes to the spool file in pieces of about this size.
constexpr qsizetype kSpoolChunk = 1 << 20;

// Rich text measures in twips (1/1440 inch) and its shapes in EMU (1/36000 mm).
qint64 twips(double mm)
{
    return std::llround(mm * 1440.0 / 25.4);
}

qint64 emu(double mm)
{
    return std::llround(mm * 36000.0);
}

// Shape colours are Windows colour numbers: red in the low byte.
qint64 bgr(QRgb rgb)
{
    return qint64(qRed(rgb)) | (qint64(qGreen(rgb)) << 8) | (qint64(qBlue(rgb)) << 16);
}

class RtfDocument
{
public:
    explicit RtfDocument(const PreparedReport &report)
        : m_report(report), m_renderer(report),
          m_ansi(QStringEncoder("windows-1251", QStringConverter::Flag::Stateless))
    {
        for (const QFont &f : m_report.fonts)
            if (!m_families.contains(f.family()))
                m_families.append(f.family());
    }

    // The colour table comes first in the file but is known only when every page has been
    // written: the pages go to a spool file as they are made, so a long report never sits
    // in memory whole, and follow the tables into the file.
    void write(SafeFileWriter &file)
    {
        const std::unique_ptr<QTemporaryFile> spoolFile = openSpoolFile("rtf");
        QTemporaryFile &spool = *spoolFile;
        for (size_t p = 0; p < m_report.pages.size(); ++p) {
            writePage(int(p));
            if (m_body.size() >= kSpoolChunk) {
                if (spool.write(m_body) != m_body.size())
                    throw spoolFailure(spool);
                m_body.truncate(0);
            }
        }
        if (!spool.flush() || !spool.seek(0))
            throw spoolFailure(spool);
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\n{\\fonttbl";
        for (qsizetype i = 0; i < m_families.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset204 ";
            out += escaped(m_families.at(i)) + ";}";
        }
        if (m_families.isEmpty())
            out += "{\\f0\\fnil\\fcharset204 Arial;}";
        out += "}\n{\\colortbl;";
        for (QRgb c : m_colours)
            out += "\\red" + QByteArray::number(qRed(c)) + "\\green" +
                   QByteArray::number(qGreen(c)) + "\\blue" + QByteArray::number(qBlue(c)) + ';';
        out += "}\n{\\*\\generator Vantrel;}\n";
        file.write(out);
        while (!spool.atEnd()) {
            const QByteArray chunk = spool.read(kSpoolChunk);
            if (chunk.isEmpty())
                throw spoolFailure(spool);
            file.write(chunk);
        }
        file.write(m_body);
        file.write("}\n");
    }

private:
    void writePage(int index);
    void writeObject(int pageIndex, const PageObject &object);
    void writeTextBox(const PreparedPage &page, const PageObject &object);
    void writeSides(const PreparedPage &page, const PageObject &object);
    void writePicture(int pageIndex, const PageObject &object);
    void writeShape(const PageItem &item);
    void writeLine(QPointF from, QPointF to, const Stroke *stroke);
    void startShape(const QRectF &box, int type);
    void property(const char *name, qint64 value);
    void writeStroke(const Stroke *stroke);
    int colourIndex(QRgb rgb);
    QByteArray escaped(const QString &text);

    const PreparedReport &m_report;
    PageRenderer m_renderer;
    QStringEncoder m_ansi;
    QStringList m_families;
    std::vector<QRgb> m_colours;
    QByteArray m_body;
    int m_shapeId = 1024;
    int m_z = 0;
};

int RtfDocument::colourIndex(QRgb rgb)
{
    const QRgb opaque = rgb | 0xff000000u;
    const auto it = std::find(m_colours.begin(), m_colours.end(), opaque);
    if (it != m_colours.end())
        return int(it - m_colours.begin()) + 1;
    m_colours.push_back(opaque);
    return int(m_colours.size());
}

// Text as rich text: the specials escaped, everything outside ASCII as \uN with the
// Windows-1251 character (or "?") after it for readers that know no Unicode.
QByteArray RtfDocument::escaped(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c < 0x20) {
            continue; // controls have no place in a paragraph's text
        } else if (c < 0x80) {
            out += char(c);
        } else {
            out += "\\u" + QByteArray::number(qint16(c));
            const QByteArray ansi = m_ansi.encode(QStringView(text).sliced(i, 1));
            if (ansi.size() == 1 && uchar(ansi.at(0)) >= 0x80 && !m_ansi.hasError()) {
                static const char hex[] = "0123456789abcdef";
                out += "\\'";
                out += hex[uchar(ansi.at(0)) >> 4];
                out += hex[uchar(ansi.at(0)) & 15];
            } else {
                out += '?';
            }
            m_ansi.resetState();
        }
    }
    return out;
}

void RtfDocument::writePage(int index)
{
    const PreparedPage &page = m_report.pages[size_t(index)];
    const QSizeF size = page.sizeMm;
    const QMarginsF m = page.marginsMm;
    // The margins leave the body some room, or a word processor gives up the page size.
    const auto keep = [](double a, double b, double length) {
        a = std::max(0.0, a), b = std::max(0.0, b);
        const double room = std::max(0.0, length - 5.0);
        return a + b <= room ? std::pair(a, b) : std::pair(a * room / (a + b), b * room / (a + b));
    };
    const auto [l, r] = keep(m.left(), m.right(), size.width());
    const auto [t, b] = keep(m.top(), m.bottom(), size.height());
    if (index > 0)
        m_body += "\\sect";
    m_body += "\\sectd\\sbkpage\\pgwsxn" + QByteArray::number(twips(size.width())) + "\\pghsxn" +
              QByteArray::number(twips(size.height())) + "\\marglsxn" +
              QByteArray::number(twips(l)) + "\\margrsxn" + QByteArray::number(twips(r)) +
              "\\margtsxn" + QByteArray::number(twips(t)) + "\\margbsxn" +
              QByteArray::number(twips(b));
    if (page.landscape)
        m_body += "\\lndscpsxn";
    // One empty, tiny paragraph a page holds the page's shapes, placed from the paper's
    // corner whatever the paragraph's place.
    m_body += "\n\\pard\\plain\\sl-20\\slmult0\\fs2\n";
    m_z = 0;
    for (const PageObject &object : page.objects)
        writeObject(index, object);
    m_body += "\\par\n";
}

void RtfDocument::writeObject(int pageIndex, const PageObject &object)
{
    const PreparedPage &page = m_report.pages[size_t(pageIndex)];
    switch (documentFrame(page, object)) {
    case DocumentFrame::Text: {
        const PageObject gradient = gradientPart(page, object);
        if (gradient.itemCount > 0)
            writePicture(pageIndex, gradient);
        writeTextBox(page, object);
        writeSides(page, object);
        break;
    }
    case DocumentFrame::Picture:
        writePicture(pageIndex, object);
        break;
    case DocumentFrame::Shapes: {
        const auto first = size_t(object.firstItem);
        for (size_t i = first; i < first + size_t(object.itemCount); ++i)
            writeShape(page.items[i]);
        break;
    }
    }
}

void RtfDocument::startShape(const QRectF &box, int type)
{
    m_body += "{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(twips(box.left())) + "\\shptop" +
              QByteArray::number(twips(box.top())) + "\\shpright" +
              QByteArray::number(twips(box.right())) + "\\shpbottom" +
              QByteArray::number(twips(box.bottom())) +
              "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0"
              "\\shpfblwtxt0\\shpz" +
              QByteArray::number(m_z++) + "\\shplid" + QByteArray::number(++m_shapeId) + '\n';
    property("shapeType", type);
    property("posrelh", 1); // from the page's edge
    property("posrelv", 1);
    property("fAllowOverlap", 1);
}

void RtfDocument::property(const char *name, qint64 value)
{
    m_body += "{\\sp{\\sn ";
    m_body += name;
    m_body += "}{\\sv " + QByteArray::number(value) + "}}";
}

void RtfDocument::writeStroke(const Stroke *stroke)
{
    if (!stroke) {
        property("fLine", 0);
        return;
    }
    property("fLine", 1);
    property("lineColor", bgr(stroke->color));
    property("lineWidth", emu(stroke->widthMm));
    switch (stroke->style) {
    case StrokeStyle::Solid:
        break;
    case StrokeStyle::Dash:
        property("lineDashing", 1);
        break;
    case StrokeStyle::Dot:
        property("lineDashing", 2);
        break;
    case StrokeStyle::DashDot:
        property("lineDashing", 3);
        break;
    case StrokeStyle::DashDotDot:
        property("lineDashing", 4);
        break;
    case StrokeStyle::Double:
        property("lineStyle", 1);
        break;
    }
}

void RtfDocument::writeTextBox(const PreparedPage &page, const PageObject &object)
{
    TextInsets insets = textInsets(page, object);
    const bool outlined = object.frameSides == 15 && !page.hasSideLines(object);
    startShape(borderedBox(m_report, object, outlined ? 15 : 0, insets), 202);
    if (qAlpha(object.fill) == 0) {
        property("fFilled", 0);
    } else {
        property("fFilled", 1);
        property("fillColor", bgr(object.fill));
    }
    // A text box has one outline for all four sides; fewer sides are lines of their own.
    writeStroke(outlined ? strokeOf(m_report, object.stroke) : nullptr);
    property("dxTextLeft", emu(insets.left));
    property("dyTextTop", emu(insets.top));
    property("dxTextRight", emu(insets.right));
    property("dyTextBottom", emu(insets.bottom));
    property("anchorText", object.vAlign == VAlign::Center   ? 1
                           : object.vAlign == VAlign::Bottom ? 2
                                                             : 0);
    property("fFitShapeToText", 0);
    property("fAutoTextMargin", 0);
    if (!object.wordWrap)
        property("WrapText", 2);
    m_body += "\n{\\shptxt ";
    if (object.role == ObjectRole::Text) {
        QByteArray look = "\\pard\\plain";
        switch (object.hAlign) {
        case HAlign::Left:
            look += "\\ql";
            break;
        case HAlign::Right:
            look += "\\qr";
            break;
        case HAlign::Center:
            look += "\\qc";
            break;
        case HAlign::Block:
            look += "\\qj";
            break;
        }
        if (insets.linePitch > 0)
            look += "\\sl-" + QByteArray::number(twips(insets.linePitch)) + "\\slmult0";
        if (object.font < m_report.fonts.size()) {
            const QFont &f = m_report.fonts[object.font];
            look += "\\f" + QByteArray::number(m_families.indexOf(f.family())) + "\\fs" +
                    QByteArray::number(std::lround(f.pointSizeF() * 2));
            if (f.bold())
                look += "\\b";
            if (f.italic())
                look += "\\i";
            if (f.underline())
                look += "\\ul";
            if (f.strikeOut())
                look += "\\strike";
        }
        look += "\\cf" + QByteArray::number(colourIndex(object.color)) + ' ';
        // Each paragraph ends in \par, or a word processor forgets the last one's
        // alignment; in a group of their own, or it takes the last \par for the end of
        // the page's paragraph too.
        m_body += '{';
        for (const QString &paragraph : textParagraphs(page.text(object)))
            m_body += look + escaped(paragraph) + "\\par\n";
        m_body += '}';
    }
    m_body += "}}}\n";
}

void RtfDocument::writeSides(const PreparedPage &page, const PageObject &object)
{
    if (!strokeOf(m_report, object.stroke) || !object.frameSides ||
        (object.frameSides == 15 && !page.hasSideLines(object)))
        return;
    const QRectF r(object.x, object.y, object.w, object.h);
    const QLineF sides[4] = {{r.topLeft(), r.bottomLeft()},
                             {r.topRight(), r.bottomRight()},
                             {r.topLeft(), r.topRight()},
                             {r.bottomLeft(), r.bottomRight()}};
    for (int i = 0; i < 4; ++i)
        if (object.frameSides & (1 << i))
            writeLine(sides[i].p1(), sides[i].p2(), strokeOf(m_report, page.sideStroke(object, i)));
}

void RtfDocument::writeLine(QPointF from, QPointF to, const Stroke *stroke)
{
    startShape(QRectF(from, to).normalized(), 20);
    // The box runs from its top-left corner; a line the other way round is flipped.
    if (to.x() < from.x())
        property("fFlipH", 1);
    if (to.y() < from.y())
        property("fFlipV", 1);
    property("fFilled", 0);
    writeStroke(stroke);
    m_body += "}}\n";
}

void RtfDocument::writeShape(const PageItem &item)
{
    const Stroke *stroke = strokeOf(m_report, item.stroke);
    if (item.kind == ItemKind::Line) {
        writeLine(QPointF(item.x, item.y), QPointF(item.x + item.w, item.y + item.h), stroke);
        return;
    }
    int type = 1;
    switch (item.kind) {
    case ItemKind::Rect:
        break;
    case ItemKind::RoundRect:
        type = 2;
        break;
    case ItemKind::Ellipse:
        type = 3;
        break;
    case ItemKind::Diamond:
        type = 4;
        break;
    case ItemKind::Triangle:
        type = 5;
        break;
    case ItemKind::Line:
    case ItemKind::Text:
    case ItemKind::Frame:
    case ItemKind::Picture:
    case ItemKind::Gradient:
        return; // documentFrame() sends objects holding these in as pictures
    }
    const QRectF box = QRectF(item.x, item.y, item.w, item.h).normalized();
    startShape(box, type);
    if (item.kind == ItemKind::RoundRect) {
        // The corner as a share of the shorter side, in 1/21600.
        const double shorter = std::max(0.01, std::min(box.width(), box.height()));
        property("adjustValue", std::llround(std::min(0.5, item.extra / shorter) * 21600));
    }
    if (qAlpha(item.fill) == 0) {
        property("fFilled", 0);
    } else {
        property("fFilled", 1);
        property("fillColor", bgr(item.fill));
    }
    writeStroke(stroke);
    m_body += "}}\n";
}

void RtfDocument::writePicture(int pageIndex, const PageObject &object)
{
    QSize pixels;
    const QByteArray png = objectPng(m_renderer, m_report, pageIndex, object, &pixels);
    startShape(QRectF(object.x, object.y, object.w, object.h), 75);
    property("fLine", 0);
    property("fFilled", 0);
    m_body += "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw" + QByteArray::number(pixels.width()) +
              "\\pich" + QByteArray::number(pixels.height()) + "\\picwgoal" +
              QByteArray::number(twips(object.w)) + "\\pichgoal" +
              QByteArray::number(twips(object.h)) + '\n';
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        m_body += hex.mid(i, 128);
        m_body += '\n';
    }
    m_body += "}}}}}\n";
}

} // namespace

void writeRtf(const PreparedReport &report, const QString &path)
{
    RtfDocument document(report);
    SafeFileWriter file(path);
    document.write(file);
    file.commit();
}

} // namespace report
