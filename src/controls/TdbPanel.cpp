/*
 * Paints a flat fill and an optional one-pixel bevel; the setters store a value and schedule the
 * repaint that reads it.
 */
#include "TdbPanel.h"

#include <QPainter>

TdbPanel::TdbPanel(QWidget *parent) : QFrame(parent), FColor(palette().color(QPalette::Button))
{
    setFrameShape(QFrame::NoFrame);
}

void TdbPanel::setColor(const QColor &color)
{
    FColor = color;
    update();
}

void TdbPanel::setBevelOuter(TBevelCut bevel)
{
    FBevelOuter = bevel;
    update();
}

void TdbPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), FColor);
    if (FBevelOuter != bvRaised && FBevelOuter != bvLowered)
        return;
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    // Raised puts light on the top and left edges and dark on the others; lowered swaps them.
    const QColor topLeft = FBevelOuter == bvRaised ? light : dark;
    const QColor bottomRight = FBevelOuter == bvRaised ? dark : light;
    const QRect r = rect();
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    // Drawn last, so the shared bottom-left and top-right corners take this colour.
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}
