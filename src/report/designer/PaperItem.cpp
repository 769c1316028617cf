/*
 * Draws the sheet with its shadow, then grid dots in the exposed part of the printable room, then
 * the margin frame. The dots are counted from the printable corner, so they keep their places
 * whatever part is repainted.
 */
#include "PaperItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace report {

PaperItem::PaperItem(const QSizeF &paper, const QRectF &printable, double gridStep)
    : m_paper(paper), m_printable(printable), m_grid(gridStep)
{
    // Keeps the paper beneath items with the default z of 0.
    setZValue(-10);
    // Without this flag exposedRect is the whole bounding box, and each repaint would walk the
    // full grid.
    setFlag(ItemUsesExtendedStyleOption);
}

QRectF PaperItem::boundingRect() const
{
    // The extra 4 units hold the shadow.
    return QRectF(QPointF(0, 0), m_paper).adjusted(0, 0, 4, 4);
}

void PaperItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const QRectF paper(QPointF(0, 0), m_paper);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 60));
    painter->drawRect(paper.translated(4, 4));
    painter->setBrush(Qt::white);
    painter->drawRect(paper);

    // Grid dots, every step where they stand apart on the screen, else every fifth.
    const double scale = painter->worldTransform().m11();
    // Both step and scale must be above zero, or this loop never ends.
    double step = m_grid;
    while (step * scale < 8)
        step *= 5;
    painter->setPen(QPen(QColor(190, 190, 190), 0));
    const QRectF shown = option->exposedRect.intersected(m_printable);
    const double x0 =
        m_printable.left() + std::ceil((shown.left() - m_printable.left()) / step) * step;
    const double y0 =
        m_printable.top() + std::ceil((shown.top() - m_printable.top()) / step) * step;
    for (double y = y0; y <= shown.bottom(); y += step)
        for (double x = x0; x <= shown.right(); x += step)
            painter->drawPoint(QPointF(x, y));

    painter->setPen(QPen(QColor(120, 150, 200), 0, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_printable);
    painter->restore();
}

} // namespace report
