#include "DesignerScene.h"

#include "BandItem.h"
#include "DesignerEditor.h"
#include "ObjectItem.h"
#include "PaperItem.h"
#include "report/template/ChartModel.h"

namespace report {

DesignerScene::DesignerScene(DesignerEditor &editor, const DesignerTexts &texts,
                             const DesignLook &look, QObject *parent)
    : QGraphicsScene(parent), m_editor(editor), m_texts(texts), m_look(look)
{
    setItemIndexMethod(NoIndex);
}

QString DesignerScene::bandTitle(const ReportBand &band) const
{
    const QString kind = m_texts.band(band.kind);
    QString title = QStringLiteral("%1: %2").arg(kind, band.name);
    if (band.isDataBand() && !band.dataSetName.isEmpty())
        title += QStringLiteral(" (%1)").arg(band.dataSetName);
    if (band.vertical)
        title += QStringLiteral(", %1").arg(m_texts.propVertical.toLower());
    if (band.kind == BandKind::GroupHeader && !band.condition.isEmpty())
        title += QStringLiteral(" [%1]").arg(band.condition);
    return title;
}

QString DesignerScene::placeholder(const ReportObject &o) const
{
    QString what;
    switch (o.kind) {
    case ObjectKind::Picture:
        what = m_texts.picture;
        break;
    case ObjectKind::BarCode:
        what = m_texts.barcode;
        break;
    case ObjectKind::BarCode2D:
        what = m_texts.qrCode;
        break;
    case ObjectKind::Memo:
    case ObjectKind::SysMemo:
        what = m_texts.memo;
        break;
    case ObjectKind::Line:
        what = m_texts.line;
        break;
    case ObjectKind::Shape:
        what = m_texts.shape;
        break;
    case ObjectKind::Table:
        what = m_texts.table;
        break;
    case ObjectKind::Gradient:
    case ObjectKind::Other:
        what = o.className;
        if (isChart(o.className)) {
            const ChartModel chart = readChart(o);
            what = chart.title.isEmpty() ? m_texts.chart
                                         : QStringLiteral("%1: %2").arg(m_texts.chart, chart.title);
        }
        break;
    }
    const QString source = !o.dataField.isEmpty()  ? o.dataField
                           : !o.fileLink.isEmpty() ? o.fileLink
                                                   : o.expression;
    return source.isEmpty() ? what : what + u'\n' + source;
}

void DesignerScene::rebuild()
{
    m_bands.clear();
    m_objects.clear();
    clear();
    const ReportPage &page = m_editor.page();
    const double k = kUnitsPerMm;
    m_paper = QRectF(0, 0, page.paperWidth * k, page.paperHeight * k);
    m_origin = QPointF(page.leftMargin * k, page.topMargin * k);
    const QRectF printable(m_origin, QPointF((page.paperWidth - page.rightMargin) * k,
                                             (page.paperHeight - page.bottomMargin) * k));
    addItem(new PaperItem(m_paper.size(), printable, DesignerEditor::gridStep()));

    QRectF extent = m_paper;
    int z = 0;
    for (int index : bandsInPrintOrder(page)) {
        const ReportBand &b = page.bands[size_t(index)];
        auto *item = new BandItem(index, b, bandTitle(b), m_look.band(b));
        item->setPos(m_origin + QPointF(b.left, b.top));
        item->setZValue(0);
        addItem(item);
        m_bands.push_back(item);
        extent |= item->bandRect();
        addObjects(index, b.objects, item->pos(), z);
    }
    addObjects(-1, page.objects, m_origin, z);
    setSceneRect(extent.adjusted(-40, -40, 40, 40));
    showSelection();
}

// Objects draw in their order, each band's over the ones before it, page objects on top.
void DesignerScene::addObjects(int band, const std::vector<ReportObject> &objects, QPointF origin,
                               int &z)
{
    for (size_t i = 0; i < objects.size(); ++i) {
        const ReportObject &o = objects[i];
        auto *item = new ObjectItem({band, int(i)}, o, m_look.object(o), placeholder(o));
        item->setPos(origin + QPointF(o.left, o.top));
        item->setZValue(1 + z++);
        addItem(item);
        m_objects.push_back(item);
    }
}

void DesignerScene::showSelection()
{
    const QStringList &selected = m_editor.selection();
    for (BandItem *b : m_bands)
        b->setSelectedLook(selected.contains(b->name()));
    for (ObjectItem *o : m_objects)
        o->setSelectedLook(selected.contains(o->name()));
}

BandItem *DesignerScene::band(int index) const
{
    for (BandItem *b : m_bands)
        if (b->index() == index)
            return b;
    return nullptr;
}

ObjectItem *DesignerScene::object(const QString &name) const
{
    for (ObjectItem *o : m_objects)
        if (o->name() == name)
            return o;
    return nullptr;
}

BandItem *DesignerScene::bandAt(QPointF scenePos) const
{
    for (auto it = m_bands.rbegin(); it != m_bands.rend(); ++it)
        if ((*it)->bandRect().contains(scenePos))
            return *it;
    return nullptr;
}

BandItem *DesignerScene::bandTitleAt(QPointF scenePos) const
{
    for (auto it = m_bands.rbegin(); it != m_bands.rend(); ++it)
        if ((*it)->titleRect().contains(scenePos))
            return *it;
    return nullptr;
}

ObjectItem *DesignerScene::objectAt(QPointF scenePos) const
{
    ObjectItem *top = nullptr;
    for (ObjectItem *o : m_objects) {
        // Lines are thin: they are caught a little either side.
        const QRectF box = o->sceneBox().normalized().adjusted(-2, -2, 2, 2);
        if (box.contains(scenePos) && (!top || o->zValue() > top->zValue()))
            top = o;
    }
    return top;
}

QPointF DesignerScene::originOf(int bandIndex) const
{
    if (BandItem *b = band(bandIndex))
        return b->pos();
    return m_origin;
}

} // namespace report
