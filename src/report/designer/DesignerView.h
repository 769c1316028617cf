#pragma once

#include <QGraphicsView>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

class QRubberBand;

namespace report {

class DesignerEditor;
class DesignerScene;
class ObjectItem;

// The page to scale with rulers in millimetres. With the select tool a click selects
// (Shift+click adds or takes away), a drag moves the selection or a handle resizes it,
// snapping to the grid and to other objects' edges; a drag from empty paper selects with a
// rubber band; a band's lower edge sets its height. Another tool puts its object where the
// page is clicked. Fields dragged from the data tree become memos where they drop.
class DesignerView : public QGraphicsView
{
    Q_OBJECT

public:
    // The MIME type the data tree gives its items: the expression, UTF-8.
    static QString expressionMimeType()
    {
        return QStringLiteral("application/x-vantrel-report-expression");
    }

    DesignerView(DesignerEditor &editor, DesignerScene &scene, QWidget *parent = nullptr);

    // The tool: an object's element to insert (and a memo's text), or empty for select.
    void setTool(const QString &className, const QString &text = {});
    const QString &toolClass() const { return m_toolClass; }

    double zoom() const { return m_zoom; }
    void setZoom(double factor);
    void zoomToPage();
    // The paper's width fills the view (the zoom the designer opens with).
    void zoomToWidth();

signals:
    // An object was put in with the tool; the window goes back to the select tool.
    void toolUsed();
    // A text object was double-clicked.
    void editTextRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    enum class Drag
    {
        None,
        Move,
        Resize,
        BandHeight,
        Rubber
    };
    struct Moving
    {
        ObjectItem *item;
        QPointF pos;
        QRectF box;
    };

    QPointF snapped(QPointF scenePos, QPointF origin) const;
    QPointF moveDelta(QPointF raw) const;
    QRectF resizedBox(QPointF scenePos) const;
    double snapTolerance() const;
    bool hasDragged(QPointF scenePos) const;
    void updateCursor(QPointF scenePos);
    void commitDrag(QPointF scenePos);

    DesignerEditor &m_editor;
    DesignerScene &m_scene;
    QString m_toolClass, m_toolText;
    double m_zoom = 1;

    Drag m_drag = Drag::None;
    QPointF m_pressScene;
    QPoint m_pressView;
    std::vector<Moving> m_moving;
    QRectF m_movingBounds; // scene, at the press
    int m_handle = -1;
    int m_band = -1;
    double m_bandTop = 0;
    bool m_addToSelection = false;
    QRubberBand *m_rubber = nullptr;
};

} // namespace report
