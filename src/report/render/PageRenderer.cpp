#include "PageRenderer.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace report {

namespace {

// Millimetres to device pixels on one device, the same in both directions for fonts.
struct DeviceScale
{
    double kx, ky;
    QPointF origin;

    QPointF point(double x, double y) const { return origin + QPointF(x * kx, y * ky); }
    QRectF rect(const PageItem &it) const
    {
        return QRectF(point(it.x, it.y), QSizeF(it.w * kx, it.h * ky)).normalized();
    }
};

Qt::PenStyle penStyle(StrokeStyle style)
{
    switch (style) {
    case StrokeStyle::Solid:
        return Qt::SolidLine;
    case StrokeStyle::Dash:
        return Qt::DashLine;
    case StrokeStyle::Dot:
        return Qt::DotLine;
    case StrokeStyle::DashDot:
        return Qt::DashDotLine;
    case StrokeStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case StrokeStyle::Double:
        return Qt::SolidLine;
    }
    return Qt::SolidLine;
}

QPen pen(const PreparedReport &report, quint16 index, const DeviceScale &s)
{
    if (index >= report.strokes.size())
        return Qt::NoPen;
    const Stroke &st = report.strokes[index];
    double width = st.widthMm * s.kx;
    if (st.style == StrokeStyle::Double)
        width /= 3.0;
    QPen p(QColor::fromRgba(st.color), std::max(width, 0.5), penStyle(st.style), Qt::FlatCap,
           Qt::MiterJoin);
    return p;
}

QBrush brush(QRgb fill)
{
    return qAlpha(fill) == 0 ? QBrush(Qt::NoBrush) : QBrush(QColor::fromRgba(fill));
}

// Rotates the painter about the centre of `box` for an item that carries a rotation.
void rotateAbout(QPainter &p, QPointF centre, int degrees)
{
    if (degrees == 0)
        return;
    p.translate(centre);
    p.rotate(-degrees);
    p.translate(-centre);
}

void drawDoubleLine(QPainter &p, QLineF line, const QPen &thin)
{
    // Two thin strokes a stroke's width either side of the line's axis.
    const QLineF normal = line.normalVector().unitVector();
    const QPointF d = (normal.p2() - normal.p1()) * thin.widthF();
    p.setPen(thin);
    p.drawLine(line.translated(d));
    p.drawLine(line.translated(-d));
}

void drawFrame(QPainter &p, const PreparedReport &report, const PageItem &it, const DeviceScale &s)
{
    const QRectF r = s.rect(it);
    const QPen framePen = pen(report, it.stroke, s);
    if (framePen.style() == Qt::NoPen)
        return;
    const bool isDouble =
        it.stroke < report.strokes.size() && report.strokes[it.stroke].style == StrokeStyle::Double;
    const QLineF sides[4] = {
        QLineF(r.topLeft(), r.bottomLeft()), QLineF(r.topRight(), r.bottomRight()),
        QLineF(r.topLeft(), r.topRight()), QLineF(r.bottomLeft(), r.bottomRight())};
    p.setPen(framePen);
    for (int i = 0; i < 4; ++i) {
        if (!(it.flags & (1 << i)))
            continue;
        if (isDouble)
            drawDoubleLine(p, sides[i], framePen);
        else
            p.drawLine(sides[i]);
    }
}

void drawPicture(QPainter &p, const PreparedReport &report, const PageItem &it,
                 const DeviceScale &s)
{
    if (it.ref < 0 || size_t(it.ref) >= report.pictures.size())
        return;
    const QImage &img = report.pictures[size_t(it.ref)];
    if (img.isNull())
        return;
    const QRectF box = s.rect(it);
    QRectF target;
    if (it.flags & PictureStretched) {
        target = box;
        if (it.flags & PictureKeepAspect) {
            QSizeF size = QSizeF(img.size()).scaled(box.size(), Qt::KeepAspectRatio);
            target = QRectF(box.topLeft(), size);
            if (it.flags & PictureCenter)
                target.moveCenter(box.center());
        }
    } else {
        // Unstretched pictures keep their own size, counted at 96 dots per inch.
        const QSizeF size(img.width() * 25.4 / 96.0 * s.kx, img.height() * 25.4 / 96.0 * s.ky);
        target = QRectF(box.topLeft(), size);
        if (it.flags & PictureCenter)
            target.moveCenter(box.center());
    }
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, img);
    p.restore();
}

void drawGradient(QPainter &p, const PageItem &it, const DeviceScale &s)
{
    const QRectF r = s.rect(it);
    const QColor a = QColor::fromRgba(it.fill), b = QColor::fromRgba(it.fill2);
    if (it.flags == 2) {
        QRadialGradient g(r.center(), std::max(r.width(), r.height()) / 2);
        g.setColorAt(0, a);
        g.setColorAt(1, b);
        p.fillRect(r, g);
        return;
    }
    QLinearGradient g(r.topLeft(), it.flags == 1 ? r.bottomLeft() : r.topRight());
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.fillRect(r, g);
}

void drawText(QPainter &p, const PreparedReport &report, const PreparedPage &page,
              const PageItem &it, const DeviceScale &s, const QString &highlight)
{
    if (it.font >= report.fonts.size())
        return;
    const QString &text = page.text(it);
    const QPointF origin = s.point(it.x, it.y);
    p.save();
    if (it.rotation != 0) {
        p.translate(origin);
        p.rotate(-it.rotation);
        p.translate(-origin);
    }
    QFont font = report.fonts[it.font];
    // Qt takes the spacing in pixels at 96 dpi and scales it to the device as it does the
    // font's size.
    if (it.spacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing,
                              it.spacing * s.kx * 96.0 / p.device()->logicalDpiY());
    p.setFont(font);
    if (!highlight.isEmpty()) {
        const qsizetype at = text.indexOf(highlight, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            const QFontMetricsF fm(font, p.device());
            const double x0 = fm.horizontalAdvance(text.left(at));
            const double x1 = fm.horizontalAdvance(text.left(at + highlight.size()));
            p.fillRect(QRectF(origin.x() + x0, origin.y() - fm.ascent(), x1 - x0, fm.height()),
                       QColor(255, 230, 0, 160));
        }
    }
    p.setPen(QColor::fromRgba(it.fill));
    p.drawText(origin, text);
    p.restore();
}

void drawShape(QPainter &p, const PreparedReport &report, const PageItem &it, const DeviceScale &s)
{
    const QRectF r = s.rect(it);
    p.save();
    rotateAbout(p, r.center(), it.rotation);
    p.setPen(pen(report, it.stroke, s));
    p.setBrush(brush(it.fill));
    switch (it.kind) {
    case ItemKind::Rect:
        if (qAlpha(it.fill) != 0 && it.stroke >= report.strokes.size())
            p.fillRect(r, QColor::fromRgba(it.fill));
        else
            p.drawRect(r);
        break;
    case ItemKind::RoundRect:
        p.drawRoundedRect(r, it.extra * s.kx, it.extra * s.ky);
        break;
    case ItemKind::Ellipse:
        p.drawEllipse(r);
        break;
    case ItemKind::Diamond: {
        const QPointF pts[4] = {
            QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
            QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())};
        p.drawPolygon(pts, 4);
        break;
    }
    case ItemKind::Triangle: {
        const QPointF pts[3] = {QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()};
        p.drawPolygon(pts, 3);
        break;
    }
    default:
        break;
    }
    p.restore();
}

} // namespace

void PageRenderer::paint(QPainter &painter, int index, QPointF originPx,
                         const QString &highlight) const
{
    if (index < 0 || size_t(index) >= m_report.pages.size())
        return;
    const PreparedPage &page = m_report.pages[size_t(index)];
    paintItems(painter, page, 0, page.items.size(), originPx, highlight);
}

void PageRenderer::paintItems(QPainter &painter, const PreparedPage &page, size_t first, size_t end,
                              QPointF originPx, const QString &highlight) const
{
    const QPaintDevice *device = painter.device();
    const DeviceScale s{device->logicalDpiX() / 25.4, device->logicalDpiY() / 25.4, originPx};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (size_t i = first; i < end && i < page.items.size(); ++i) {
        const PageItem &it = page.items[i];
        switch (it.kind) {
        case ItemKind::Text:
            drawText(painter, m_report, page, it, s, highlight);
            break;
        case ItemKind::Line: {
            const QPen p = pen(m_report, it.stroke, s);
            const QLineF line(s.point(it.x, it.y), s.point(it.x + it.w, it.y + it.h));
            if (it.stroke < m_report.strokes.size() &&
                m_report.strokes[it.stroke].style == StrokeStyle::Double)
                drawDoubleLine(painter, line, p);
            else {
                painter.setPen(p);
                painter.drawLine(line);
            }
            break;
        }
        case ItemKind::Frame:
            drawFrame(painter, m_report, it, s);
            break;
        case ItemKind::Picture:
            drawPicture(painter, m_report, it, s);
            break;
        case ItemKind::Gradient:
            drawGradient(painter, it, s);
            break;
        case ItemKind::Rect:
        case ItemKind::RoundRect:
        case ItemKind::Ellipse:
        case ItemKind::Diamond:
        case ItemKind::Triangle:
            drawShape(painter, m_report, it, s);
            break;
        }
    }
    painter.restore();
}

double PageRenderer::largestDpi(int index) const
{
    if (index < 0 || size_t(index) >= m_report.pages.size())
        return 0;
    const QSizeF mm = m_report.pages[size_t(index)].sizeMm;
    const double squareInches = std::max(mm.width(), 1.0) * std::max(mm.height(), 1.0) / 645.16;
    return std::sqrt(double(kMaxPageImageBytes) / 4 / squareInches);
}

QImage PageRenderer::image(int index, double dpi, const QString &highlight) const
{
    if (index < 0 || size_t(index) >= m_report.pages.size() || dpi > largestDpi(index))
        return {};
    const QSizeF mm = m_report.pages[size_t(index)].sizeMm;
    const QSize px(std::max(1, int(std::lround(mm.width() / 25.4 * dpi))),
                   std::max(1, int(std::lround(mm.height() / 25.4 * dpi))));
    QImage img(px, QImage::Format_RGB32);
    if (img.isNull())
        return img;
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dotsPerMeter);
    img.setDotsPerMeterY(dotsPerMeter);
    img.fill(Qt::white);
    QPainter painter(&img);
    paint(painter, index, {}, highlight);
    return img;
}

QImage PageRenderer::objectImage(int index, const PageObject &object, double dpi) const
{
    if (index < 0 || size_t(index) >= m_report.pages.size())
        return {};
    const PreparedPage &page = m_report.pages[size_t(index)];
    const double k = dpi / 25.4;
    const QSize px(std::max(1, int(std::ceil(object.w * k))),
                   std::max(1, int(std::ceil(object.h * k))));
    QImage img(px, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dotsPerMeter);
    img.setDotsPerMeterY(dotsPerMeter);
    img.fill(Qt::transparent);
    QPainter painter(&img);
    painter.setClipRect(QRect(QPoint(0, 0), px));
    paintItems(painter, page, size_t(std::max(object.firstItem, 0)),
               size_t(std::max(object.firstItem, 0)) + size_t(std::max(object.itemCount, 0)),
               QPointF(-object.x * k, -object.y * k), {});
    return img;
}

} // namespace report
