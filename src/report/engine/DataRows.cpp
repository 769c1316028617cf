#include "DataRows.h"

#include "BandTree.h"
#include "LayoutTexts.h"
#include "PageFlow.h"
#include "report/data/ReportDataSet.h"
#include "report/expr/ReportContext.h"
#include "report/pages/LayoutObserver.h"
#include "report/pages/PreparedPages.h"

#include <algorithm>

namespace report {

DataRows::DataRows(const ReportDataSet &data, ReportContext &context, PageFlow &pages,
                   LayoutObserver *observer, PreparedReport &out, const LayoutTexts &texts)
    : m_data(data), m_context(context), m_pages(pages), m_observer(observer), m_out(out),
      m_texts(texts)
{
}

bool DataRows::passesFilter(const DataNode &node)
{
    if (node.filter.isEmpty())
        return true;
    const EvalResult r = node.filter.evaluate(m_context);
    if (!r.ok)
        m_out.addNote(m_texts.filterFailed.arg(node.band->filter, node.band->name, r.error));
    return isTrue(r);
}

void DataRows::closeGroups(const DataNode &node, size_t from)
{
    for (size_t i = node.groupHeaders.size(); i-- > from;)
        if (node.groupFooters[i])
            m_pages.placeBand(*node.groupFooters[i]);
}

double DataRows::ownHeight(const ReportBand *band)
{
    return band && band->visible ? unitsToMm(band->height) : 0;
}

double DataRows::groupHeight(const DataNode &node, size_t group, qint64 from, qint64 rows)
{
    ReportDataSet &data = const_cast<ReportDataSet &>(m_data);
    const qint64 at = data.recNo();
    const EvalResult first = node.conditions[group].evaluate(m_context);
    qint64 count = 0;
    for (qint64 r = from; r < rows && node.hasData; ++r) {
        data.setRecNo(r);
        const EvalResult v = node.conditions[group].evaluate(m_context);
        if (!(v.value == first.value))
            break;
        ++count;
    }
    data.setRecNo(at);
    double h = ownHeight(node.band) * double(std::max<qint64>(1, count));
    for (size_t g = group; g < node.groupHeaders.size(); ++g)
        h += ownHeight(node.groupHeaders[g]) + ownHeight(node.groupFooters[g]);
    return h;
}

double DataRows::rowWithDetailsHeight(const DataNode &node) const
{
    double h = ownHeight(node.band);
    for (const DataNode *child : node.children) {
        const qint64 rows = rowsOf(*child);
        if (rows == 0)
            continue;
        h += ownHeight(child->header) + ownHeight(child->footer) +
             rowWithDetailsHeight(*child) * double(rows);
    }
    return h;
}

size_t DataRows::changedGroup(const DataNode &node, const std::vector<ReportValue> &previous,
                              bool firstRow, std::vector<ReportValue> &values)
{
    size_t changed = node.groupHeaders.size();
    values.assign(node.groupHeaders.size(), ReportValue());
    for (size_t g = 0; g < node.groupHeaders.size(); ++g) {
        const EvalResult v = node.conditions[g].evaluate(m_context);
        values[g] = v.ok ? v.value : ReportValue();
        if (!v.ok)
            m_out.addNote(m_texts.conditionFailed.arg(node.groupHeaders[g]->condition,
                                                      node.groupHeaders[g]->name, v.error));
        if (changed == node.groupHeaders.size() && (firstRow || !(values[g] == previous[g])))
            changed = g;
    }
    return changed;
}

void DataRows::openGroups(const DataNode &node, size_t from, qint64 row, qint64 rows)
{
    for (size_t g = from; g < node.groupHeaders.size(); ++g) {
        const ReportBand &gh = *node.groupHeaders[g];
        if (gh.startNewPage && m_pages.pageHasData())
            m_pages.newPage();
        else if (gh.keepTogether)
            m_pages.keepOnOnePage(groupHeight(node, g, row, rows));
        m_pages.placeBand(gh);
    }
}

qint64 DataRows::rowsOf(const DataNode &node) const
{
    // A band of no data set prints RowCount times, once when it has none.
    if (node.unbound)
        return 0;
    return node.hasData ? m_data.rowCount() : std::max(1, node.band->rowCount);
}

void DataRows::print(const DataNode &node)
{
    const qint64 rows = rowsOf(node);
    if (rows == 0)
        return;
    const qint64 savedRow = m_data.recNo();
    ReportDataSet &data = const_cast<ReportDataSet &>(m_data);
    std::vector<ReportValue> groupValues(node.groupHeaders.size());
    bool any = false;
    qint64 line = 0;
    qint64 lastRow = 0; // the last row that printed, for the footers of its groups
    int bandColumn = 0;
    double rowHeight = 0;
    const int bandColumns = std::max(1, node.band->columns);
    for (qint64 r = 0; r < rows; ++r) {
        if (node.hasData)
            data.setRecNo(r);
        // The outermost rows measure the way; every row, a detail's too, hears of a cancel.
        if (m_depth == 0) {
            m_done = r;
            m_total = rows;
        }
        if (m_observer && !m_observer->progress(m_done, m_total))
            throw StopLayout();
        if (!passesFilter(node))
            continue;
        m_context.setLine(line + 1);
        std::vector<ReportValue> values;
        const size_t changed = changedGroup(node, groupValues, !any, values);
        if (!any) {
            if (node.header)
                m_pages.placeBand(*node.header);
            m_pages.openData(node);
        }
        if (changed < node.groupHeaders.size()) {
            if (bandColumn > 0) {
                m_pages.moveDown(rowHeight);
                bandColumn = 0;
                rowHeight = 0;
            }
            if (any) {
                // The footers of the groups that end show the rows before this one.
                data.setRecNo(lastRow);
                closeGroups(node, changed);
                if (node.hasData)
                    data.setRecNo(r);
            }
            openGroups(node, changed, r, rows);
            groupValues = values;
        }
        any = true;
        ++line;
        lastRow = r;
        if (node.band->startNewPage && line > 1 && m_pages.pageHasData())
            m_pages.newPage();
        else if (node.band->keepTogether && !node.children.empty())
            m_pages.keepOnOnePage(rowWithDetailsHeight(node));
        if (bandColumns > 1) {
            double used = 0;
            const double step = unitsToMm(node.band->columnWidth + node.band->columnGap);
            m_pages.placeRow(node, bandColumn * step, false, &used);
            rowHeight = std::max(rowHeight, used);
            if (++bandColumn == bandColumns) {
                m_pages.moveDown(rowHeight);
                bandColumn = 0;
                rowHeight = 0;
            }
        } else {
            m_pages.placeRow(node);
        }
        for (const DataNode *child : node.children) {
            const qint64 at = data.recNo();
            ++m_depth;
            print(*child);
            --m_depth;
            data.setRecNo(at);
        }
    }
    if (bandColumn > 0)
        m_pages.moveDown(rowHeight);
    if (any) {
        if (node.hasData)
            data.setRecNo(lastRow);
        closeGroups(node, 0);
        if (node.footer)
            m_pages.placeBand(*node.footer);
        m_pages.closeData(node);
    }
    data.setRecNo(savedRow);
}

} // namespace report
