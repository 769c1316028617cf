#pragma once

#include <QGraphicsItem>

namespace report {

// The paper of a report page: white, with its margins and the snapping grid inside them.
class PaperItem : public QGraphicsItem
{
public:
    // All in scene units: the paper's size, the printable room, the grid step.
    PaperItem(const QSizeF &paper, const QRectF &printable, double gridStep);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QSizeF m_paper;
    QRectF m_printable;
    double m_grid;
};

} // namespace report
