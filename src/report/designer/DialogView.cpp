#include "DialogView.h"

#include "DesignerDocument.h"
#include "DialogEdits.h"
#include "report/template/DialogPage.h"

#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QPen>

namespace report {

namespace {

// The item's key: the control's name and the place it was drawn at.
constexpr int kNameKey = 0;
constexpr int kPlaceKey = 1;

QString shownText(const DialogControl &c)
{
    if (!c.caption.isEmpty())
        return c.caption;
    if (!c.text.isEmpty())
        return c.text;
    return c.name;
}

void addControl(QGraphicsScene &scene, QGraphicsItem *parent, const DialogControl &c)
{
    auto *item = new QGraphicsRectItem(0, 0, c.width, c.height, parent);
    item->setPos(c.left, c.top);
    item->setPen(QPen(Qt::darkGray, 0));
    item->setBrush(Qt::white);
    item->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    item->setData(kNameKey, c.name);
    item->setData(kPlaceKey, item->pos());
    auto *label = new QGraphicsSimpleTextItem(shownText(c), item);
    label->setPos(3, 1);
    if (!parent)
        scene.addItem(item);
    for (const DialogControl &child : c.children)
        addControl(scene, item, child);
}

} // namespace

DialogView::DialogView(DesignerDocument &document, QWidget *parent)
    : QGraphicsView(parent), m_document(document)
{
    setObjectName(QStringLiteral("dialogView"));
    setScene(&m_scene);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundBrush(Qt::lightGray);
    connect(&m_document, &DesignerDocument::changed, this, &DialogView::rebuild);
}

void DialogView::setDialog(int dialog)
{
    m_dialog = dialog;
    rebuild();
}

void DialogView::rebuild()
{
    m_scene.clear();
    const std::vector<DialogPage> pages = dialogPagesOf(m_document.model());
    if (m_dialog < 0 || m_dialog >= int(pages.size()))
        return;
    const DialogPage &page = pages[size_t(m_dialog)];
    auto *form =
        m_scene.addRect(0, 0, page.width, page.height, QPen(Qt::black, 0), QColor(236, 236, 236));
    m_scene.addSimpleText(page.caption)->setPos(0, -18);
    form->setZValue(-1);
    for (const DialogControl &c : page.controls)
        addControl(m_scene, nullptr, c);
    m_scene.setSceneRect(m_scene.itemsBoundingRect().adjusted(-20, -20, 20, 20));
}

void DialogView::mouseReleaseEvent(QMouseEvent *event)
{
    QGraphicsView::mouseReleaseEvent(event);
    std::vector<std::pair<QString, QRectF>> moved;
    for (QGraphicsItem *item : m_scene.selectedItems()) {
        const auto *box = qgraphicsitem_cast<QGraphicsRectItem *>(item);
        if (!box || box->pos() == box->data(kPlaceKey).toPointF())
            continue;
        moved.push_back({box->data(kNameKey).toString(), QRectF(box->pos(), box->rect().size())});
    }
    if (moved.empty())
        return;
    const int dialog = m_dialog;
    m_document.change(QStringLiteral("move"), [&](ReportTemplate &t) {
        for (const auto &[name, place] : moved)
            setDialogGeometry(t, dialog, name, place);
    });
}

} // namespace report
