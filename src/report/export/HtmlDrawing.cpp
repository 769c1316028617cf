#include "HtmlDrawing.h"

#include "HtmlMarkup.h"

#include <QLineF>

#include <algorithm>
#include <initializer_list>

namespace report::html {

namespace {

// ` name="value"` of a number.
void appendAttribute(QByteArray &out, const char *name, double value)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendNumber(out, value);
    out += '"';
}

// Numbers apart by blanks.
void appendNumbers(QByteArray &out, std::initializer_list<double> values)
{
    bool first = true;
    for (const double v : values) {
        if (!first)
            out += ' ';
        appendNumber(out, v);
        first = false;
    }
}

const Stroke *strokeOf(const PreparedReport &report, quint16 index)
{
    return index < report.strokes.size() ? &report.strokes[index] : nullptr;
}

// The dash patterns of the page renderer's pens, in widths of the line.
void appendDashes(QByteArray &out, StrokeStyle style, double width)
{
    static const double dash[] = {4, 2};
    static const double dot[] = {1, 2};
    static const double dashDot[] = {4, 2, 1, 2};
    static const double dashDotDot[] = {4, 2, 1, 2, 1, 2};
    const double *pattern = nullptr;
    size_t count = 0;
    switch (style) {
    case StrokeStyle::Solid:
    case StrokeStyle::Double:
        return;
    case StrokeStyle::Dash:
        pattern = dash, count = std::size(dash);
        break;
    case StrokeStyle::Dot:
        pattern = dot, count = std::size(dot);
        break;
    case StrokeStyle::DashDot:
        pattern = dashDot, count = std::size(dashDot);
        break;
    case StrokeStyle::DashDotDot:
        pattern = dashDotDot, count = std::size(dashDotDot);
        break;
    }
    out += " stroke-dasharray=\"";
    for (size_t i = 0; i < count; ++i) {
        if (i)
            out += ' ';
        appendNumber(out, pattern[i] * width);
    }
    out += '"';
}

// stroke="..." stroke-width="..." for a line `width` mm wide (a double line's two strokes
// are each a third of it).
void appendStroke(QByteArray &out, const Stroke &stroke, double width)
{
    out += " stroke=\"";
    appendColor(out, stroke.color);
    out += "\" stroke-width=\"";
    appendNumber(out, width);
    out += '"';
    appendDashes(out, stroke.style, width);
}

void appendLine(QByteArray &out, QLineF line, const Stroke &stroke)
{
    const bool isDouble = stroke.style == StrokeStyle::Double;
    const double width = isDouble ? stroke.widthMm / 3.0 : stroke.widthMm;
    // A double line is two thin strokes, one thin width either side of its axis.
    QPointF shift;
    if (isDouble && line.length() > 0) {
        const QLineF normal = line.normalVector().unitVector();
        shift = (normal.p2() - normal.p1()) * width;
    }
    for (int pass = 0; pass < (isDouble ? 2 : 1); ++pass) {
        const QLineF l = isDouble ? line.translated(pass == 0 ? shift : -shift) : line;
        out += "<line";
        appendAttribute(out, "x1", l.x1());
        appendAttribute(out, "y1", l.y1());
        appendAttribute(out, "x2", l.x2());
        appendAttribute(out, "y2", l.y2());
        appendStroke(out, stroke, width);
        out += "/>";
    }
}

void appendFrame(QByteArray &out, const PageItem &it, const Stroke &stroke)
{
    const QRectF r = QRectF(it.x, it.y, it.w, it.h).normalized();
    const QLineF sides[4] = {
        QLineF(r.topLeft(), r.bottomLeft()), QLineF(r.topRight(), r.bottomRight()),
        QLineF(r.topLeft(), r.topRight()), QLineF(r.bottomLeft(), r.bottomRight())};
    for (int i = 0; i < 4; ++i)
        if (it.flags & (1 << i))
            appendLine(out, sides[i], stroke);
}

void appendPoints(QByteArray &out, const QPointF *points, int count)
{
    out += " points=\"";
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ' ';
        appendNumber(out, points[i].x());
        out += ',';
        appendNumber(out, points[i].y());
    }
    out += '"';
}

void appendShape(QByteArray &out, const PreparedReport &report, const PageItem &it)
{
    const QRectF r = QRectF(it.x, it.y, it.w, it.h).normalized();
    switch (it.kind) {
    case ItemKind::Rect:
    case ItemKind::RoundRect:
        out += "<rect";
        appendAttribute(out, "x", r.x());
        appendAttribute(out, "y", r.y());
        appendAttribute(out, "width", r.width());
        appendAttribute(out, "height", r.height());
        if (it.kind == ItemKind::RoundRect)
            appendAttribute(out, "rx", it.extra);
        break;
    case ItemKind::Ellipse:
        out += "<ellipse";
        appendAttribute(out, "cx", r.center().x());
        appendAttribute(out, "cy", r.center().y());
        appendAttribute(out, "rx", r.width() / 2);
        appendAttribute(out, "ry", r.height() / 2);
        break;
    case ItemKind::Diamond: {
        const QPointF pts[4] = {
            QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
            QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())};
        out += "<polygon";
        appendPoints(out, pts, 4);
        break;
    }
    case ItemKind::Triangle: {
        const QPointF pts[3] = {QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()};
        out += "<polygon";
        appendPoints(out, pts, 3);
        break;
    }
    default:
        return;
    }
    out += " fill=\"";
    if (qAlpha(it.fill) == 0)
        out += "none";
    else
        appendColor(out, it.fill);
    out += '"';
    // Shapes draw a double line as one stroke of a third of its width, as on screen.
    if (const Stroke *s = strokeOf(report, it.stroke))
        appendStroke(out, *s, s->style == StrokeStyle::Double ? s->widthMm / 3.0 : s->widthMm);
    if (it.rotation != 0) {
        out += " transform=\"rotate(";
        appendNumbers(out, {double(-it.rotation), r.center().x(), r.center().y()});
        out += ")\"";
    }
    out += "/>";
}

} // namespace

bool svgDraws(const PreparedPage &page, size_t first, size_t end)
{
    for (size_t i = first; i < end && i < page.items.size(); ++i) {
        switch (page.items[i].kind) {
        case ItemKind::Line:
        case ItemKind::Frame:
        case ItemKind::Rect:
        case ItemKind::RoundRect:
        case ItemKind::Ellipse:
        case ItemKind::Diamond:
        case ItemKind::Triangle:
            break;
        case ItemKind::Text:
        case ItemKind::Picture:
        case ItemKind::Gradient:
            return false;
        }
    }
    return true;
}

void appendSvg(QByteArray &out, const PreparedReport &report, const PreparedPage &page,
               size_t first, size_t end, const QRectF &boxMm)
{
    // The element reaches past the box by its widest line, so that a box without height
    // (a straight line) still has room to draw in; what a turned shape puts further out
    // shows through the element's visible overflow.
    double pad = 0.5;
    end = std::min(end, page.items.size());
    for (size_t i = first; i < end; ++i)
        if (const Stroke *s = strokeOf(report, page.items[i].stroke))
            pad = std::max(pad, double(s->widthMm) + 0.5);
    const QRectF view = boxMm.normalized().adjusted(-pad, -pad, pad, pad);
    out += "<svg class=\"d\" style=\"left:";
    appendNumber(out, view.x());
    out += "mm;top:";
    appendNumber(out, view.y());
    out += "mm;width:";
    appendNumber(out, view.width());
    out += "mm;height:";
    appendNumber(out, view.height());
    out += "mm\" viewBox=\"";
    appendNumbers(out, {view.x(), view.y(), view.width(), view.height()});
    out += "\">";
    for (size_t i = first; i < end; ++i) {
        const PageItem &it = page.items[i];
        const Stroke *s = strokeOf(report, it.stroke);
        if (it.kind == ItemKind::Line) {
            if (s)
                appendLine(out, QLineF(it.x, it.y, it.x + it.w, it.y + it.h), *s);
        } else if (it.kind == ItemKind::Frame) {
            if (s)
                appendFrame(out, it, *s);
        } else {
            appendShape(out, report, it);
        }
    }
    out += "</svg>";
}

} // namespace report::html
