/*
 * Turns mouse, keyboard, wheel and drop input over the page into calls to the editor, and paints
 * rulers on top of the view. A press chooses a drag mode and records the starting geometry, moves
 * only preview the result on the scene items, and the release works out the same geometry again
 * for the editor to store. Pointer work is done in scene coordinates, while the editor receives
 * positions relative to a band's origin. Item pointers kept for a drag are valid only from the
 * press until the editor is told to change the model.
 */
#include "DesignerView.h"

#include "BandItem.h"
#include "DesignerEditor.h"
#include "DesignerScene.h"
#include "ObjectItem.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace report {

namespace {

// Measured in viewport pixels, so the rulers keep their thickness at any zoom.
constexpr int kRulerPx = 20;
// Merge ids: steps of one arrow key after another become one.
constexpr int kKeyMove = 1;
// Differs from kKeyMove so that resize steps and move steps carry separate ids.
constexpr int kKeyResize = 2;

} // namespace

// The editor and the scene are held by reference and must outlive the view.
DesignerView::DesignerView(DesignerEditor &editor, DesignerScene &scene, QWidget *parent)
    : QGraphicsView(&scene, parent), m_editor(editor), m_scene(scene)
{
    setObjectName(QStringLiteral("designerView"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundBrush(QColor(160, 165, 172));
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The rulers are painted at fixed viewport positions, so scrolling or repainting only part of
    // the view would leave shifted pieces of them behind.
    setViewportUpdateMode(FullViewportUpdate);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // As a child of the viewport the band takes its geometry in viewport pixels, the same system
    // as m_pressView, and is deleted with its parent.
    m_rubber = new QRubberBand(QRubberBand::Rectangle, viewport());
    m_rubber->hide();
}

// An empty class name means plain selecting; otherwise the next left press inserts an object of
// that class with this text. The cursor is set at once because updateCursor() runs only when the
// mouse moves.
void DesignerView::setTool(const QString &className, const QString &text)
{
    m_toolClass = className;
    m_toolText = text;
    viewport()->setCursor(className.isEmpty() ? Qt::ArrowCursor : Qt::CrossCursor);
}

void DesignerView::setZoom(double factor)
{
    // setTransform() replaces the old scale instead of multiplying it, so the factor is absolute.
    // m_zoom has to match the transform, as handle hits, tolerances and rulers are computed from
    // it.
    m_zoom = std::clamp(factor, 0.25, 8.0);
    setTransform(QTransform::fromScale(m_zoom, m_zoom));
}

void DesignerView::zoomToPage()
{
    fitInView(m_scene.paperRect().adjusted(-10, -10, 10, 10), Qt::KeepAspectRatio);
    // fitInView() picks the scale itself, so it is read back here. It does not pass through the
    // limits in setZoom() and may lie outside 0.25 to 8.
    m_zoom = transform().m11();
}

void DesignerView::zoomToWidth()
{
    // Leaves a ruler's width free on both sides. A viewport 840 pixels wide gives 800 of room, so
    // paper 780 units wide, plus 20 of margin, is shown at zoom 1. With 100 pixels of room or less
    // the zoom stays as it is.
    const double room = viewport()->width() - 2 * kRulerPx;
    if (room > 100)
        setZoom(room / (m_scene.paperRect().width() + 20));
}

// Four screen pixels expressed in scene units, so the reach feels the same at any zoom: 2 units at
// zoom 2, 8 units at zoom 0.5.
double DesignerView::snapTolerance() const
{
    return 4.0 / std::max(m_zoom, 0.01);
}

// The grid starts at the given origin, not at the scene's zero, so the offset from that origin is
// a multiple of the step. With a step of 5, origin 12 and position 26, the offset 14 rounds to 15
// and the result is 27.
QPointF DesignerView::snapped(QPointF scenePos, QPointF origin) const
{
    const double g = DesignerEditor::gridStep();
    const QPointF d = scenePos - origin;
    return origin + QPointF(std::round(d.x() / g) * g, std::round(d.y() / g) * g);
}

// Turns the pointer's raw shift into the one shift that all moving objects get, which keeps their
// spacing. It works from the geometry recorded at the press, so the preview and the commit get the
// same answer for the same pointer position.
QPointF DesignerView::moveDelta(QPointF raw) const
{
    if (m_moving.empty())
        return raw;
    const Moving &lead = m_moving.front();
    const QPointF corner = lead.pos + lead.box.topLeft();
    // The grid result is the fallback for each axis; an edge found below replaces it.
    QPointF d = snapped(corner + raw, m_scene.originOf(lead.item->ref().band)) - corner;

    // Other objects' edges and the bands' edges pull the moving ones to them.
    std::vector<double> xs, ys;
    for (ObjectItem *o : m_scene.objects()) {
        // Moving objects are left out, as their previewed edges follow the pointer and would hold
        // the selection to itself.
        if (std::any_of(m_moving.begin(), m_moving.end(),
                        [&](const Moving &m) { return m.item == o; }))
            continue;
        const QRectF r = o->sceneBox().normalized();
        xs.insert(xs.end(), {r.left(), r.right()});
        ys.insert(ys.end(), {r.top(), r.bottom()});
    }
    for (BandItem *b : m_scene.bands()) {
        const QRectF r = b->bandRect();
        xs.insert(xs.end(), {r.left(), r.right()});
        ys.insert(ys.end(), {r.top(), r.bottom()});
    }
    // Edges are compared with the bounds at the raw shift, before grid rounding, so the grid
    // cannot carry the box into or out of reach.
    const QRectF moved = m_movingBounds.translated(raw);
    // The nearest edge within reach wins, on each axis apart.
    const auto pull = [&](const std::vector<double> &edges, double near, double far,
                          double rawShift, double *shift) {
        // Shrinks with each closer edge, and on a tie the first one found stays. With a raw shift
        // of 20, a moved left side at 98.5 and an edge at 100, the shift becomes 21.5, on the grid
        // or not.
        double best = snapTolerance();
        for (double e : edges)
            for (double edge : {near, far})
                if (std::abs(e - edge) < best) {
                    best = std::abs(e - edge);
                    *shift = rawShift + e - edge;
                }
    };
    double dx = d.x(), dy = d.y();
    pull(xs, moved.left(), moved.right(), raw.x(), &dx);
    pull(ys, moved.top(), moved.bottom(), raw.y(), &dy);
    d = QPointF(dx, dy);
    return d;
}

// Returns the new box in scene coordinates. It starts from the box recorded at the press, not from
// the previewed one, so repeated mouse moves do not add up.
QRectF DesignerView::resizedBox(QPointF scenePos) const
{
    const Moving &m = m_moving.front();
    QRectF r = QRectF(m.pos + m.box.topLeft(), m.box.size()).normalized();
    const QPointF p = snapped(scenePos, m_scene.originOf(m.item->ref().band));
    // Handles are numbered clockwise from the top left corner, with 7, the left side, as the
    // default case. The cursor table in updateCursor() relies on the same order.
    switch (m_handle) {
    case 0:
        r.setTopLeft(p);
        break;
    case 1:
        r.setTop(p.y());
        break;
    case 2:
        r.setTopRight(p);
        break;
    case 3:
        r.setRight(p.x());
        break;
    case 4:
        r.setBottomRight(p);
        break;
    case 5:
        r.setBottom(p.y());
        break;
    case 6:
        r.setBottomLeft(p);
        break;
    default:
        r.setLeft(p.x());
        break;
    }
    // Dragging a side past the opposite one gives a negative size; this turns the box over
    // instead.
    r = r.normalized();
    // The test uses the box from the press. A flat line from (10, 50) whose handle 4 is dragged to
    // (130, 57) becomes 120 long and stays at height 50.
    if (m.item->isLine()) {
        // A straight line stays straight along its longer side.
        if (m.box.height() == 0)
            r.setHeight(0);
        else if (m.box.width() == 0)
            r.setWidth(0);
    }
    return r;
}

// The order of the tests decides what wins where targets overlap: an active tool, a resize handle,
// a band's bottom edge, an object, a band title, and last the rubber band.
void DesignerView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    setFocus();
    const QPointF p = mapToScene(event->position().toPoint());
    // The scene point gives the shift of a move; the viewport point gives the drag threshold in
    // pixels.
    m_pressScene = p;
    m_pressView = event->position().toPoint();
    if (!m_toolClass.isEmpty()) {
        BandItem *b = m_scene.bandAt(p);
        // Index -1 stands for a place on the paper outside the bands. A press off the paper
        // inserts nothing and leaves the tool active.
        const int band = b ? b->index() : -1;
        if (!b && !m_scene.paperRect().contains(p))
            return;
        const QPointF origin = m_scene.originOf(band);
        m_editor.insertObject(m_toolClass, band, snapped(p, origin) - origin, m_toolText);
        emit toolUsed();
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    QStringList selection = m_editor.selection();
    // Handles count only for a single selected object, and not with Shift, which is kept for
    // changing the selection.
    if (!shift && selection.size() == 1)
        if (ObjectItem *o = m_scene.object(selection.front())) {
            const int h = o->handleAt(p, m_zoom);
            if (h >= 0) {
                m_drag = Drag::Resize;
                m_handle = h;
                m_moving = {{o, o->pos(), o->box()}};
                return;
            }
        }
    for (BandItem *b : m_scene.bands()) {
        const QRectF r = b->bandRect();
        // An object lying over the edge takes the press, so it can still be picked there. The band
        // is remembered by index and looked up again during the drag.
        if (std::abs(p.y() - r.bottom()) <= snapTolerance() && p.x() >= r.left() &&
            p.x() <= r.right() && !m_scene.objectAt(p)) {
            m_drag = Drag::BandHeight;
            m_band = b->index();
            m_bandTop = r.top();
            return;
        }
    }
    if (ObjectItem *o = m_scene.objectAt(p)) {
        // A Shift press toggles the object and starts no drag.
        if (shift) {
            if (selection.contains(o->name()))
                selection.removeAll(o->name());
            else
                selection << o->name();
            m_editor.setSelection(selection);
            return;
        }
        // Pressing an object that is already selected keeps the whole selection, so a group can be
        // dragged by any of its members.
        if (!selection.contains(o->name()))
            m_editor.setSelection({o->name()});
        m_moving.clear();
        m_movingBounds = QRectF();
        // The selection is read again because the call above may have changed it. Names that are
        // not objects, such as bands, are skipped.
        for (const QString &name : m_editor.selection())
            if (ObjectItem *item = m_scene.object(name)) {
                m_moving.push_back({item, item->pos(), item->box()});
                m_movingBounds |= item->sceneBox().normalized();
            }
        // The object under the mouse leads the snapping.
        const auto lead = std::find_if(m_moving.begin(), m_moving.end(),
                                       [&](const Moving &m) { return m.item == o; });
        // moveDelta() takes the first entry as the lead; the order of the others does not matter.
        if (lead != m_moving.end())
            std::iter_swap(m_moving.begin(), lead);
        m_drag = Drag::Move;
        return;
    }
    if (BandItem *b = m_scene.bandTitleAt(p)) {
        if (shift)
            selection << b->name();
        else
            selection = {b->name()};
        m_editor.setSelection(selection);
        return;
    }
    m_drag = Drag::Rubber;
    // Shift is remembered from the press, so letting go of it during the drag changes nothing.
    m_addToSelection = shift;
    m_rubber->setGeometry(QRect(m_pressView, QSize()));
    m_rubber->show();
}

void DesignerView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = mapToScene(event->position().toPoint());
    switch (m_drag) {
    case Drag::Move: {
        if (!hasDragged(p))
            break;
        const QPointF d = moveDelta(p - m_pressScene);
        // Positions are set from the start plus the full shift, not step by step, so rounding does
        // not build up.
        for (const Moving &m : m_moving)
            m.item->setPos(m.pos + d);
        break;
    }
    case Drag::Resize: {
        if (!hasDragged(p))
            break;
        const Moving &m = m_moving.front();
        // The box is stored in the item's own coordinates, hence the subtraction of its position.
        m.item->setBox(resizedBox(p).translated(-m.pos));
        break;
    }
    case Drag::BandHeight:
        // Snapping from the band's top makes the height itself a multiple of the grid step.
        if (BandItem *b = m_scene.band(m_band))
            b->setHeight(snapped(p, QPointF(0, m_bandTop)).y() - m_bandTop);
        break;
    case Drag::Rubber:
        m_rubber->setGeometry(QRect(m_pressView, event->position().toPoint()).normalized());
        break;
    case Drag::None:
        updateCursor(p);
        QGraphicsView::mouseMoveEvent(event);
        break;
    }
}

void DesignerView::updateCursor(QPointF p)
{
    // The shape tells what a press here would do: resize, set a band's height, or move.
    Qt::CursorShape shape = m_toolClass.isEmpty() ? Qt::ArrowCursor : Qt::CrossCursor;
    if (m_toolClass.isEmpty()) {
        const QStringList &selection = m_editor.selection();
        const int handle = selection.size() == 1 && m_scene.object(selection.front())
                               ? m_scene.object(selection.front())->handleAt(p, m_zoom)
                               : -1;
        static const Qt::CursorShape handles[] = {
            Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
            Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        if (handle >= 0)
            shape = handles[handle];
        else if (m_scene.objectAt(p))
            shape = Qt::SizeAllCursor;
        else
            for (BandItem *b : m_scene.bands())
                if (std::abs(p.y() - b->bandRect().bottom()) <= snapTolerance() &&
                    p.x() >= b->bandRect().left() && p.x() <= b->bandRect().right())
                    shape = Qt::SplitVCursor;
    }
    // Mouse moves come often, so the cursor is set only when its shape changes.
    if (viewport()->cursor().shape() != shape)
        viewport()->setCursor(shape);
}

void DesignerView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::None) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    commitDrag(mapToScene(event->position().toPoint()));
}

// Measured in viewport pixels, so zoom does not alter the threshold. With a start distance of 10,
// a move of 6 across and 4 down already counts as a drag.
bool DesignerView::hasDragged(QPointF scenePos) const
{
    // A click is no move: an object off the grid stays where it is until it is dragged.
    return (mapFromScene(scenePos) - m_pressView).manhattanLength() >=
           QApplication::startDragDistance();
}

void DesignerView::commitDrag(QPointF p)
{
    const Drag drag = m_drag;
    // Cleared first, so that events arriving while the editor works do not continue this drag.
    m_drag = Drag::None;
    if ((drag == Drag::Move || drag == Drag::Resize) && !hasDragged(p)) {
        // The pointer may have gone past the threshold and come back, leaving a preview behind, so
        // the starting geometry is restored.
        for (const Moving &m : m_moving) {
            m.item->setPos(m.pos);
            m.item->setBox(m.box);
        }
        m_moving.clear();
        return;
    }
    std::vector<DesignerEditor::Placement> placements;
    switch (drag) {
    case Drag::Move: {
        const QPointF d = moveDelta(p - m_pressScene);
        if (std::abs(d.x()) < 1e-9 && std::abs(d.y()) < 1e-9)
            break;
        for (const Moving &m : m_moving) {
            const ObjectRef ref = m.item->ref();
            const QPointF corner = m.pos + m.box.topLeft() + d;
            // An object of a band goes to the band its corner is dropped in.
            int band = ref.band;
            // Objects on the page itself stay there, and a drop outside the bands keeps the old
            // band. The lookup uses the normalized box, as a line's size may be negative, while
            // the stored rectangle keeps its signs.
            if (band >= 0)
                if (BandItem *b = m_scene.bandAt(m.pos + m.box.normalized().topLeft() + d))
                    band = b->index();
            // The corner is made relative to the receiving band, so the object stays where it was
            // dropped. A corner at 230 in a band starting at 200 is stored as 30.
            placements.push_back(
                {ref, band, QRectF(corner - m_scene.originOf(band), m.box.size())});
        }
        break;
    }
    case Drag::Resize: {
        const Moving &m = m_moving.front();
        const QRectF r = resizedBox(p);
        const ObjectRef ref = m.item->ref();
        QRectF units(r.topLeft() - m_scene.originOf(ref.band), r.size());
        // A box that ends as it began is not sent to the editor.
        if (units != QRectF(m.pos + m.box.topLeft() - m_scene.originOf(ref.band), m.box.size()))
            placements.push_back({ref, ref.band, units});
        break;
    }
    case Drag::BandHeight: {
        // Dragging above the band's top gives height 0. With the top at 100, a step of 5 and the
        // pointer at 147, the height is 45.
        const double h = std::max(0.0, snapped(p, QPointF(0, m_bandTop)).y() - m_bandTop);
        m_moving.clear();
        m_editor.resizeBand(m_band, h);
        return;
    }
    case Drag::Rubber: {
        m_rubber->hide();
        const QRect area = m_rubber->geometry();
        QStringList selection = m_addToSelection ? m_editor.selection() : QStringList();
        // Under 3 pixels both ways counts as a click and selects the band below it; outside the
        // bands, without Shift, it clears the selection. A long thin drag still selects by area.
        if (area.width() < 3 && area.height() < 3) {
            if (BandItem *b = m_scene.bandAt(m_pressScene))
                selection << b->name();
        } else {
            const QRectF r = mapToScene(area).boundingRect();
            // Qt reports no intersection for a rectangle without width or height, so the half unit
            // on each side lets straight lines be caught.
            for (ObjectItem *o : m_scene.objects())
                if (r.intersects(o->sceneBox().normalized().adjusted(-0.5, -0.5, 0.5, 0.5)))
                    selection << o->name();
        }
        m_editor.setSelection(selection);
        break;
    }
    case Drag::None:
        break;
    }
    m_moving.clear();
    // The items go when the model changes; nothing here refers to them any more.
    m_editor.place(placements);
}

void DesignerView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPointF p = mapToScene(event->position().toPoint());
    if (ObjectItem *o = m_scene.objectAt(p)) {
        // Selected before the signal, so that whoever handles it finds this object as the
        // selection.
        m_editor.setSelection({o->name()});
        emit editTextRequested();
        return;
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}

void DesignerView::keyPressEvent(QKeyEvent *event)
{
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    case Qt::Key_Delete:
        m_editor.removeSelection();
        return;
    default:
        QGraphicsView::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Shift resizes and Ctrl moves by one unit, while a plain arrow moves by a grid step. Shift
    // wins when both are held.
    if (mods & Qt::ShiftModifier)
        m_editor.resizeSelection(dx, dy, kKeyResize);
    else if (mods & Qt::ControlModifier)
        m_editor.moveSelection(dx, dy, kKeyMove);
    else
        m_editor.moveSelection(dx * DesignerEditor::gridStep(), dy * DesignerEditor::gridStep(),
                               kKeyMove);
}

void DesignerView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // The factors are reciprocals, so one notch in and one out return to the same zoom unless
        // a limit was hit.
        setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
        return;
    }
    QGraphicsView::wheelEvent(event);
}

void DesignerView::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the data format is judged here; whether the spot can take a drop is decided in
    // dragMoveEvent() as the pointer moves.
    if (event->mimeData()->hasFormat(expressionMimeType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignerView::dragMoveEvent(QDragMoveEvent *event)
{
    const QPointF p = mapToScene(event->position().toPoint());
    if (event->mimeData()->hasFormat(expressionMimeType()) && m_scene.bandAt(p))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignerView::dropEvent(QDropEvent *event)
{
    const QPointF p = mapToScene(event->position().toPoint());
    BandItem *b = m_scene.bandAt(p);
    if (!b || !event->mimeData()->hasFormat(expressionMimeType())) {
        event->ignore();
        return;
    }
    const QString expression = QString::fromUtf8(event->mimeData()->data(expressionMimeType()));
    // The index and origin are taken from the band before dropField() can change the model.
    const int band = b->index();
    const QPointF origin = m_scene.originOf(band);
    event->acceptProposedAction();
    m_editor.dropField(expression, band, snapped(p, origin) - origin);
}

void DesignerView::drawForeground(QPainter *painter, const QRectF &)
{
    // Rulers in millimetres (labelled in centimetres) from the margins' corner, over the
    // top and left edges of the view.
    painter->save();
    // From here on drawing is in viewport pixels, so ticks and labels do not scale; restore()
    // gives the painter its scene transform back.
    painter->resetTransform();
    const int w = viewport()->width(), h = viewport()->height();
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(9);
    painter->setFont(f);
    const QPointF origin = m_scene.marginOrigin();
    const double pxPerMm = kUnitsPerMm * m_zoom;
    const QPoint o = mapFromScene(origin);
    int every = 1;
    // Widens the spacing until ticks are at least 4 pixels apart: at 0.9 pixels per millimetre it
    // becomes 5, at 0.7 it becomes 25. The zoom must be above zero for the loop to end.
    while (every * pxPerMm < 4)
        every *= 5;
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(238, 238, 232));
    painter->drawRect(QRect(0, 0, w, kRulerPx));
    painter->drawRect(QRect(0, 0, kRulerPx, h));
    painter->setPen(QColor(70, 70, 70));
    const auto ticks = [&](bool horizontal) {
        const int length = horizontal ? w : h;
        const int zero = horizontal ? o.x() : o.y();
        // Starts at a multiple of the spacing at or before the view's edge, so ticks stay tied to
        // the margin corner while scrolling. With zero at pixel 130 and 4 pixels per millimetre,
        // the first is -33, at pixel -2.
        const int first = int(std::floor(-zero / pxPerMm / every)) * every;
        const int last = int(std::ceil((length - zero) / pxPerMm));
        for (int mm = first; mm <= last; mm += every) {
            const double at = zero + mm * pxPerMm;
            const int tick = mm % 10 == 0 ? 10 : mm % 5 == 0 ? 6 : 3;
            if (horizontal)
                painter->drawLine(QPointF(at, 0), QPointF(at, tick));
            else
                painter->drawLine(QPointF(0, at), QPointF(tick, at));
            // Once ticks are more than 5 millimetres apart, only every fifth centimetre is
            // labelled, so that the numbers do not run together. Left of or above the margin they
            // are negative.
            if (mm % 10 == 0 && (every <= 5 || mm % 50 == 0)) {
                const QString label = QString::number(mm / 10);
                if (horizontal)
                    painter->drawText(QPointF(at + 2, kRulerPx - 3), label);
                else
                    painter->drawText(QPointF(2, at - 2), label);
            }
        }
    };
    ticks(true);
    ticks(false);
    painter->restore();
}

} // namespace report
