#pragma once

#include "TemplateEdits.h"
#include "report/pages/PreparedPages.h"

#include <QGraphicsItem>

namespace report {

// One template object on the designer's page: drawn as the engine draws it, with the
// selection's handles. Its position is the object's corner in scene units (template units
// from the paper's corner); a line's box runs from its first corner to its second.
class ObjectItem : public QGraphicsItem
{
public:
    enum
    {
        Type = UserType + 11
    };
    // Handles: 0..7 clockwise from the top-left corner; -1 none.
    ObjectItem(const ObjectRef &ref, const ReportObject &object, PreparedReport look,
               QString placeholder);

    int type() const override { return Type; }
    const ObjectRef &ref() const { return m_ref; }
    const QString &name() const { return m_name; }
    // The object's box in item coordinates (may have a negative width or height).
    const QRectF &box() const { return m_box; }
    void setBox(const QRectF &box);
    QRectF sceneBox() const { return QRectF(pos() + m_box.topLeft(), m_box.size()); }
    bool isLine() const { return m_line; }

    void setSelectedLook(bool selected);
    bool isSelectedLook() const { return m_selected; }
    // The handle under a scene point, at the view's scale (device pixels per unit).
    int handleAt(QPointF scenePos, double scale) const;
    static QPointF handlePoint(const QRectF &box, int handle);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    ObjectRef m_ref;
    QString m_name;
    QRectF m_box;
    PreparedReport m_look;
    QString m_placeholder; // shown when the engine's drawing is blank
    bool m_outline;        // a frameless text gets a faint outline to be found by
    bool m_line;
    bool m_selected = false;
};

} // namespace report
