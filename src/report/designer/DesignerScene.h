#pragma once

#include "DesignLook.h"
#include "DesignerTexts.h"
#include "TemplateEdits.h"

#include <QGraphicsScene>

#include <vector>

namespace report {

class BandItem;
class DesignerEditor;
class ObjectItem;

// The current page of the template as graphics items, in scene units (template units from
// the paper's corner): the paper, the bands at their tops in print order, their objects.
// Built again from the model after every change.
class DesignerScene : public QGraphicsScene
{
    Q_OBJECT

public:
    DesignerScene(DesignerEditor &editor, const DesignerTexts &texts, const DesignLook &look,
                  QObject *parent = nullptr);

    void rebuild();
    // Marks the editor's selection on the items.
    void showSelection();

    QRectF paperRect() const { return m_paper; }
    QPointF marginOrigin() const { return m_origin; }
    const std::vector<BandItem *> &bands() const { return m_bands; }
    const std::vector<ObjectItem *> &objects() const { return m_objects; }
    BandItem *band(int index) const;
    ObjectItem *object(const QString &name) const;
    // The band whose strip holds the point; null outside every band.
    BandItem *bandAt(QPointF scenePos) const;
    BandItem *bandTitleAt(QPointF scenePos) const;
    // The top-most object under the point.
    ObjectItem *objectAt(QPointF scenePos) const;
    // The corner objects of band `index` (-1: the page) are measured from.
    QPointF originOf(int band) const;

    QString bandTitle(const ReportBand &band) const;
    // What a blank object (a picture or barcode without data yet) shows instead.
    QString placeholder(const ReportObject &object) const;

private:
    void addObjects(int band, const std::vector<ReportObject> &objects, QPointF origin, int &z);

    DesignerEditor &m_editor;
    const DesignerTexts &m_texts;
    const DesignLook &m_look;
    QRectF m_paper;
    QPointF m_origin;
    std::vector<BandItem *> m_bands;
    std::vector<ObjectItem *> m_objects;
};

} // namespace report
