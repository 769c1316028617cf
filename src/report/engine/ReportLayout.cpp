#include "ReportLayout.h"

#include "LayoutText.h"
#include "ObjectPrimitives.h"
#include "report/expr/ReportContext.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <memory>

namespace report {

namespace {

int dataLevel(BandKind kind)
{
    switch (kind) {
    case BandKind::MasterData:
        return 1;
    case BandKind::DetailData:
        return 2;
    case BandKind::SubdetailData:
        return 3;
    case BandKind::DataBand4:
        return 4;
    case BandKind::DataBand5:
        return 5;
    case BandKind::DataBand6:
        return 6;
    default:
        return 0;
    }
}

// A data band with the bands that belong to it.
struct DataNode
{
    const ReportBand *band = nullptr;
    int level = 1;
    const ReportBand *header = nullptr;
    const ReportBand *footer = nullptr;
    std::vector<const ReportBand *> groupHeaders; // outermost first
    std::vector<const ReportBand *> groupFooters; // one per group header, or null
    std::vector<Expression> conditions;
    Expression filter;
    bool hasData = false;
    std::vector<DataNode *> children;
};

// One running aggregate: where its rows come from and when it starts again.
struct Aggregate
{
    const AggregateCall *call = nullptr;
    const DataNode *source = nullptr;
    const ReportBand *holder = nullptr; // the band whose memo prints it
    AggregateAccumulator accumulator;
};

// The engine's context: the report's values plus the aggregates this pass keeps.
class LayoutContext : public ReportContext
{
public:
    using ReportContext::ReportContext;
    std::map<const AggregateCall *, Aggregate *> aggregates;

    std::optional<ReportValue> aggregate(const AggregateCall &call) override
    {
        const auto it = aggregates.find(&call);
        if (it == aggregates.end() || !it->second->source)
            return std::nullopt;
        return it->second->accumulator.result();
    }
};

class StopLayout
{
};

// One pass over the template: the state that moves with rows and pages.
class LayoutPass
{
public:
    LayoutPass(const ReportTemplate &t, const ReportDataSet &data, const FormatSettings &s,
               const QString &folder, const QDateTime &now, const LayoutLimits &limits,
               PreparedReport &out, LayoutObserver *observer, int totalPages, bool counting = false)
        : m_template(t), m_data(data), m_limits(limits), m_out(out), m_observer(observer),
          m_counting(counting), m_context(&data, t, s),
          m_primitives(out, m_context, t.fileName, folder)
    {
        if (now.isValid())
            m_context.setNow(now);
        m_context.setTotalPages(totalPages);
        for (const ReportDataSetRef &d : t.dataSets)
            m_aliases.append(d.dataSetName);
    }

    bool run()
    {
        try {
            for (const ReportPage &page : m_template.pages)
                if (page.visible)
                    runPage(page);
        } catch (const StopLayout &) {
            return false;
        }
        return true;
    }

private:
    // ---- the band tree of one page
    void buildTree(const ReportPage &page)
    {
        m_nodes.clear();
        m_roots.clear();
        m_overlay = nullptr;
        m_title = m_summary = m_pageHeader = m_pageFooter = m_columnHeader = m_columnFooter =
            nullptr;
        std::vector<const ReportBand *> bands;
        for (const ReportBand &b : page.bands)
            bands.push_back(&b);
        std::stable_sort(bands.begin(), bands.end(),
                         [](const ReportBand *a, const ReportBand *b) { return a->top < b->top; });
        const ReportBand *pendingHeader = nullptr;
        std::vector<const ReportBand *> pendingGroups;
        std::vector<DataNode *> open; // by level, for parents
        for (const ReportBand *b : bands) {
            switch (b->kind) {
            case BandKind::ReportTitle:
                m_title = b;
                break;
            case BandKind::ReportSummary:
                m_summary = b;
                break;
            case BandKind::PageHeader:
                m_pageHeader = b;
                break;
            case BandKind::PageFooter:
                m_pageFooter = b;
                break;
            case BandKind::ColumnHeader:
                m_columnHeader = b;
                break;
            case BandKind::ColumnFooter:
                m_columnFooter = b;
                break;
            case BandKind::Overlay:
                m_overlay = b;
                break;
            case BandKind::Header:
                pendingHeader = b;
                break;
            case BandKind::GroupHeader:
                pendingGroups.push_back(b);
                break;
            case BandKind::GroupFooter: {
                // The innermost group still without a footer, of the latest data band.
                for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
                    DataNode &n = **it;
                    auto open = std::find(n.groupFooters.rbegin(), n.groupFooters.rend(), nullptr);
                    if (open != n.groupFooters.rend()) {
                        *open = b;
                        break;
                    }
                }
                break;
            }
            case BandKind::Footer:
                for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it)
                    if (!(*it)->footer) {
                        (*it)->footer = b;
                        break;
                    }
                break;
            case BandKind::MasterData:
            case BandKind::DetailData:
            case BandKind::SubdetailData:
            case BandKind::DataBand4:
            case BandKind::DataBand5:
            case BandKind::DataBand6: {
                auto node = std::make_unique<DataNode>();
                node->band = b;
                node->level = dataLevel(b->kind);
                node->header = pendingHeader;
                node->groupHeaders = pendingGroups;
                node->groupFooters.assign(pendingGroups.size(), nullptr);
                for (const ReportBand *g : pendingGroups)
                    node->conditions.push_back(Expression::parse(g->condition));
                if (!b->filter.trimmed().isEmpty())
                    node->filter = Expression::parse(b->filter);
                node->hasData =
                    !b->dataSetName.isEmpty() && aliasMeansReport(b->dataSetName, m_aliases);
                pendingHeader = nullptr;
                pendingGroups.clear();
                while (!open.empty() && open.back()->level >= node->level)
                    open.pop_back();
                if (open.empty())
                    m_roots.push_back(node.get());
                else
                    open.back()->children.push_back(node.get());
                open.push_back(node.get());
                m_nodes.push_back(std::move(node));
                break;
            }
            case BandKind::Child:
                break;
            default:
                m_out.addNote(
                    layoutText("%1 (%2) in %3 is not printed")
                        .arg(b->name, b->className, QFileInfo(m_template.fileName).fileName()));
                break;
            }
        }
    }

    const ReportBand *bandNamed(const QString &name) const
    {
        for (const ReportBand &b : m_page->bands)
            if (b.name.compare(name, Qt::CaseInsensitive) == 0)
                return &b;
        return nullptr;
    }

    const DataNode *nodeFor(const ReportBand *b) const
    {
        for (const auto &n : m_nodes) {
            if (n->band == b || n->header == b || n->footer == b)
                return n.get();
            for (const ReportBand *g : n->groupHeaders)
                if (g == b)
                    return n.get();
            for (const ReportBand *g : n->groupFooters)
                if (g == b)
                    return n.get();
        }
        return nullptr;
    }

    // Every aggregate of every memo, with the data band it counts.
    void collectAggregates()
    {
        m_aggregates.clear();
        m_context.aggregates.clear();
        for (const ReportBand &b : m_page->bands) {
            for (const ReportObject &o : b.objects) {
                if (o.kind != ObjectKind::Memo && o.kind != ObjectKind::SysMemo)
                    continue;
                for (const AggregateCall *call : m_primitives.memo(o).aggregates()) {
                    auto a = std::make_unique<Aggregate>();
                    a->call = call;
                    a->holder = &b;
                    a->accumulator = AggregateAccumulator(call->function());
                    if (!call->band().isEmpty()) {
                        const ReportBand *named = bandNamed(call->band());
                        a->source = named ? nodeFor(named) : nullptr;
                        if (a->source && a->source->band != named)
                            a->source = nullptr;
                    } else {
                        a->source = nodeFor(&b);
                        if (!a->source && !m_roots.empty())
                            a->source = m_roots.front();
                    }
                    m_context.aggregates[call] = a.get();
                    m_aggregates.push_back(std::move(a));
                }
            }
        }
    }

    void accumulate(const DataNode &node)
    {
        for (auto &a : m_aggregates) {
            if (a->source != &node)
                continue;
            if (!node.band->visible && !a->call->countsInvisible())
                continue;
            if (a->call->function() == AggregateFunction::Count) {
                a->accumulator.countRow();
                continue;
            }
            const EvalResult r = a->call->evaluateArgument(m_context);
            if (r.ok)
                a->accumulator.add(r.value);
            else
                m_out.addNote(
                    layoutText("%1 cannot be evaluated: %2").arg(a->call->text(), r.error));
        }
    }

    // Aggregates printed by `holder` start again once it has printed.
    void resetAfter(const ReportBand *holder)
    {
        for (auto &a : m_aggregates)
            if (a->holder == holder && !a->call->isRunning())
                a->accumulator.reset();
    }

    // ---- pages
    void runPage(const ReportPage &page)
    {
        m_page = &page;
        buildTree(page);
        collectAggregates();
        m_paper = QSizeF(page.paperWidth, page.paperHeight);
        m_primitives.setTallestText(std::max(m_paper.width(), m_paper.height()));
        m_left = page.leftMargin, m_right = page.rightMargin;
        m_top = page.topMargin, m_bottom = page.bottomMargin;
        // Margins that leave no paper are dropped rather than printing nowhere.
        if (m_left + m_right > m_paper.width() - 10 || m_left < 0 || m_right < 0)
            m_left = m_right = 0;
        if (m_top + m_bottom > m_paper.height() - 10 || m_top < 0 || m_bottom < 0)
            m_top = m_bottom = 0;
        const double printable = m_paper.width() - m_left - m_right;
        m_columns.clear();
        const int columns = std::max(1, page.columns);
        const double columnWidth = page.columnWidth > 0 ? page.columnWidth : printable / columns;
        for (int i = 0; i < columns; ++i)
            m_columns.push_back(i < int(page.columnPositions.size())
                                    ? page.columnPositions[size_t(i)]
                                    : i * columnWidth);
        m_firstPageOfReport = true;
        newPage();
        if (m_title && !page.titleBeforeHeader)
            placeBand(*m_title);
        for (DataNode *root : m_roots)
            printData(*root);
        if (m_summary)
            placeBand(*m_summary);
        finishPage(true);
    }

    void newPage()
    {
        if (m_current)
            finishPage(false);
        if (int(m_out.pages.size()) >= m_limits.maxPages) {
            m_out.addNote(layoutText("The report was stopped at %1 pages").arg(m_limits.maxPages));
            throw StopLayout();
        }
        m_out.pages.emplace_back();
        m_current = &m_out.pages.back();
        m_current->sizeMm = m_paper;
        m_current->marginsMm = QMarginsF(m_left, m_top, m_right, m_bottom);
        m_current->landscape = m_paper.width() > m_paper.height();
        ++m_pageNumber;
        m_context.setPage(m_pageNumber);
        m_column = 0;
        m_inPageStart = true;
        m_y = m_top;
        m_limit = m_paper.height() - m_bottom;
        if (m_pageFooter)
            m_limit -= std::min(bandHeight(*m_pageFooter), m_limit - m_y);
        for (const ReportObject &o : m_page->objects)
            if (!m_counting)
                m_primitives.addObject(*m_current, o,
                                       QRectF(m_left + unitsToMm(o.left), m_top + unitsToMm(o.top),
                                              unitsToMm(o.width), unitsToMm(o.height)),
                                       m_paper.height());
        const bool first = m_pageNumber == 1;
        if (first && m_title && m_page->titleBeforeHeader)
            placeBand(*m_title);
        if (m_pageHeader && (!first || m_pageHeader->printOnFirstPage))
            placeBand(*m_pageHeader);
        m_columnTop = m_y;
        if (m_columnHeader)
            placeBand(*m_columnHeader);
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

    void nextColumnOrPage()
    {
        if (m_column + 1 < int(m_columns.size())) {
            if (m_columnFooter)
                placeBand(*m_columnFooter, true);
            ++m_column;
            m_y = m_columnTop;
            m_inPageStart = true;
            if (m_columnHeader)
                placeBand(*m_columnHeader);
            m_inPageStart = false;
            m_pageHasData = false;
            return;
        }
        newPage();
    }

    void finishPage(bool last)
    {
        if (!m_current)
            return;
        if (m_columnFooter)
            placeBand(*m_columnFooter, true);
        if (m_pageFooter) {
            const bool first = m_pageNumber == 1;
            const bool skip = (first && !m_pageFooter->printOnFirstPage) ||
                              (last && !m_pageFooter->printOnLastPage && m_pageNumber > 1);
            if (!skip) {
                m_y = m_limit;
                m_limit = m_paper.height() - m_bottom;
                m_column = 0;
                placeBand(*m_pageFooter, true);
            }
            resetAfter(m_pageFooter);
        }
        if (m_overlay && m_overlay->visible) {
            // The overlay lies over the finished page, at its place from the top margin.
            const double y = m_y, limit = m_limit;
            m_y = m_top + unitsToMm(m_overlay->top);
            m_limit = m_paper.height();
            m_inPageStart = true;
            placeBand(*m_overlay, true);
            m_inPageStart = false;
            m_y = y;
            m_limit = limit;
        }
        PreparedPage *done = m_current;
        done->squeeze();
        m_current = nullptr;
        if (m_observer && !m_observer->pageFinished(m_out, int(done - m_out.pages.data())))
            throw StopLayout();
    }

    // ---- bands
    // The band's objects where they print, from the band's corner: in a stretched band
    // memos take the height their text needs, and what stands below a grown object (and
    // beside it) moves down with it. `height` receives the band's height.
    std::vector<QRectF> objectBoxes(const ReportBand &band, double *height)
    {
        const double own = unitsToMm(band.height);
        std::vector<QRectF> boxes;
        boxes.reserve(band.objects.size());
        for (const ReportObject &o : band.objects)
            boxes.push_back(objectBox(band, o, 0, 0, own, unitsToMm(o.height)));
        *height = own;
        if (!band.stretched)
            return boxes;
        const size_t n = boxes.size();
        std::vector<double> growth(n, 0), shift(n, 0);
        std::vector<size_t> order(n);
        for (size_t i = 0; i < n; ++i) {
            order[i] = i;
            const ReportObject &o = band.objects[i];
            if (o.visible && o.align != BandAlign::Client && o.align != BandAlign::Bottom)
                growth[i] = m_primitives.neededHeight(o, boxes[i].width()) - boxes[i].height();
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return boxes[a].top() < boxes[b].top(); });
        double bottom = own;
        for (size_t k = 0; k < n; ++k) {
            const size_t j = order[k];
            for (size_t m = 0; m < k; ++m) {
                const size_t i = order[m];
                const bool above = boxes[i].bottom() <= boxes[j].top() + 1e-6;
                const bool beside =
                    boxes[i].left() < boxes[j].right() && boxes[j].left() < boxes[i].right();
                if (above && beside && growth[i] + shift[i] > shift[j])
                    shift[j] = std::max(0.0, growth[i] + shift[i]);
            }
        }
        for (size_t j = 0; j < n; ++j) {
            boxes[j].translate(0, shift[j]);
            boxes[j].setHeight(boxes[j].height() + growth[j]);
            if (band.objects[j].visible && band.objects[j].align != BandAlign::Bottom &&
                band.objects[j].align != BandAlign::Client)
                bottom = std::max(bottom, boxes[j].bottom());
        }
        // Objects at the bottom and filling the band follow the band's new height.
        for (size_t j = 0; j < n; ++j) {
            if (band.objects[j].align == BandAlign::Bottom)
                boxes[j].moveBottom(bottom);
            else if (band.objects[j].align == BandAlign::Client)
                boxes[j].setHeight(bottom);
        }
        *height = bottom;
        return boxes;
    }

    double bandHeight(const ReportBand &band)
    {
        double h = 0;
        if (!band.stretched)
            return unitsToMm(band.height);
        objectBoxes(band, &h);
        return h;
    }

    // Where an object stands in its band, after its Align (docked to a side, as wide as the
    // band, filling it), `height` high unless it fills the band.
    static QRectF objectBox(const ReportBand &band, const ReportObject &o, double x, double y,
                            double bandHeight, double height)
    {
        double left = unitsToMm(o.left), top = unitsToMm(o.top), w = unitsToMm(o.width);
        double h = height;
        const double bandWidth = unitsToMm(band.width);
        switch (o.align) {
        case BandAlign::None:
            break;
        case BandAlign::Left:
            left = 0;
            break;
        case BandAlign::Right:
            left = bandWidth - w;
            break;
        case BandAlign::Center:
            left = (bandWidth - w) / 2;
            break;
        case BandAlign::Width:
            left = 0, w = bandWidth;
            break;
        case BandAlign::Top:
            top = 0;
            break;
        case BandAlign::Bottom:
            top = bandHeight - h;
            break;
        case BandAlign::Client:
            left = 0, top = 0, w = bandWidth, h = bandHeight;
            break;
        }
        return QRectF(x + left, y + top, w, h);
    }

    double columnLeft() const { return m_left + m_columns[size_t(m_column)]; }

    // Prints a band at the current position, going to a new column or page first when it
    // does not fit; `fixed` bands (footers at the bottom) never move.
    void placeBand(const ReportBand &band, bool fixed = false, double xOffset = 0,
                   bool advance = true, double *usedHeight = nullptr, int depth = 0)
    {
        if (++m_bandCount > m_limits.maxBands) {
            m_out.addNote(
                layoutText("The report was stopped after %1 bands").arg(m_limits.maxBands));
            throw StopLayout();
        }
        if (!band.visible) {
            if (band.printChildIfInvisible)
                placeChild(band, fixed, depth);
            return;
        }
        const bool fullWidth =
            band.kind == BandKind::ReportTitle || band.kind == BandKind::Overlay ||
            band.kind == BandKind::ReportSummary || band.kind == BandKind::PageHeader ||
            band.kind == BandKind::PageFooter;
        double h = 0;
        const std::vector<QRectF> boxes = objectBoxes(band, &h);
        // KeepChild: the band moves on with its child when both do not fit.
        double together = h;
        if (band.keepChild && !band.childName.isEmpty())
            if (const ReportBand *child = bandNamed(band.childName); child && child != &band)
                together += bandHeight(*child);
        if (!fixed && !m_inPageStart && m_y + together > m_limit + 1e-6 && m_pageHasData)
            nextColumnOrPage();
        if (!fixed && band.startNewPage && m_pageHasData && !m_inPageStart &&
            band.kind != BandKind::MasterData)
            newPage();
        // A row counts on the page it prints on: its aggregates take it only now.
        if (m_pendingRow && m_pendingRow->band == &band) {
            accumulate(*m_pendingRow);
            m_pendingRow = nullptr;
        }
        // What cannot fit on an empty page is cut at its end.
        const double room = std::max(0.0, m_limit - m_y);
        if (h > room)
            h = room;
        const double x = (fullWidth ? m_left : columnLeft()) + xOffset;
        const double limit = m_y + h;
        // A counting pass needs the heights alone: nothing is drawn.
        if (!m_counting)
            m_primitives.addBandBox(*m_current, band.fill, band.frame,
                                    QRectF(x, m_y, unitsToMm(band.width), h));
        for (size_t i = 0; i < band.objects.size() && !m_counting; ++i) {
            const QRectF box = boxes[i].translated(x, m_y);
            if (box.top() >= limit - 1e-6 && band.objects[i].height > 0)
                continue;
            m_primitives.addObject(*m_current, band.objects[i], box, limit);
        }
        if (usedHeight)
            *usedHeight = h;
        if (advance)
            m_y += h;
        if (!m_inPageStart && band.kind != BandKind::PageFooter &&
            band.kind != BandKind::ColumnFooter)
            m_pageHasData = true;
        if (band.kind != BandKind::PageFooter)
            resetAfter(&band);
        placeChild(band, fixed, depth);
    }

    void placeChild(const ReportBand &band, bool fixed, int depth)
    {
        if (band.childName.isEmpty() || depth > 16)
            return;
        const ReportBand *child = bandNamed(band.childName);
        if (child && child != &band)
            placeBand(*child, fixed, 0, true, nullptr, depth + 1);
    }

    // ---- data
    bool passesFilter(const DataNode &node)
    {
        if (node.filter.isEmpty())
            return true;
        const EvalResult r = node.filter.evaluate(m_context);
        if (!r.ok)
            m_out.addNote(layoutText("The filter %1 of %2 cannot be evaluated: %3")
                              .arg(node.band->filter, node.band->name, r.error));
        return isTrue(r);
    }

    void closeGroups(const DataNode &node, size_t from)
    {
        for (size_t i = node.groupHeaders.size(); i-- > from;)
            if (node.groupFooters[i])
                placeBand(*node.groupFooters[i]);
    }

    // KeepTogether: what would fit on a page of its own but not in what is left of this
    // one starts a new page (or column). The heights are the bands' own, unstretched.
    void keepOnOnePage(double height)
    {
        const double pageRoom = m_limit - m_columnTop;
        if (m_pageHasData && m_y + height > m_limit + 1e-6 && height <= pageRoom)
            nextColumnOrPage();
    }

    double ownHeight(const ReportBand *band) const
    {
        return band && band->visible ? unitsToMm(band->height) : 0;
    }

    // A group from its header at row `from`: the rows while its condition keeps its value,
    // the headers and footers inside it.
    double groupHeight(const DataNode &node, size_t group, qint64 from, qint64 rows)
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

    // A master row and every row of its detail bands.
    double rowWithDetailsHeight(const DataNode &node) const
    {
        double h = ownHeight(node.band);
        for (const DataNode *child : node.children) {
            const qint64 rows =
                child->hasData ? m_data.rowCount() : std::max(0, child->band->rowCount);
            if (rows == 0)
                continue;
            h += ownHeight(child->header) + ownHeight(child->footer) +
                 rowWithDetailsHeight(*child) * double(rows);
        }
        return h;
    }

    void printData(DataNode &node)
    {
        const qint64 rows = node.hasData ? m_data.rowCount() : std::max(0, node.band->rowCount);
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
            if (node.level == 1 && m_observer && !m_observer->progress(r, rows))
                throw StopLayout();
            if (!passesFilter(node))
                continue;
            m_context.setLine(line + 1);
            // Groups: the first condition whose value changed closes the groups inside it.
            size_t changed = node.groupHeaders.size();
            std::vector<ReportValue> values(node.groupHeaders.size());
            for (size_t g = 0; g < node.groupHeaders.size(); ++g) {
                const EvalResult v = node.conditions[g].evaluate(m_context);
                values[g] = v.ok ? v.value : ReportValue();
                if (!v.ok)
                    m_out.addNote(layoutText("The condition %1 of %2 cannot be evaluated: %3")
                                      .arg(node.groupHeaders[g]->condition,
                                           node.groupHeaders[g]->name, v.error));
                if (changed == node.groupHeaders.size() && (!any || !(values[g] == groupValues[g])))
                    changed = g;
            }
            if (!any) {
                if (node.header)
                    placeBand(*node.header);
                m_openNodes.push_back(&node);
            }
            if (changed < node.groupHeaders.size()) {
                if (bandColumn > 0) {
                    m_y += rowHeight;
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
                for (size_t g = changed; g < node.groupHeaders.size(); ++g) {
                    const ReportBand &gh = *node.groupHeaders[g];
                    if (gh.startNewPage && m_pageHasData)
                        newPage();
                    else if (gh.keepTogether)
                        keepOnOnePage(groupHeight(node, g, r, rows));
                    placeBand(gh);
                }
                groupValues = values;
            }
            any = true;
            ++line;
            lastRow = r;
            if (node.band->startNewPage && line > 1 && m_pageHasData)
                newPage();
            else if (node.band->keepTogether && !node.children.empty())
                keepOnOnePage(rowWithDetailsHeight(node));
            m_pendingRow = &node;
            if (bandColumns > 1) {
                double used = 0;
                const double step = unitsToMm(node.band->columnWidth + node.band->columnGap);
                placeBand(*node.band, false, bandColumn * step, false, &used);
                rowHeight = std::max(rowHeight, used);
                if (++bandColumn == bandColumns) {
                    m_y += rowHeight;
                    bandColumn = 0;
                    rowHeight = 0;
                }
            } else {
                placeBand(*node.band);
            }
            if (m_pendingRow) { // a hidden band still counts where asked to
                accumulate(*m_pendingRow);
                m_pendingRow = nullptr;
            }
            for (DataNode *child : node.children) {
                const qint64 at = data.recNo();
                printData(*child);
                data.setRecNo(at);
            }
        }
        if (bandColumn > 0)
            m_y += rowHeight;
        if (any) {
            if (node.hasData)
                data.setRecNo(lastRow);
            closeGroups(node, 0);
            if (node.footer)
                placeBand(*node.footer);
            m_openNodes.erase(std::remove(m_openNodes.begin(), m_openNodes.end(), &node),
                              m_openNodes.end());
        }
        data.setRecNo(savedRow);
    }

    const ReportTemplate &m_template;
    const ReportDataSet &m_data;
    LayoutLimits m_limits;
    PreparedReport &m_out;
    LayoutObserver *m_observer;
    bool m_counting; // the first of two passes: pages counted, not drawn
    LayoutContext m_context;
    ObjectPrimitives m_primitives;
    QStringList m_aliases;

    const ReportPage *m_page = nullptr;
    std::vector<std::unique_ptr<DataNode>> m_nodes;
    std::vector<DataNode *> m_roots;
    std::vector<const DataNode *> m_openNodes;
    const DataNode *m_pendingRow = nullptr; // the row about to print, not yet counted
    std::vector<std::unique_ptr<Aggregate>> m_aggregates;
    const ReportBand *m_title = nullptr, *m_summary = nullptr, *m_pageHeader = nullptr,
                     *m_pageFooter = nullptr, *m_columnHeader = nullptr, *m_columnFooter = nullptr,
                     *m_overlay = nullptr;

    PreparedPage *m_current = nullptr;
    QSizeF m_paper;
    double m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
    std::vector<double> m_columns;
    int m_column = 0;
    double m_y = 0, m_limit = 0, m_columnTop = 0;
    int m_pageNumber = 0;
    bool m_inPageStart = false;
    bool m_pageHasData = false;
    bool m_firstPageOfReport = true;
    qint64 m_bandCount = 0;
};

bool memoUses(const ReportObject &o, SystemValue which)
{
    if (o.kind != ObjectKind::Memo && o.kind != ObjectKind::SysMemo)
        return false;
    return MemoText::compile(o.text, o.expressionDelimiters, o.allowExpressions)
        .usesSystemValue(which);
}

} // namespace

ReportLayout::ReportLayout(const ReportTemplate &report, const ReportDataSet &data,
                           const FormatSettings &settings)
    : m_report(report), m_data(data), m_settings(settings),
      m_folder(QFileInfo(report.fileName).absolutePath())
{
}

bool ReportLayout::needsTotalPages() const
{
    for (const ReportPage &p : m_report.pages) {
        for (const ReportObject &o : p.objects)
            if (memoUses(o, SystemValue::TotalPages))
                return true;
        for (const ReportBand &b : p.bands)
            for (const ReportObject &o : b.objects)
                if (memoUses(o, SystemValue::TotalPages))
                    return true;
    }
    return false;
}

bool ReportLayout::run(PreparedReport &out, LayoutObserver *observer) const
{
    out.clear();
    int totalPages = 0;
    if (needsTotalPages()) {
        // A first pass only counts the pages; its progress is the preview's too.
        PreparedReport counting;
        struct Counter : LayoutObserver
        {
            LayoutObserver *outer = nullptr;
            PreparedReport *pages = nullptr;
            bool pageFinished(const PreparedReport &, int index) override
            {
                // Only the number of pages matters here: their contents go at once.
                PreparedPage &page = pages->pages[size_t(index)];
                std::vector<PageItem>().swap(page.items);
                QString().swap(page.allText);
                return true;
            }
            bool progress(qint64 done, qint64 total) override
            {
                return !outer || outer->progress(done / 2, total);
            }
        } counter;
        counter.pages = &counting;
        counter.outer = observer;
        LayoutPass pass(m_report, m_data, m_settings, m_folder, m_now, m_limits, counting, &counter,
                        0, true);
        if (!pass.run() && observer)
            return false;
        totalPages = int(counting.pages.size());
    }
    if (m_report.hasScript())
        out.addNote(layoutText("The report's script was not run"));
    // Pages the engine does not print (dialog pages above all) are said once.
    for (const KeptElement &k : m_report.kept) {
        const QString tag =
            k.xml.mid(1).section(QRegularExpression(QStringLiteral("[\\s/>]")), 0, 0);
        if (tag.endsWith(QLatin1String("Page")) && tag != QLatin1String("TfrxDataPage"))
            out.addNote(layoutText("%1 in %2 is not shown")
                            .arg(tag, QFileInfo(m_report.fileName).fileName()));
    }
    // After a counting pass the second one is the second half of the progress.
    struct SecondHalf : LayoutObserver
    {
        LayoutObserver *outer = nullptr;
        bool pageFinished(const PreparedReport &report, int index) override
        {
            return outer->pageFinished(report, index);
        }
        bool progress(qint64 done, qint64 total) override
        {
            return outer->progress(total / 2 + done / 2, total);
        }
    } secondHalf;
    secondHalf.outer = observer;
    LayoutObserver *told = totalPages > 0 && observer ? &secondHalf : observer;
    LayoutPass pass(m_report, m_data, m_settings, m_folder, m_now, m_limits, out, told, totalPages);
    return pass.run();
}

} // namespace report
