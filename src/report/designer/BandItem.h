#pragma once

#include "report/pages/PreparedPages.h"
#include "report/template/ReportModel.h"

#include <QGraphicsItem>

namespace report {

// A band on the designer's page: its strip, its title above it in the gap, and its own
// fill and frame as the engine draws them. Positioned at the band's corner (scene units).
class BandItem : public QGraphicsItem
{
public:
    enum
    {
        Type = UserType + 12
    };
    BandItem(int index, const ReportBand &band, QString title, PreparedReport look);

    int type() const override { return Type; }
    int index() const { return m_index; }
    const QString &name() const { return m_name; }
    QRectF bandRect() const { return QRectF(pos(), m_size); }
    // The title strip above the band, in scene units.
    QRectF titleRect() const;
    void setHeight(double height);
    void setSelectedLook(bool selected);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    int m_index;
    QString m_name;
    QString m_title;
    QSizeF m_size;
    PreparedReport m_look;
    bool m_selected = false;
};

} // namespace report
