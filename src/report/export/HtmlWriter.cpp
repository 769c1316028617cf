#include "HtmlWriter.h"

#include "HtmlDrawing.h"
#include "HtmlMarkup.h"
#include "platform/SafeFileWrite.h"
#include "report/pages/TextMeasure.h"
#include "report/render/PageRenderer.h"

#include <QBuffer>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace report {

using html::appendColor;
using html::appendEscaped;
using html::appendNumber;

namespace {

// Barcodes and gradients are drawn at print resolution; a picture at its own, within these.
constexpr double kFineDpi = 300.0;
constexpr double kCoarsestDpi = 96.0;
constexpr QRgb kBlack = 0xff000000;

// The faces the templates name, followed by the faces that stand in for them here and on
// other systems, then the generic family.
struct FaceFallback
{
    const char *face;
    const char *fallbacks;
};
const FaceFallback kFaceFallbacks[] = {
    {"Arial", "\"Liberation Sans\",Arimo,Helvetica,sans-serif"},
    {"Helvetica", "\"Liberation Sans\",Arimo,Arial,sans-serif"},
    {"Times New Roman", "\"Liberation Serif\",Tinos,Times,serif"},
    {"Courier New", "\"Liberation Mono\",Cousine,Courier,monospace"},
    {"Courier", "\"Liberation Mono\",Cousine,monospace"},
    {"Tahoma", "Verdana,\"DejaVu Sans\",sans-serif"},
    {"Verdana", "Tahoma,\"DejaVu Sans\",sans-serif"},
};

void appendFontFamily(QByteArray &out, const QString &face)
{
    html::appendCssString(out, face);
    out += ',';
    for (const FaceFallback &f : kFaceFallbacks) {
        if (face.compare(QLatin1String(f.face), Qt::CaseInsensitive) == 0) {
            out += f.fallbacks;
            return;
        }
    }
    out += "sans-serif";
}

void appendMm(QByteArray &out, const char *property, double value)
{
    out += property;
    out += ':';
    appendNumber(out, value);
    out += "mm";
}

// left, top, width and height of a box, relative to (originX, originY).
void appendBox(QByteArray &out, const QRectF &box, double originX = 0, double originY = 0)
{
    appendMm(out, "left", box.x() - originX);
    appendMm(out, ";top", box.y() - originY);
    appendMm(out, ";width", box.width());
    appendMm(out, ";height", box.height());
}

QRectF boxOf(const PageObject &o)
{
    return QRectF(o.x, o.y, o.w, o.h);
}

QRectF boxOf(const PageItem &it)
{
    return QRectF(it.x, it.y, it.w, it.h).normalized();
}

const char *borderStyle(StrokeStyle style)
{
    switch (style) {
    case StrokeStyle::Solid:
        return "solid";
    case StrokeStyle::Dash:
    case StrokeStyle::DashDot:
    case StrokeStyle::DashDotDot:
        return "dashed";
    case StrokeStyle::Dot:
        return "dotted";
    case StrokeStyle::Double:
        return "double";
    }
    return "solid";
}

// A fill or gradient drawn over the whole box with nothing else: the box's background.
bool isBackground(const PageItem &it, const QRectF &box)
{
    if (it.rotation != 0)
        return false;
    const bool fill = it.kind == ItemKind::Rect && it.stroke == 0xffff;
    if (!fill && it.kind != ItemKind::Gradient)
        return false;
    const QRectF r = boxOf(it);
    constexpr double e = 0.01;
    return std::abs(r.left() - box.left()) < e && std::abs(r.top() - box.top()) < e &&
           std::abs(r.right() - box.right()) < e && std::abs(r.bottom() - box.bottom()) < e;
}

void appendBackground(QByteArray &out, const PageItem &it)
{
    if (it.kind == ItemKind::Rect) {
        if (qAlpha(it.fill) == 0)
            return;
        out += ";background:";
        appendColor(out, it.fill);
        return;
    }
    // The renderer's gradients: across, downwards, or from the centre out to half the
    // box's longer side.
    const QRectF r = boxOf(it);
    if (it.flags == 2) {
        out += ";background:radial-gradient(circle ";
        appendNumber(out, std::max(r.width(), r.height()) / 2);
        out += "mm at 50% 50%,";
    } else {
        out += it.flags == 1 ? ";background:linear-gradient(to bottom,"
                             : ";background:linear-gradient(to right,";
    }
    appendColor(out, it.fill);
    out += ',';
    appendColor(out, it.fill2);
    out += ')';
}

// A key that is the same for two objects drawing the same primitives in boxes of one size,
// wherever they stand: the picture made for the first serves the others.
QByteArray pictureKey(const PreparedPage &page, const PageObject &o, size_t first, size_t end,
                      double dpi)
{
    QByteArray key;
    auto add = [&key](qint64 v) { key.append(reinterpret_cast<const char *>(&v), sizeof v); };
    auto micrometres = [](double mm) { return qint64(std::llround(mm * 1000.0)); };
    add(qint64(dpi));
    add(micrometres(o.w));
    add(micrometres(o.h));
    for (size_t i = first; i < end; ++i) {
        const PageItem &it = page.items[i];
        add(qint64(it.kind) | qint64(it.flags) << 8 | qint64(it.rotation) << 16 |
            qint64(it.font) << 32 | qint64(it.stroke) << 48);
        add(qint64(it.fill) | (it.kind == ItemKind::Text ? 0 : qint64(it.fill2) << 32));
        add(micrometres(it.x - o.x));
        add(micrometres(it.y - o.y));
        add(micrometres(it.w));
        add(micrometres(it.h));
        add(micrometres(it.extra));
        if (it.kind == ItemKind::Text)
            key += page.text(it).toUtf8() + '\0';
        else
            add(it.ref);
    }
    return key;
}

// The page's objects in drawing order, and primitives that belong to none (pages made by
// hand) as objects of their own: neighbouring texts as one text over the page, each other
// primitive alone in its box.
std::vector<PageObject> pieces(const PreparedPage &page)
{
    std::vector<PageObject> out;
    out.reserve(page.objects.size());
    auto loose = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const PageItem &it = page.items[i];
            PageObject o;
            o.firstItem = qint32(i);
            o.itemCount = 1;
            if (it.kind == ItemKind::Text) {
                o.role = ObjectRole::Text;
                o.w = float(page.sizeMm.width());
                o.h = float(page.sizeMm.height());
                while (i + 1 < to && page.items[i + 1].kind == ItemKind::Text)
                    ++i, ++o.itemCount;
            } else {
                const QRectF box = QRectF(it.x, it.y, it.w, it.h).normalized();
                const bool drawn = html::svgDraws(page, i, i + 1);
                o.role = drawn ? ObjectRole::Drawing : ObjectRole::Picture;
                o.x = float(box.x()), o.y = float(box.y());
                o.w = float(box.width()), o.h = float(box.height());
            }
            out.push_back(o);
        }
    };
    size_t covered = 0;
    for (const PageObject &o : page.objects) {
        const auto first = size_t(std::max(o.firstItem, 0));
        if (first > covered)
            loose(covered, std::min(first, page.items.size()));
        out.push_back(o);
        covered = std::max(covered, first + size_t(std::max(o.itemCount, 0)));
    }
    if (covered < page.items.size())
        loose(covered, page.items.size());
    return out;
}

// One run of text in the frame its lines were laid out in: (x, y) is its baseline origin.
struct Run
{
    const PageItem *item;
    double x, y;
};

class HtmlDocument
{
public:
    explicit HtmlDocument(const PreparedReport &report) : m_report(report), m_renderer(report) {}

    void write(const QString &title, SafeFileWriter &file);

private:
    // What a picture of an object became: its class and its size in mm.
    struct PictureUse
    {
        int cls;
        double w, h;
    };
    // What of an object's primitives HTML draws itself: a background at the start, frames
    // at the end; between them [first, end) are its texts or what its picture shows.
    struct Parts
    {
        const PageItem *background = nullptr;
        size_t first = 0, end = 0, framesEnd = 0;
    };

    Parts split(const PreparedPage &page, const PageObject &o) const;
    bool needsPicture(const PreparedPage &page, const PageObject &o) const;
    void survey();
    int frameClass(const PageItem &frame);
    // The picture of the primitives [first, end) of an object, made once for all objects
    // that draw the same.
    PictureUse picture(int pageIndex, const PageObject &o, size_t first, size_t end);
    void appendHead(const QString &title);
    void appendPage(int index);
    void appendObject(const PreparedPage &page, const PageObject &o);
    void appendTexts(const PreparedPage &page, const QRectF &box, int rotation, size_t first,
                     size_t end);
    void appendLine(const PreparedPage &page, const Run *runs, size_t count);
    void appendFrame(const PageItem &frame, const QRectF &box);
    void appendPicture(const QRectF &box, double originX, double originY);

    const PreparedReport &m_report;
    PageRenderer m_renderer;
    QByteArray m_out;
    // The pictures of the objects that need one, in page and drawing order, and the rules
    // that hold their data (one a distinct picture).
    std::vector<PictureUse> m_pictures;
    size_t m_nextPicture = 0;
    QByteArray m_pictureRules;
    QHash<QByteArray, PictureUse> m_pictureByKey;
    QHash<QByteArray, int> m_classByPng;
    // The frames' looks, one rule each: the frame's line and the sides it draws.
    QHash<quint32, int> m_frameClasses;
    QByteArray m_frameRules;
    std::vector<double> m_fontAscents; // mm, by font index
    std::vector<QSizeF> m_paperSizes;
    std::vector<int> m_paperOfPage;
};

HtmlDocument::Parts HtmlDocument::split(const PreparedPage &page, const PageObject &o) const
{
    Parts p;
    p.first = size_t(std::max(o.firstItem, 0));
    p.framesEnd = std::min(page.items.size(), p.first + size_t(std::max(o.itemCount, 0)));
    p.end = p.framesEnd;
    const QRectF box = boxOf(o);
    while (p.first < p.end && isBackground(page.items[p.first], box))
        p.background = &page.items[p.first++];
    while (p.end > p.first && page.items[p.end - 1].kind == ItemKind::Frame)
        --p.end;
    return p;
}

bool HtmlDocument::needsPicture(const PreparedPage &page, const PageObject &o) const
{
    switch (o.role) {
    case ObjectRole::Text:
    case ObjectRole::Box:
        return false;
    case ObjectRole::Picture: {
        const Parts p = split(page, o);
        return p.first < p.end;
    }
    case ObjectRole::Drawing: {
        const size_t first = size_t(std::max(o.firstItem, 0));
        return !html::svgDraws(page, first, first + size_t(std::max(o.itemCount, 0)));
    }
    }
    return false;
}

// Pictures and frames are looked at first, so that their rules stand in the head, before
// the pages.
void HtmlDocument::survey()
{
    for (size_t pi = 0; pi < m_report.pages.size(); ++pi) {
        const PreparedPage &page = m_report.pages[pi];
        for (const PageObject &o : pieces(page)) {
            const Parts p = split(page, o);
            if (o.role != ObjectRole::Drawing)
                for (size_t i = p.end; i < p.framesEnd; ++i)
                    frameClass(page.items[i]);
            if (!needsPicture(page, o))
                continue;
            // A drawing SVG cannot draw is a picture as a whole.
            size_t first = p.first, end = p.end;
            if (o.role == ObjectRole::Drawing) {
                first = size_t(std::max(o.firstItem, 0));
                end = p.framesEnd;
            }
            m_pictures.push_back(picture(int(pi), o, first, end));
        }
    }
}

// The rule of a frame: its line on the sides it draws, lying across the frame's edge with
// half of it outside, as the renderer's pen.
int HtmlDocument::frameClass(const PageItem &frame)
{
    if (frame.stroke >= m_report.strokes.size() || (frame.flags & 15) == 0)
        return -1;
    const quint32 key = quint32(frame.stroke) << 4 | (frame.flags & 15);
    const auto known = m_frameClasses.constFind(key);
    if (known != m_frameClasses.constEnd())
        return known.value();
    const int cls = int(m_frameClasses.size());
    m_frameClasses.insert(key, cls);
    const Stroke &s = m_report.strokes[frame.stroke];
    QByteArray line;
    appendNumber(line, s.widthMm);
    line += "mm ";
    line += borderStyle(s.style);
    line += ' ';
    appendColor(line, s.color);
    QByteArray outside = "-";
    appendNumber(outside, s.widthMm / 2.0);
    outside += "mm";
    m_frameRules += ".b" + QByteArray::number(cls) + "{left:" + outside + ";top:" + outside +
                    ";right:" + outside + ";bottom:" + outside;
    if ((frame.flags & 15) == 15) {
        m_frameRules += ";border:" + line;
    } else {
        static const char *const sides[4] = {
            ";border-left:", ";border-right:", ";border-top:", ";border-bottom:"};
        for (int i = 0; i < 4; ++i)
            if (frame.flags & (1 << i))
                m_frameRules += sides[i] + line;
    }
    m_frameRules += "}\n";
    return cls;
}

HtmlDocument::PictureUse HtmlDocument::picture(int pageIndex, const PageObject &o, size_t first,
                                               size_t end)
{
    const PreparedPage &page = m_report.pages[size_t(pageIndex)];
    // A picture keeps about its own resolution; a barcode gets print resolution.
    double dpi = kFineDpi;
    for (size_t i = first; i < end; ++i) {
        const PageItem &it = page.items[i];
        if (it.kind != ItemKind::Picture || it.ref < 0 ||
            size_t(it.ref) >= m_report.pictures.size() || it.w == 0)
            continue;
        const QImage &img = m_report.pictures[size_t(it.ref)];
        dpi = std::clamp(img.width() / (std::abs(it.w) / 25.4), kCoarsestDpi, kFineDpi);
    }
    PageObject part = o;
    part.firstItem = qint32(first);
    part.itemCount = qint32(end - first);
    const QByteArray key = pictureKey(page, part, first, end, dpi);
    const auto known = m_pictureByKey.constFind(key);
    if (known != m_pictureByKey.constEnd())
        return known.value();

    const QImage image = m_renderer.objectImage(pageIndex, part, dpi);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // Two objects that look alike to the byte share one picture too.
    int cls = m_classByPng.value(png, -1);
    if (cls < 0) {
        cls = int(m_classByPng.size());
        m_classByPng.insert(png, cls);
        m_pictureRules += ".i";
        m_pictureRules += QByteArray::number(cls);
        m_pictureRules += "{background-image:url(data:image/png;base64,";
        m_pictureRules += png.toBase64();
        m_pictureRules += ")}\n";
    }
    const PictureUse use{cls, image.width() * 25.4 / dpi, image.height() * 25.4 / dpi};
    m_pictureByKey.insert(key, use);
    return use;
}

void HtmlDocument::appendHead(const QString &title)
{
    m_out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
             "<meta name=\"generator\" content=\"Vantrel\">\n<title>";
    appendEscaped(m_out, title.isEmpty() ? QStringLiteral("Report") : title);
    m_out += "</title>\n<style>\n";
    // Each paper size is a named page of its own, so that a browser prints one sheet of
    // the report's size for each page.
    for (size_t i = 0; i < m_paperSizes.size(); ++i) {
        const QSizeF s = m_paperSizes[i];
        const QByteArray name = "z" + QByteArray::number(qsizetype(i));
        for (int pass = i == 0 ? 0 : 1; pass < 2; ++pass) {
            m_out += pass == 0 ? QByteArray("@page{size:") : "@page " + name + "{size:";
            appendNumber(m_out, s.width());
            m_out += "mm ";
            appendNumber(m_out, s.height());
            m_out += "mm;margin:0}\n";
        }
        m_out += '.' + name + '{';
        appendMm(m_out, "width", s.width());
        appendMm(m_out, ";height", s.height());
        m_out += ";page:" + name + "}\n";
    }
    m_out += "html{-webkit-print-color-adjust:exact;print-color-adjust:exact}\n"
             "body{margin:0;padding:1px 0;background:#808080}\n"
             ".pg{position:relative;overflow:hidden;margin:6mm auto;background:#fff;color:#000;"
             "box-shadow:0 0.5mm 2.5mm rgba(0,0,0,0.55);break-after:page;"
             "font-kerning:none;white-space:pre}\n"
             ".pg:last-child{break-after:auto}\n"
             ".o,.d,.fr{position:absolute}\n"
             ".d{overflow:visible}\n"
             ".fr{box-sizing:border-box}\n"
             ".i{background-size:100% 100%;background-repeat:no-repeat}\n"
             ".l{position:absolute;line-height:0}\n"
             ".l::before{content:\"\";display:inline-block;height:var(--a)}\n"
             ".r{display:inline-block}\n"
             ".tr{text-align:right}.tc{text-align:center}.tj{text-align:justify}\n"
             "@media print{body{padding:0;background:none}"
             ".pg{margin:0;box-shadow:none}}\n";
    // A line's box is as high as its ascent, from an empty block standing on its baseline
    // (the text itself takes no height), so the browser puts the baseline where the layout
    // did, whatever ascent its own copy of the font claims.
    TextMeasure measure;
    for (size_t i = 0; i < m_report.fonts.size(); ++i) {
        const QFont &f = m_report.fonts[i];
        m_fontAscents.push_back(measure.font(f).ascent);
        m_out += ".f" + QByteArray::number(qsizetype(i)) + "{font-family:";
        appendFontFamily(m_out, f.family());
        m_out += ";font-size:";
        appendNumber(m_out, f.pointSizeF());
        m_out += "pt";
        if (f.bold())
            m_out += ";font-weight:700";
        if (f.italic())
            m_out += ";font-style:italic";
        if (f.underline() || f.strikeOut()) {
            m_out += ";text-decoration:";
            m_out += f.underline() && f.strikeOut() ? "underline line-through"
                     : f.underline()                ? "underline"
                                                    : "line-through";
        }
        appendMm(m_out, ";--a", m_fontAscents.back());
        m_out += "}\n";
    }
    m_out += m_frameRules;
    m_out += m_pictureRules;
    m_out += "</style>\n</head>\n<body>\n";
}

void HtmlDocument::appendFrame(const PageItem &frame, const QRectF &box)
{
    const int cls = frameClass(frame);
    if (cls < 0)
        return;
    m_out += "<div class=\"fr b" + QByteArray::number(cls) + '"';
    // The rule places a frame on its object's box; one elsewhere says where.
    const QRectF r = boxOf(frame);
    constexpr double e = 0.001;
    if (std::abs(r.left() - box.left()) > e || std::abs(r.top() - box.top()) > e ||
        std::abs(r.width() - box.width()) > e || std::abs(r.height() - box.height()) > e) {
        const double half = m_report.strokes[frame.stroke].widthMm / 2.0;
        m_out += " style=\"";
        appendBox(m_out, r.adjusted(-half, -half, half, half), box.x(), box.y());
        m_out += '"';
    }
    m_out += "></div>";
}

void HtmlDocument::appendPicture(const QRectF &box, double originX, double originY)
{
    if (m_nextPicture >= m_pictures.size())
        return;
    const PictureUse &use = m_pictures[m_nextPicture++];
    m_out += "<div class=\"o i i" + QByteArray::number(use.cls) + "\" style=\"";
    appendBox(m_out, QRectF(box.x(), box.y(), use.w, use.h), originX, originY);
    m_out += "\"></div>";
}

void HtmlDocument::appendLine(const PreparedPage &page, const Run *runs, size_t count)
{
    double ascent = 0;
    for (size_t i = 0; i < count; ++i)
        ascent = std::max(ascent, double(runs[i].item->extra));
    const Run &first = runs[0];
    const Run &last = runs[count - 1];
    m_out += "<div class=\"l";
    if (count == 1)
        m_out += " f" + QByteArray::number(first.item->font);
    m_out += "\" style=\"";
    appendMm(m_out, "left", first.x);
    appendMm(m_out, ";top", first.y - ascent);
    appendMm(m_out, ";width", std::max(0.0, last.x + last.item->w - first.x));
    // The ascent comes with a lone run's font; a line of several runs says its own.
    if (count > 1 || std::abs(m_fontAscents[first.item->font] - ascent) > 0.001)
        appendMm(m_out, ";--a", ascent);
    // A memo's character spacing is the same in all of its runs.
    if (first.item->spacing != 0)
        appendMm(m_out, ";letter-spacing", first.item->spacing);
    if (count == 1) {
        if (first.item->fill != kBlack) {
            m_out += ";color:";
            appendColor(m_out, first.item->fill);
        }
        m_out += "\">";
        appendEscaped(m_out, page.text(*first.item));
        m_out += "</div>";
        return;
    }
    m_out += "\">";
    // Each run starts where the layout put it: every one but the last is as wide as the
    // step to the next (a justified line's stretched blanks included).
    for (size_t i = 0; i < count; ++i) {
        const PageItem &it = *runs[i].item;
        m_out += i + 1 < count ? "<span class=\"r f" : "<span class=\"f";
        m_out += QByteArray::number(it.font);
        m_out += '"';
        if (i + 1 < count || it.fill != kBlack) {
            m_out += " style=\"";
            if (i + 1 < count)
                appendMm(m_out, "width", std::max(0.0, runs[i + 1].x - runs[i].x));
            if (it.fill != kBlack) {
                m_out += i + 1 < count ? ";color:" : "color:";
                appendColor(m_out, it.fill);
            }
            m_out += '"';
        }
        m_out += '>';
        appendEscaped(m_out, page.text(it));
        m_out += "</span>";
    }
    m_out += "</div>";
}

// The text runs of [first, end) as lines: runs that share a baseline, left to right, make
// one element, so a line reads as one and its words stay together. Positions are taken
// in the text's own frame (turned with its box when the text is rotated).
void HtmlDocument::appendTexts(const PreparedPage &page, const QRectF &box, int rotation,
                               size_t first, size_t end)
{
    std::vector<Run> runs;
    const int rot = ((rotation % 360) + 360) % 360;
    const bool sideways = rot == 90 || rot == 270;
    const QSizeF local = sideways ? box.size().transposed() : box.size();
    const double rad = rot * M_PI / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    const QPointF centre = box.center();
    for (size_t i = first; i < end; ++i) {
        const PageItem &it = page.items[i];
        if (it.kind != ItemKind::Text || it.font >= m_report.fonts.size())
            continue;
        if (rot == 0) {
            runs.push_back({&it, it.x - box.x(), it.y - box.y()});
            continue;
        }
        const double dx = it.x - centre.x(), dy = it.y - centre.y();
        runs.push_back(
            {&it, dx * cs - dy * sn + local.width() / 2, dx * sn + dy * cs + local.height() / 2});
    }
    if (runs.empty())
        return;
    if (rot != 0) {
        m_out += "<div class=\"o\" style=\"";
        appendBox(m_out, QRectF(QPointF((box.width() - local.width()) / 2,
                                        (box.height() - local.height()) / 2),
                                local));
        m_out += ";transform:rotate(";
        appendNumber(m_out, -rot);
        m_out += "deg)\">";
    }
    size_t lineStart = 0;
    for (size_t i = 1; i <= runs.size(); ++i) {
        const bool sameLine = i < runs.size() && std::abs(runs[i].y - runs[i - 1].y) < 0.01 &&
                              runs[i].x >= runs[i - 1].x;
        if (sameLine)
            continue;
        appendLine(page, &runs[lineStart], i - lineStart);
        lineStart = i;
    }
    if (rot != 0)
        m_out += "</div>";
}

void HtmlDocument::appendObject(const PreparedPage &page, const PageObject &o)
{
    const QRectF box = boxOf(o);
    if (o.role == ObjectRole::Drawing) {
        const size_t first = size_t(std::max(o.firstItem, 0));
        const size_t end = std::min(page.items.size(), first + size_t(std::max(o.itemCount, 0)));
        if (html::svgDraws(page, first, end))
            html::appendSvg(m_out, m_report, page, first, end, box);
        else
            appendPicture(box, 0, 0);
        m_out += '\n';
        return;
    }
    const Parts p = split(page, o);
    m_out += "<div class=\"o";
    if (o.role == ObjectRole::Text) {
        switch (o.hAlign) {
        case HAlign::Left:
            break;
        case HAlign::Right:
            m_out += " tr";
            break;
        case HAlign::Center:
            m_out += " tc";
            break;
        case HAlign::Block:
            m_out += " tj";
            break;
        }
    }
    m_out += "\" style=\"";
    appendBox(m_out, box);
    if (p.background)
        appendBackground(m_out, *p.background);
    m_out += "\">";
    if (o.role == ObjectRole::Text)
        appendTexts(page, box, o.rotation, p.first, p.end);
    else if (o.role == ObjectRole::Picture && p.first < p.end)
        appendPicture(box, box.x(), box.y());
    for (size_t i = p.end; i < p.framesEnd; ++i)
        appendFrame(page.items[i], box);
    m_out += "</div>\n";
}

void HtmlDocument::appendPage(int index)
{
    const PreparedPage &page = m_report.pages[size_t(index)];
    m_out += "<div class=\"pg z" + QByteArray::number(m_paperOfPage[size_t(index)]) +
             "\" id=\"page" + QByteArray::number(index + 1) + "\">\n";
    for (const PageObject &o : pieces(page))
        appendObject(page, o);
    m_out += "</div>\n";
}

void HtmlDocument::write(const QString &title, SafeFileWriter &file)
{
    for (const PreparedPage &page : m_report.pages) {
        const QSizeF size(std::round(page.sizeMm.width() * 100) / 100,
                          std::round(page.sizeMm.height() * 100) / 100);
        auto it = std::find(m_paperSizes.begin(), m_paperSizes.end(), size);
        if (it == m_paperSizes.end())
            it = m_paperSizes.insert(m_paperSizes.end(), size);
        m_paperOfPage.push_back(int(it - m_paperSizes.begin()));
    }
    survey();
    appendHead(title);
    // The pages go to the file as they are made: a long report never sits in memory whole.
    for (int i = 0; i < int(m_report.pages.size()); ++i) {
        appendPage(i);
        file.write(m_out);
        m_out.truncate(0);
    }
    m_out += "</body>\n</html>\n";
    file.write(m_out);
    m_out.clear();
}

} // namespace

void writeHtml(const PreparedReport &report, const QString &path, const QString &title,
               const WriterTexts &texts)
{
    SafeFileWriter file(path, texts.platform);
    HtmlDocument(report).write(title, file);
    file.commit();
}

} // namespace report
