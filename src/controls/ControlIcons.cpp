#include "ControlIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

const QColor ink(40, 40, 40);
const QColor paper(250, 250, 250);
const QColor red(200, 30, 30);
const QColor green(30, 140, 50);
const QColor blue(40, 90, 180);
const QColor amber(230, 170, 40);

QIcon drawn(int size, const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every picture is drawn on a 16-unit grid and scaled to its size.
    painter.scale(size / 16.0, size / 16.0);
    draw(painter);
    painter.end();
    return QIcon(pixmap);
}

void page(QPainter &p)
{
    QPainterPath path;
    path.moveTo(3, 1.5);
    path.lineTo(10, 1.5);
    path.lineTo(13, 4.5);
    path.lineTo(13, 14.5);
    path.lineTo(3, 14.5);
    path.closeSubpath();
    p.setPen(QPen(ink, 1));
    p.setBrush(paper);
    p.drawPath(path);
    p.drawLine(QPointF(10, 1.5), QPointF(10, 4.5));
    p.drawLine(QPointF(10, 4.5), QPointF(13, 4.5));
}

void cross(QPainter &p, const QColor &color, qreal from, qreal to, qreal width)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(from, from), QPointF(to, to));
    p.drawLine(QPointF(from, to), QPointF(to, from));
}

void check(QPainter &p)
{
    p.setPen(QPen(green, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(2.5, 8.5);
    path.lineTo(6.5, 12.5);
    path.lineTo(13.5, 3.5);
    p.drawPath(path);
}

void magnifier(QPainter &p)
{
    p.setPen(QPen(ink, 1.6));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    p.setPen(QPen(ink, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
}

void printer(QPainter &p)
{
    p.setPen(QPen(ink, 1));
    p.setBrush(paper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(170, 170, 170));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
    p.setBrush(paper);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(green);
    p.drawPoint(QPointF(12.5, 8.5));
}

void report(QPainter &p)
{
    page(p);
    p.setPen(QPen(blue, 1));
    for (qreal y : {6.5, 8.5, 10.5, 12.5})
        p.drawLine(QPointF(5, y), QPointF(11, y));
}

void floppy(QPainter &p)
{
    p.setPen(QPen(ink, 1));
    p.setBrush(blue);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(paper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
}

void exitDoor(QPainter &p)
{
    p.setPen(QPen(ink, 1));
    p.setBrush(QColor(160, 110, 60));
    p.drawRect(QRectF(2.5, 1.5, 7, 13));
    p.setPen(QPen(red, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(7, 8), QPointF(14, 8));
    p.drawLine(QPointF(11, 5), QPointF(14, 8));
    p.drawLine(QPointF(11, 11), QPointF(14, 8));
}

void sheet(QPainter &p)
{
    p.setPen(QPen(green.darker(130), 1));
    p.setBrush(paper);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    for (qreal v : {5.5, 9.5}) {
        p.drawLine(QPointF(1.5, v), QPointF(14.5, v));
        p.drawLine(QPointF(v, 1.5), QPointF(v, 14.5));
    }
    p.fillRect(QRectF(1.5, 1.5, 13, 4), green);
}

void database(QPainter &p)
{
    p.setPen(QPen(ink, 1));
    p.setBrush(amber);
    p.drawRect(QRectF(2.5, 3.5, 11, 9));
    p.drawEllipse(QRectF(2.5, 10, 11, 5));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(3, 4, 10, 8.5));
    p.setPen(QPen(ink, 1));
    p.setBrush(amber.lighter(130));
    p.drawEllipse(QRectF(2.5, 1, 11, 5));
}

void pencil(QPainter &p)
{
    QPainterPath path;
    path.moveTo(2, 14);
    path.lineTo(3, 10);
    path.lineTo(11, 2);
    path.lineTo(14, 5);
    path.lineTo(6, 13);
    path.closeSubpath();
    p.setPen(QPen(ink, 1));
    p.setBrush(amber);
    p.drawPath(path);
    p.drawLine(QPointF(3, 10), QPointF(6, 13));
}

void plus(QPainter &p)
{
    p.setPen(QPen(green, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(11.5, 8), QPointF(11.5, 15));
    p.drawLine(QPointF(8, 11.5), QPointF(15, 11.5));
}

void cancel(QPainter &p)
{
    p.setPen(QPen(red, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 6, 6);
    p.drawLine(QPointF(3.8, 12.2), QPointF(12.2, 3.8));
}

void folder(QPainter &p, const QColor &color)
{
    QPainterPath path;
    path.moveTo(1.5, 3.5);
    path.lineTo(6, 3.5);
    path.lineTo(7.5, 5);
    path.lineTo(14.5, 5);
    path.lineTo(14.5, 13.5);
    path.lineTo(1.5, 13.5);
    path.closeSubpath();
    p.setPen(QPen(color.darker(160), 1));
    p.setBrush(color);
    p.drawPath(path);
}

void menuDots(QPainter &p, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (qreal x : {3.5, 8.0, 12.5})
        p.drawEllipse(QPointF(x, 8), 1.5, 1.5);
}

} // namespace

QList<QIcon> ButtonIcons()
{
    return {
        drawn(16,
              [](QPainter &p) {
                  page(p);
                  plus(p);
              }),
        drawn(16, pencil),
        drawn(16, [](QPainter &p) { cross(p, red, 3, 13, 2.4); }),
        drawn(16, check),
        drawn(16, cancel),
        drawn(16, magnifier),
        drawn(16, printer),
        drawn(16, report),
        drawn(16, floppy),
        drawn(16, exitDoor),
        drawn(16, sheet),
        drawn(16, database),
    };
}

QList<QIcon> ImageDataBaseIcons()
{
    return {
        drawn(24, [](QPainter &p) { folder(p, amber); }),
        drawn(24, floppy),
        drawn(24, [](QPainter &p) { cross(p, red, 3, 13, 2.4); }),
    };
}

QList<QIcon> ButtonEditIcons()
{
    return {
        drawn(16, [](QPainter &p) { menuDots(p, ink); }),
        drawn(16, [](QPainter &p) { menuDots(p, blue); }),
        drawn(16, [](QPainter &p) { menuDots(p, blue.darker(150)); }),
        drawn(16, [](QPainter &p) { menuDots(p, QColor(170, 170, 170)); }),
        drawn(16, [](QPainter &p) { folder(p, amber); }),
        drawn(16, [](QPainter &p) { folder(p, amber.lighter(120)); }),
        drawn(16, [](QPainter &p) { folder(p, amber.darker(120)); }),
    };
}
