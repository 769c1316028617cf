#include "VerticalBands.h"

#include "ObjectPrimitives.h"
#include "report/data/ReportDataSet.h"
#include "report/expr/ReportContext.h"
#include "report/pages/PreparedPages.h"

#include <algorithm>

namespace report {

namespace {

constexpr double kEpsilon = 1e-6;

bool spans(double from, double width, double at)
{
    return at >= from - kEpsilon && at < from + width - kEpsilon;
}

} // namespace

VerticalBands::VerticalBands(const ReportPage &page, const DataBinding &binding,
                             const ReportDataSet &data, ReportContext &context, PreparedReport &out,
                             const LayoutTexts &texts)
    : m_data(data), m_context(context), m_out(out), m_texts(texts), m_pageName(page.name)
{
    for (const ReportBand &b : page.bands)
        if (b.vertical && b.visible && b.width > 0)
            m_bands.push_back(&b);
    std::stable_sort(m_bands.begin(), m_bands.end(),
                     [](const ReportBand *a, const ReportBand *b) { return a->left < b->left; });
    if (m_bands.empty())
        return;
    // Columns are made only as far as the widest paper could show them.
    const double room = std::max(page.paperWidth, page.paperHeight);
    ReportDataSet &rows = const_cast<ReportDataSet &>(m_data);
    const qint64 savedRow = rows.recNo();
    double x = 0;
    for (const ReportBand *b : m_bands) {
        const double width = unitsToMm(b->width);
        if (!b->isDataBand()) {
            m_columns.push_back({b, -1, 0, x});
            x += width;
            continue;
        }
        const bool hasData = !b->dataSetName.isEmpty() && binding.isBound(b->dataSetName);
        const qint64 count = hasData ? rows.rowCount() : std::max(0, b->rowCount);
        const Expression filter =
            b->filter.trimmed().isEmpty() ? Expression() : Expression::parse(b->filter);
        qint64 line = 0;
        for (qint64 r = 0; r < count && x < room; ++r) {
            if (hasData)
                rows.setRecNo(r);
            if (!filter.isEmpty() && !isTrue(filter.evaluate(m_context)))
                continue;
            m_columns.push_back({b, hasData ? r : -1, ++line, x});
            x += width;
        }
    }
    rows.setRecNo(savedRow);
}

bool VerticalBands::inColumn(const ReportBand &row, const ReportObject &object) const
{
    const double at = row.left + object.left;
    return std::any_of(m_bands.begin(), m_bands.end(),
                       [&](const ReportBand *v) { return spans(v->left, v->width, at); });
}

void VerticalBands::select(const Column &column)
{
    if (column.row >= 0)
        const_cast<ReportDataSet &>(m_data).setRecNo(column.row);
    if (column.line > 0)
        m_context.setLine(column.line);
}

void VerticalBands::addCells(PreparedPage &page, const ReportBand &row, const QRectF &bandMm,
                             const std::vector<QRectF> &boxesMm, double printableLeftMm,
                             double printableRightMm, ObjectPrimitives &primitives)
{
    if (m_columns.empty())
        return;
    const qint64 savedRow = m_data.recNo();
    const qint64 savedLine = m_context.line();
    const double start = printableLeftMm + unitsToMm(m_bands.front()->left);
    const double limit = bandMm.bottom();
    for (const Column &c : m_columns) {
        const ReportBand &v = *c.band;
        const double x = start + c.xMm;
        const double width = unitsToMm(v.width);
        if (x + width > printableRightMm + 0.01) {
            if (!m_toldCut)
                m_out.addNote(m_texts.columnsCut.arg(v.name, m_pageName));
            m_toldCut = true;
            break;
        }
        select(c);
        primitives.addBandBox(page, v.fill, v.frame,
                              QRectF(x, bandMm.top(), width, bandMm.height()));
        for (size_t i = 0; i < row.objects.size() && i < boxesMm.size(); ++i) {
            const ReportObject &o = row.objects[i];
            const double at = row.left + o.left;
            if (!spans(v.left, v.width, at))
                continue;
            const QRectF box(x + unitsToMm(at - v.left), bandMm.top() + boxesMm[i].top(),
                             boxesMm[i].width(), boxesMm[i].height());
            if (box.top() < limit - kEpsilon || o.height <= 0)
                primitives.addObject(page, o, box, limit);
        }
        for (const ReportObject &o : v.objects) {
            const double at = v.top + o.top;
            if (!spans(row.top, row.height, at))
                continue;
            const QRectF box(x + unitsToMm(o.left), bandMm.top() + unitsToMm(at - row.top),
                             unitsToMm(o.width), unitsToMm(o.height));
            primitives.addObject(page, o, box, limit);
        }
    }
    const_cast<ReportDataSet &>(m_data).setRecNo(savedRow);
    m_context.setLine(savedLine);
}

} // namespace report
