#include "ObjectItem.h"

#include "report/render/PageRenderer.h"

#include <QPaintDevice>
#include <QPainter>

namespace report {

namespace {

constexpr double kHandlePx = 6;

} // namespace

ObjectItem::ObjectItem(const ObjectRef &ref, const ReportObject &object, PreparedReport look,
                       QString placeholder)
    : m_ref(ref), m_name(object.name), m_box(0, 0, object.width, object.height),
      m_look(std::move(look)), m_placeholder(std::move(placeholder)),
      m_outline(object.frame.typ != 15 && object.kind != ObjectKind::Line),
      m_line(object.kind == ObjectKind::Line)
{
    setFlag(ItemUsesExtendedStyleOption, false);
}

void ObjectItem::setBox(const QRectF &box)
{
    prepareGeometryChange();
    m_box = box;
}

void ObjectItem::setSelectedLook(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QPointF ObjectItem::handlePoint(const QRectF &box, int handle)
{
    const QRectF r = box.normalized();
    switch (handle) {
    case 0:
        return r.topLeft();
    case 1:
        return QPointF(r.center().x(), r.top());
    case 2:
        return r.topRight();
    case 3:
        return QPointF(r.right(), r.center().y());
    case 4:
        return r.bottomRight();
    case 5:
        return QPointF(r.center().x(), r.bottom());
    case 6:
        return r.bottomLeft();
    default:
        return QPointF(r.left(), r.center().y());
    }
}

int ObjectItem::handleAt(QPointF scenePos, double scale) const
{
    if (!m_selected)
        return -1;
    const QPointF local = scenePos - pos();
    const double half = (kHandlePx / 2 + 1) / std::max(scale, 0.01);
    for (int h = 0; h < 8; ++h) {
        const QPointF p = handlePoint(m_box, h);
        if (std::abs(p.x() - local.x()) <= half && std::abs(p.y() - local.y()) <= half)
            return h;
    }
    return -1;
}

QRectF ObjectItem::boundingRect() const
{
    // Room for the handles at any zoom down to a quarter.
    const double m = kHandlePx * 4;
    return m_box.normalized().adjusted(-m, -m, m, m);
}

void ObjectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF r = m_box.normalized();
    const double scale = painter->worldTransform().m11();
    const bool blank = m_look.pages.empty() || m_look.pages.front().items.empty();
    if (blank) {
        painter->save();
        painter->setPen(QPen(QColor(150, 150, 150), 0, Qt::DashLine));
        painter->setBrush(QBrush(QColor(225, 225, 225), Qt::BDiagPattern));
        painter->drawRect(r);
        painter->setPen(QColor(90, 90, 90));
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(10);
        painter->setFont(f);
        painter->drawText(r.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap,
                          m_placeholder);
        painter->restore();
    } else {
        // The renderer counts millimetres in device pixels; the scene counts 96 a inch.
        painter->save();
        const QPaintDevice *device = painter->device();
        painter->scale(96.0 / device->logicalDpiX(), 96.0 / device->logicalDpiY());
        PageRenderer(m_look).paint(*painter, 0);
        painter->restore();
    }
    if (m_outline && !blank) {
        painter->save();
        painter->setPen(QPen(QColor(160, 160, 160), 0, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r);
        painter->restore();
    }
    if (m_selected) {
        painter->save();
        const double h = kHandlePx / std::max(scale, 0.01);
        painter->setPen(QPen(QColor(0, 90, 200), 0));
        painter->setBrush(Qt::NoBrush);
        if (!m_line)
            painter->drawRect(r);
        painter->setBrush(QColor(0, 90, 200));
        for (int i = 0; i < 8; ++i) {
            if (m_line && i != 0 && i != 4)
                continue;
            const QPointF p = handlePoint(m_box, i);
            painter->drawRect(QRectF(p.x() - h / 2, p.y() - h / 2, h, h));
        }
        painter->restore();
    }
}

} // namespace report
