#include "PageFlow.h"

#include "BandGeometry.h"
#include "BandSplit.h"
#include "BandTree.h"
#include "LayoutAggregates.h"
#include "LayoutTexts.h"
#include "ObjectAlignment.h"
#include "ObjectPrimitives.h"
#include "VerticalBands.h"

#include "platform/EngineError.h"
#include "platform/RegularFile.h"

#include "report/script/ReportEvents.h"
#include <QFileInfo>

#include <algorithm>

namespace report {

PageFlow::PageFlow(PreparedReport &out, LayoutObserver *observer, const LayoutLimits &limits,
                   bool counting, LayoutContext &context, ObjectPrimitives &primitives,
                   LayoutAggregates &aggregates, const QString &fileName, const LayoutTexts &texts)
    : m_out(out), m_observer(observer), m_limits(limits), m_counting(counting), m_context(context),
      m_primitives(primitives), m_aggregates(aggregates), m_fileName(fileName), m_texts(texts)
{
}

void PageFlow::stop(const QString &why) const
{
    throw EngineError(QStringLiteral("%1: %2").arg(
        m_fileName.isEmpty() ? QStringLiteral("Report") : QFileInfo(m_fileName).fileName(), why));
}

void PageFlow::checkMemory()
{
    for (; m_picturesCounted < m_out.pictures.size(); ++m_picturesCounted)
        m_pictureBytes += m_out.pictures[m_picturesCounted].sizeInBytes();
    const qint64 bytes = m_finishedBytes + m_pictureBytes + (m_current ? m_current->byteSize() : 0);
    if (bytes > m_limits.maxBytes)
        stop(m_texts.memoryTooMuch.arg(ByteSizeText(m_limits.maxBytes)));
}

void PageFlow::begin(const ReportPage &page, const BandTree &tree)
{
    m_page = &page;
    m_tree = &tree;
    m_space.setUp(page);
    m_primitives.setTallestText(page.endlessHeight
                                    ? kEndlessPageMm
                                    : std::max(m_space.paper.width(), m_space.paper.height()));
    newPage();
}

void PageFlow::newPage()
{
    if (m_current)
        finishPage(false);
    if (int(m_out.pages.size()) >= m_limits.maxPages)
        stop(m_texts.pagesTooMany.arg(m_limits.maxPages));
    m_out.pages.emplace_back();
    m_current = &m_out.pages.back();
    m_current->sizeMm = m_space.paper;
    m_current->marginsMm = QMarginsF(m_space.left, m_space.top, m_space.right, m_space.bottom);
    m_current->landscape = m_space.paper.width() > m_space.paper.height();
    ++m_pageNumber;
    m_context.setPage(m_pageNumber);
    m_space.column = 0;
    m_inPageStart = true;
    m_space.y = m_space.top;
    m_space.limit = m_space.paper.height() - m_space.bottom;
    // A page of endless height grows with what prints on it, up to the longest paper.
    if (m_page->endlessHeight)
        m_space.limit = kEndlessPageMm - m_space.bottom;
    if (m_tree->pageFooter && !m_page->endlessHeight)
        m_space.limit -=
            std::min(bandHeight(*m_tree->pageFooter, m_primitives), m_space.limit - m_space.y);
    if (!m_page->objects.empty()) {
        const QSizeF printable((m_space.paper.width() - m_space.left - m_space.right) * kUnitsPerMm,
                               (m_space.paper.height() - m_space.top - m_space.bottom) *
                                   kUnitsPerMm);
        const std::vector<QRectF> boxes = alignedBoxes(m_page->objects, printable);
        for (size_t i = 0; i < boxes.size(); ++i) {
            const ReportObject &o = m_page->objects[i];
            if (m_events)
                m_events->beforeObject(o);
            const QRectF &b = boxes[i];
            if (!m_counting)
                m_primitives.addObject(*m_current, o,
                                       QRectF(m_space.left + unitsToMm(b.x()),
                                              m_space.top + unitsToMm(b.y()), unitsToMm(b.width()),
                                              unitsToMm(b.height())),
                                       m_space.paper.height());
            if (m_events)
                m_events->afterObject(o);
        }
    }
    const bool first = m_pageNumber == 1;
    if (first && m_tree->title && m_page->titleBeforeHeader)
        placeBand(*m_tree->title);
    if (m_tree->pageHeader && (!first || m_tree->pageHeader->printOnFirstPage))
        placeBand(*m_tree->pageHeader);
    m_space.columnTop = m_space.y;
    if (m_tree->columnHeader)
        placeBand(*m_tree->columnHeader);
    // Headers of the data being printed come again where they ask to.
    for (const DataNode *n : m_openNodes) {
        if (n->header && n->header->reprintOnNewPage)
            placeBand(*n->header);
        for (const ReportBand *g : n->groupHeaders)
            if (g->reprintOnNewPage)
                placeBand(*g);
    }
    m_inPageStart = false;
    m_pageHasData = false;
}

void PageFlow::nextColumnOrPage()
{
    if (m_space.column + 1 < int(m_space.columns.size())) {
        if (m_tree->columnFooter)
            placeBand(*m_tree->columnFooter, true);
        ++m_space.column;
        m_space.y = m_space.columnTop;
        m_inPageStart = true;
        if (m_tree->columnHeader)
            placeBand(*m_tree->columnHeader);
        m_inPageStart = false;
        m_pageHasData = false;
        return;
    }
    newPage();
}

void PageFlow::finishPage(bool last)
{
    if (!m_current)
        return;
    if (m_tree->columnFooter)
        placeBand(*m_tree->columnFooter, true);
    if (m_tree->pageFooter) {
        const bool first = m_pageNumber == 1;
        const bool skip = (first && !m_tree->pageFooter->printOnFirstPage) ||
                          (last && !m_tree->pageFooter->printOnLastPage && m_pageNumber > 1);
        if (!skip) {
            // On a page of endless height the footer follows the last band.
            if (m_page->endlessHeight) {
                m_space.limit = m_space.y + bandHeight(*m_tree->pageFooter, m_primitives);
            } else {
                m_space.y = m_space.limit;
                m_space.limit = m_space.paper.height() - m_space.bottom;
            }
            m_space.column = 0;
            placeBand(*m_tree->pageFooter, true);
        }
        m_aggregates.resetAfter(m_tree->pageFooter);
    }
    growEndlessPage();
    if (m_tree->overlay && m_tree->overlay->visible) {
        // The overlay lies over the finished page, at its place from the top margin.
        const double y = m_space.y, limit = m_space.limit;
        m_space.y = m_space.top + unitsToMm(m_tree->overlay->top);
        m_space.limit = m_space.paper.height();
        m_inPageStart = true;
        placeBand(*m_tree->overlay, true);
        m_inPageStart = false;
        m_space.y = y;
        m_space.limit = limit;
    }
    PreparedPage *done = m_current;
    done->squeeze();
    m_finishedBytes += done->byteSize();
    m_current = nullptr;
    checkMemory();
    if (m_observer && !m_observer->pageFinished(m_out, int(done - m_out.pages.data())))
        throw StopLayout();
}

// Endless pages end where their last band does (never above the paper's own size), and
// reach as far right as the objects printed on them.
void PageFlow::growEndlessPage()
{
    if (m_page->endlessHeight)
        m_current->sizeMm.setHeight(std::max(m_space.paper.height(), m_space.y + m_space.bottom));
    if (m_page->endlessWidth) {
        double right = 0;
        for (const PageObject &o : m_current->objects)
            right = std::max<double>(right, o.x + o.w);
        m_current->sizeMm.setWidth(std::max(m_space.paper.width(), right + m_space.right));
    }
}

void PageFlow::placeBand(const ReportBand &band, bool fixed, double xOffset, bool advance,
                         double *usedHeight, int depth)
{
    if (++m_bandCount > m_limits.maxBands)
        stop(m_texts.bandsTooMany.arg(m_limits.maxBands));
    if ((m_bandCount & 255) == 0)
        checkMemory();
    // A script's handlers may show, hide, move or change the band and its objects.
    if (m_events)
        m_events->beforeBand(band);
    if (!band.visible) {
        if (band.printChildIfInvisible)
            placeChild(band, fixed, depth);
        return;
    }
    const bool fullWidth = band.kind == BandKind::ReportTitle || band.kind == BandKind::Overlay ||
                           band.kind == BandKind::ReportSummary ||
                           band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter;
    double h = 0;
    const std::vector<QRectF> boxes = bandObjectBoxes(band, m_primitives, &h);
    // KeepChild: the band moves on with its child when both do not fit.
    double together = h;
    if (band.keepChild && !band.childName.isEmpty())
        if (const ReportBand *child = m_tree->bandNamed(band.childName); child && child != &band)
            together += bandHeight(*child, m_primitives);
    // A band that may split prints what fits here and the rest on the next pages.
    const bool split = band.allowSplit && !fixed && m_space.y + h > m_space.limit + 1e-6;
    if (!split && !fixed && !m_inPageStart && m_space.y + together > m_space.limit + 1e-6 &&
        m_pageHasData)
        nextColumnOrPage();
    if (!fixed && band.startNewPage && m_pageHasData && !m_inPageStart &&
        band.kind != BandKind::MasterData)
        newPage();
    // A row counts on the page it prints on: its aggregates take it only now.
    if (m_pendingRow && m_pendingRow->band == &band) {
        m_aggregates.accumulate(*m_pendingRow, m_context, m_out, m_texts);
        m_pendingRow = nullptr;
    }
    if (split) {
        placeSplit(band, boxes, h, fullWidth, xOffset);
        if (!m_inPageStart)
            m_pageHasData = true;
        m_aggregates.resetAfter(&band);
        placeChild(band, fixed, depth);
        return;
    }
    // What cannot fit on an empty page is cut at its end.
    const double room = std::max(0.0, m_space.limit - m_space.y);
    if (h > room)
        h = room;
    const double x = (fullWidth ? m_space.left : m_space.columnLeft()) + xOffset;
    const double limit = m_space.y + h;
    // A counting pass needs the heights alone: nothing is drawn.
    if (!m_counting)
        m_primitives.addBandBox(*m_current, band.fill, band.frame,
                                QRectF(x, m_space.y, unitsToMm(band.width), h));
    for (size_t i = 0; i < band.objects.size() && !m_counting; ++i) {
        const QRectF box = boxes[i].translated(x, m_space.y);
        if (box.top() >= limit - 1e-6 && band.objects[i].height > 0)
            continue;
        if (m_vertical && m_vertical->inColumn(band, band.objects[i]))
            continue;
        m_primitives.addObject(*m_current, band.objects[i], box, limit);
    }
    if (m_vertical && !m_counting)
        m_vertical->addCells(*m_current, band, QRectF(x, m_space.y, unitsToMm(band.width), h),
                             boxes, m_space.left, m_space.paper.width() - m_space.right,
                             m_primitives);
    if (usedHeight)
        *usedHeight = h;
    if (advance)
        m_space.y += h;
    if (!m_inPageStart && band.kind != BandKind::PageFooter && band.kind != BandKind::ColumnFooter)
        m_pageHasData = true;
    if (band.kind != BandKind::PageFooter)
        m_aggregates.resetAfter(&band);
    if (m_events)
        m_events->afterBand(band);
    placeChild(band, fixed, depth);
}

void PageFlow::placeSplit(const ReportBand &band, const std::vector<QRectF> &boxes, double h,
                          bool fullWidth, double xOffset)
{
    BandSplit split(band, boxes, h, m_primitives);
    bool fresh = !m_pageHasData;
    while (true) {
        const BandSplit::Part part = split.next(std::max(0.0, m_space.limit - m_space.y), fresh);
        const double x = (fullWidth ? m_space.left : m_space.columnLeft()) + xOffset;
        const double height = std::min(part.height, std::max(0.0, m_space.limit - m_space.y));
        if (!m_counting) {
            m_primitives.addBandBox(*m_current, band.fill, band.frame,
                                    QRectF(x, m_space.y, unitsToMm(band.width), height));
            for (const BandSplit::Piece &p : part.pieces) {
                const QRectF box = p.box.translated(x, m_space.y);
                if (p.firstLine < 0)
                    m_primitives.addObject(*m_current, band.objects[p.object], box,
                                           m_space.y + height);
                else
                    m_primitives.addSplitPart(*m_current, band.objects[p.object], box,
                                              band.stretched, p.firstLine, p.lineCount);
            }
        }
        m_space.y += height;
        if (split.done())
            break;
        m_pageHasData = true;
        nextColumnOrPage();
        fresh = true;
    }
}

void PageFlow::setPosition(double mm)
{
    m_space.y = std::clamp(m_space.top + mm, m_space.top, m_space.limit);
}

void PageFlow::breakPage()
{
    if (!m_inPageStart && m_current)
        newPage();
}

void PageFlow::placeChild(const ReportBand &band, bool fixed, int depth)
{
    if (band.childName.isEmpty() || depth > 16)
        return;
    const ReportBand *child = m_tree->bandNamed(band.childName);
    if (child && child != &band)
        placeBand(*child, fixed, 0, true, nullptr, depth + 1);
}

void PageFlow::keepOnOnePage(double height)
{
    const double pageRoom = m_space.limit - m_space.columnTop;
    if (m_pageHasData && m_space.y + height > m_space.limit + 1e-6 && height <= pageRoom)
        nextColumnOrPage();
}

void PageFlow::placeRow(const DataNode &node, double xOffset, bool advance, double *usedHeight)
{
    m_pendingRow = &node;
    placeBand(*node.band, false, xOffset, advance, usedHeight);
    if (m_pendingRow) { // a hidden band still counts where asked to
        m_aggregates.accumulate(*m_pendingRow, m_context, m_out, m_texts);
        m_pendingRow = nullptr;
    }
}

void PageFlow::closeData(const DataNode &node)
{
    m_openNodes.erase(std::remove(m_openNodes.begin(), m_openNodes.end(), &node),
                      m_openNodes.end());
}

} // namespace report
