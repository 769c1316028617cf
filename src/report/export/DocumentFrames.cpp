#include "DocumentFrames.h"

#include "report/render/PageRenderer.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

constexpr double kSharpDpi = 300.0;
constexpr double kFinestDpi = 600.0;
// A picture of a whole page at the finest resolution would take a hundred megabytes and
// more; past this many pixels the resolution gives way.
constexpr double kMostPixels = 12e6;

bool isTurned(int degrees)
{
    return ((degrees % 360) + 360) % 360 != 0;
}

bool isNativeShape(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Line:
    case ItemKind::Rect:
    case ItemKind::RoundRect:
    case ItemKind::Ellipse:
    case ItemKind::Diamond:
    case ItemKind::Triangle:
        return true;
    case ItemKind::Text:
    case ItemKind::Frame:
    case ItemKind::Picture:
    case ItemKind::Gradient:
        return false;
    }
    return false;
}

template <typename Visit> void forItems(const PreparedPage &page, const PageObject &o, Visit visit)
{
    const auto first = size_t(std::max(o.firstItem, 0));
    const size_t end = std::min(page.items.size(), first + size_t(std::max(o.itemCount, 0)));
    for (size_t i = first; i < end; ++i)
        visit(i, page.items[i]);
}

// The resolution a picture item is drawn at in its box: finer than that adds nothing.
double ownDpi(const PreparedReport &report, const PageItem &item)
{
    if (item.ref < 0 || size_t(item.ref) >= report.pictures.size())
        return 0;
    const QImage &img = report.pictures[size_t(item.ref)];
    if (img.isNull() || !(item.flags & PictureStretched) || item.w <= 0 || item.h <= 0)
        return 0; // unstretched pictures are drawn at 96 dots per inch
    double sx = item.w / img.width(), sy = item.h / img.height(); // mm per pixel
    if (item.flags & PictureKeepAspect)
        sx = sy = std::min(sx, sy);
    return 25.4 / std::min(sx, sy);
}

} // namespace

DocumentFrame documentFrame(const PreparedPage &page, const PageObject &object)
{
    switch (object.role) {
    case ObjectRole::Text:
        return isTurned(object.rotation) ? DocumentFrame::Picture : DocumentFrame::Text;
    case ObjectRole::Box:
        return DocumentFrame::Text;
    case ObjectRole::Picture:
        return DocumentFrame::Picture;
    case ObjectRole::Drawing:
        break;
    }
    bool native = object.itemCount > 0;
    forItems(page, object, [&](size_t, const PageItem &it) {
        native = native && isNativeShape(it.kind) && !isTurned(it.rotation);
    });
    return native ? DocumentFrame::Shapes : DocumentFrame::Picture;
}

TextInsets textInsets(const PreparedPage &page, const PageObject &object)
{
    TextInsets in;
    const PageItem *first = nullptr;
    const PageItem *last = nullptr;
    double left = 1e9, right = -1e9;
    forItems(page, object, [&](size_t, const PageItem &it) {
        if (it.kind != ItemKind::Text)
            return;
        if (!first)
            first = &it;
        last = &it;
        left = std::min(left, double(it.x));
        right = std::max(right, double(it.x + it.w));
    });
    if (!first)
        return in;
    in.linePitch = first->h;
    // Where the layout could only have put the text by its gaps, the gaps are read back
    // from the text; elsewhere the usual gaps stand.
    const auto inside = [](double v, double size) { return std::clamp(v, 0.0, size); };
    if (object.hAlign == HAlign::Left || object.hAlign == HAlign::Block)
        in.left = inside(left - object.x, object.w / 2);
    else if (object.hAlign == HAlign::Right)
        in.right = inside(object.x + object.w - right, object.w / 2);
    const double top = first->y - first->extra - object.y;
    in.top = inside(top, object.vAlign == VAlign::Top ? object.h / 2 : object.h);
    // Word processors keep a frame's text at its top whatever it asks for: the room above
    // and below the lines, as the layout left it, sets them down where the report has them
    // (and where a reader that does align them finds them too).
    if (object.vAlign != VAlign::Top)
        in.bottom = inside(object.y + object.h - (last->y - last->extra + last->h), object.h);
    return in;
}

QRectF borderedBox(const PreparedReport &report, const PageObject &object, quint8 sides,
                   TextInsets &insets)
{
    QRectF box(object.x, object.y, object.w, object.h);
    const Stroke *stroke = strokeOf(report, object.stroke);
    if (!stroke)
        return box;
    const double half = stroke->widthMm / 2;
    const auto grow = [&](int side) { return sides & side ? half : 0.0; };
    box.adjust(-grow(1), -grow(4), grow(2), grow(8));
    insets.left = std::max(0.0, insets.left - grow(1));
    insets.right = std::max(0.0, insets.right - grow(2));
    insets.top = std::max(0.0, insets.top - grow(4));
    insets.bottom = std::max(0.0, insets.bottom - grow(8));
    return box;
}

QStringList textParagraphs(const QString &text)
{
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}

PageObject gradientPart(const PreparedPage &page, const PageObject &object)
{
    PageObject part = object;
    part.itemCount = 0;
    forItems(page, object, [&](size_t i, const PageItem &it) {
        if (it.kind == ItemKind::Gradient && part.itemCount == 0) {
            part.firstItem = qint32(i);
            part.itemCount = 1;
        }
    });
    return part;
}

const Stroke *strokeOf(const PreparedReport &report, quint16 index)
{
    return index < report.strokes.size() ? &report.strokes[index] : nullptr;
}

QByteArray objectPng(const PageRenderer &renderer, const PreparedReport &report, int pageIndex,
                     const PageObject &object, QSize *pixels)
{
    const PreparedPage &page = report.pages[size_t(pageIndex)];
    double dpi = kSharpDpi;
    forItems(page, object, [&](size_t, const PageItem &it) {
        if (it.kind == ItemKind::Picture)
            dpi = std::max(dpi, std::min(kFinestDpi, ownDpi(report, it)));
    });
    const double squareInches = double(object.w) * object.h / (25.4 * 25.4);
    if (squareInches > 0)
        dpi = std::min(dpi, std::sqrt(kMostPixels / squareInches));
    const QImage image = renderer.objectImage(pageIndex, object, dpi);
    if (pixels)
        *pixels = image.size();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace report
