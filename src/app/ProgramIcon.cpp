#include "ProgramIcon.h"

#include <QFont>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The About window's panel in small: a rounded blue tile with a white V.
QPixmap tile(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, size);
    gradient.setColorAt(0.0, QColor(0x1d, 0x3a, 0x5f));
    gradient.setColorAt(1.0, QColor(0x6f, 0xa8, 0xd6));
    QPainterPath rounded;
    const qreal margin = size / 16.0;
    rounded.addRoundedRect(QRectF(margin, margin, size - 2 * margin, size - 2 * margin), size / 6.0,
                           size / 6.0);
    painter.fillPath(rounded, gradient);
    painter.setPen(Qt::white);
    QFont font;
    font.setPixelSize(int(size * 0.68));
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("V"));
    return picture;
}

} // namespace

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(tile(size));
    return icon;
}
