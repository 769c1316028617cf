#include "DataTree.h"

#include "DesignerTexts.h"
#include "DesignerView.h"
#include "TemplateEdits.h"
#include "report/data/ReportDataSet.h"

#include <QFontMetrics>
#include <QMimeData>

#include <algorithm>

namespace report {

namespace {

constexpr int kExpressionRole = Qt::UserRole + 1;

} // namespace

DataTree::DataTree(const DesignerTexts &texts, QWidget *parent)
    : QTreeWidget(parent), m_texts(texts)
{
    setObjectName(QStringLiteral("dataTree"));
    setHeaderLabel(texts.data);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A note in place of the columns is read whole, not cut at the tree's edge.
    setWordWrap(true);
}

void DataTree::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    fitNote();
}

void DataTree::fitNote()
{
    if (!m_note)
        return;
    // Items are one line high unless told: the note gets the lines its width wraps it into.
    const int width = std::max(40, viewport()->width() - 2 * indentation() - 8);
    const QRect lines = QFontMetrics(m_note->font(0))
                            .boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap, m_note->text(0));
    m_note->setSizeHint(0, QSize(width, lines.height() + 4));
}

void DataTree::fill(const QStringList &columns, const std::vector<ReportVariable> &variables)
{
    clear();
    m_note = nullptr;
    const QString alias = ReportDataSet::reportAlias();
    auto *source = new QTreeWidgetItem(this, {alias});
    source->setFlags(Qt::ItemIsEnabled);
    for (const QString &column : columns) {
        auto *item = new QTreeWidgetItem(source, {column});
        item->setData(0, kExpressionRole, fieldExpression(alias, column));
    }
    if (columns.isEmpty()) {
        // Said where the columns would be: the data source has none to offer.
        auto *none = new QTreeWidgetItem(source, {m_texts.noData});
        none->setFlags(Qt::ItemIsEnabled);
        none->setToolTip(0, m_texts.noData);
        QFont italic = none->font(0);
        italic.setItalic(true);
        none->setFont(0, italic);
        none->setForeground(0, palette().brush(QPalette::PlaceholderText));
        m_note = none;
        fitNote();
    }
    auto *vars = new QTreeWidgetItem(this, {m_texts.variables});
    vars->setFlags(Qt::ItemIsEnabled);
    for (const ReportVariable &v : variables) {
        auto *item = new QTreeWidgetItem(vars, {v.name});
        item->setData(0, kExpressionRole, QStringLiteral("[%1]").arg(v.name));
    }
    expandAll();
}

QTreeWidgetItem *DataTree::itemFor(const QString &text) const
{
    const QList<QTreeWidgetItem *> found = findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    for (QTreeWidgetItem *item : found)
        if (!expressionOf(item).isEmpty())
            return item;
    return nullptr;
}

QString DataTree::expressionOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kExpressionRole).toString() : QString();
}

QStringList DataTree::mimeTypes() const
{
    return {DesignerView::expressionMimeType(), QStringLiteral("text/plain")};
}

QMimeData *DataTree::mimeDataFor(const QList<QTreeWidgetItem *> &items) const
{
    QStringList expressions;
    for (const QTreeWidgetItem *item : items)
        if (!expressionOf(item).isEmpty())
            expressions << expressionOf(item);
    if (expressions.isEmpty())
        return nullptr;
    auto *mime = new QMimeData;
    // One field at a time makes one memo; the first of several is taken.
    mime->setData(DesignerView::expressionMimeType(), expressions.front().toUtf8());
    mime->setText(expressions.join(u' '));
    return mime;
}

QMimeData *DataTree::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    return mimeDataFor(items);
}

} // namespace report
