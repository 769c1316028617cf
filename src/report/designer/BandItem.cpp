#include "BandItem.h"

#include "TemplateEdits.h"
#include "report/render/PageRenderer.h"

#include <QPaintDevice>
#include <QPainter>

namespace report {

namespace {

constexpr double kTitleHeight = 16;

} // namespace

BandItem::BandItem(int index, const ReportBand &band, QString title, PreparedReport look)
    : m_index(index), m_name(band.name), m_title(std::move(title)), m_size(band.width, band.height),
      m_look(std::move(look))
{
}

QRectF BandItem::titleRect() const
{
    return QRectF(pos().x(), pos().y() - kTitleHeight, m_size.width(), kTitleHeight);
}

void BandItem::setHeight(double height)
{
    prepareGeometryChange();
    m_size.setHeight(std::max(0.0, height));
}

void BandItem::setSelectedLook(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QRectF BandItem::boundingRect() const
{
    return QRectF(0, -kTitleHeight, m_size.width(), m_size.height() + kTitleHeight + 2);
}

void BandItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF body(QPointF(0, 0), m_size);
    const QRectF title(0, -kTitleHeight, m_size.width(), kTitleHeight);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_selected ? QColor(190, 210, 240) : QColor(228, 232, 238));
    painter->drawRect(title);
    painter->setBrush(QColor(235, 240, 248, 90));
    painter->drawRect(body);
    painter->restore();

    painter->save();
    const QPaintDevice *device = painter->device();
    painter->scale(96.0 / device->logicalDpiX(), 96.0 / device->logicalDpiY());
    PageRenderer(m_look).paint(*painter, 0);
    painter->restore();

    painter->save();
    painter->setPen(QPen(m_selected ? QColor(0, 90, 200) : QColor(150, 160, 175), 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(body);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(m_selected);
    painter->setFont(f);
    painter->setPen(QColor(50, 60, 80));
    painter->drawText(title.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    painter->restore();
}

} // namespace report
