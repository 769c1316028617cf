#include "report/export/SheetGrid.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// A text turned other than a quarter turn cannot sit in a cell: it goes in as its picture.
bool isCellText(const PageObject &o)
{
    const int turn = ((o.rotation % 360) + 360) % 360;
    return o.role == ObjectRole::Text && (turn == 0 || turn == 90 || turn == 270);
}

bool makesEdges(const PageObject &o)
{
    return o.role == ObjectRole::Box || isCellText(o);
}

// Sorted, with every edge closer than the snap to the first of its cluster dropped.
std::vector<double> snapped(std::vector<double> edges)
{
    std::erase_if(edges, [](double e) { return !std::isfinite(e); });
    std::sort(edges.begin(), edges.end());
    std::vector<double> out;
    for (double e : edges)
        if (out.empty() || e - out.back() > SheetGrid::kSnapMm)
            out.push_back(e);
    if (out.size() == 1)
        out.push_back(out.front() + 1.0); // objects without height or width still get a row
    return out;
}

void addSpan(std::vector<double> &edges, double from, double size, double &low, double &high)
{
    edges.push_back(from);
    edges.push_back(from + size);
    low = std::min(low, from);
    high = std::max(high, from + size);
}

// The edge nearest to `v`.
int nearestEdge(const std::vector<double> &edges, double v)
{
    const auto it = std::lower_bound(edges.begin(), edges.end(), v);
    if (it == edges.end())
        return int(edges.size()) - 1;
    if (it != edges.begin() && v - *(it - 1) < *it - v)
        return int(it - edges.begin()) - 1;
    return int(it - edges.begin());
}

// The cell band `v` falls in, and how far into it.
int bandOf(const std::vector<double> &edges, double v, double &into)
{
    int i = int(std::upper_bound(edges.begin(), edges.end(), v) - edges.begin()) - 1;
    i = std::clamp(i, 0, int(edges.size()) - 2);
    into = std::max(0.0, v - edges[size_t(i)]);
    return i;
}

// The cells from `from` to `from + size` as [first, end) edge indexes, at least one wide.
std::pair<int, int> cellSpan(const std::vector<double> &edges, double from, double size)
{
    const int cells = int(edges.size()) - 1;
    int first = std::min(nearestEdge(edges, from), cells - 1);
    int end = std::max(nearestEdge(edges, from + size), first + 1);
    return {first, std::min(end, cells)};
}

// A drawing's lines stand half their width out of its box, a horizontal rule has no height
// at all: the picture takes in the whole line, and is never thinner than two screen pixels.
PageObject pictureBox(const PreparedReport &report, const PreparedPage &page, PageObject o)
{
    if (o.role != ObjectRole::Drawing)
        return o;
    double widest = 0;
    const auto first = size_t(std::max(o.firstItem, 0));
    const size_t end = std::min(page.items.size(), first + size_t(std::max(o.itemCount, 0)));
    for (size_t i = first; i < end; ++i) {
        const quint16 s = page.items[i].stroke;
        if (s < report.strokes.size())
            widest = std::max(widest, double(report.strokes[s].widthMm));
    }
    constexpr double kThinnest = 2 * 25.4 / 96;
    const double grow = widest / 2;
    const double padX = std::max(grow, (kThinnest - o.w) / 2);
    const double padY = std::max(grow, (kThinnest - o.h) / 2);
    o.x = float(o.x - padX), o.w = float(o.w + 2 * padX);
    o.y = float(o.y - padY), o.h = float(o.h + 2 * padY);
    return o;
}

} // namespace

size_t qHash(const CellLook &look, size_t seed)
{
    return qHashMulti(seed, look.font, look.color, int(look.hAlign), int(look.vAlign), look.wrap,
                      look.rotation, look.fill, look.borders[0], look.borders[1], look.borders[2],
                      look.borders[3], look.format);
}

SheetGrid::SheetGrid(const PreparedReport &report, int maxRows) : m_report(report)
{
    std::vector<double> edges;
    double low = INFINITY, high = -INFINITY;
    for (const PreparedPage &page : report.pages)
        for (const PageObject &o : page.objects) {
            double lo = INFINITY, hi = -INFINITY;
            addSpan(edges, o.x, o.w, lo, hi);
            if (!makesEdges(o)) {
                edges.resize(edges.size() - 2);
                m_hasPictures = true;
            }
            low = std::min(low, lo);
            high = std::max(high, hi);
        }
    if (std::isfinite(low)) {
        edges.push_back(low);
        edges.push_back(high);
        m_columnEdges = snapped(std::move(edges));
    }
    for (size_t i = 1; i < m_columnEdges.size(); ++i)
        m_widths.push_back(m_columnEdges[i] - m_columnEdges[i - 1]);

    int used = 0;
    m_sheets = 1;
    for (const PreparedPage &page : report.pages) {
        PagePlace place;
        const std::vector<double> rows = rowEdges(page);
        place.rows = std::max(0, int(rows.size()) - 1);
        if (!rows.empty())
            place.top = rows.front(), place.bottom = rows.back();
        if (used > 0 && used + place.rows > maxRows) {
            ++m_sheets;
            used = 0;
        }
        place.sheet = m_sheets - 1;
        place.firstRow = used;
        used += place.rows;
        m_pages.push_back(place);
    }
}

std::vector<double> SheetGrid::rowEdges(const PreparedPage &page) const
{
    std::vector<double> edges;
    double low = INFINITY, high = -INFINITY;
    for (const PageObject &o : page.objects) {
        double lo = INFINITY, hi = -INFINITY;
        addSpan(edges, o.y, o.h, lo, hi);
        if (!makesEdges(o))
            edges.resize(edges.size() - 2);
        low = std::min(low, lo);
        high = std::max(high, hi);
    }
    if (!std::isfinite(low))
        return {};
    edges.push_back(low);
    edges.push_back(high);
    return snapped(std::move(edges));
}

QMarginsF SheetGrid::printMarginsMm() const
{
    if (m_report.pages.empty())
        return {};
    // Half a millimetre to spare for the rounding of widths and heights in the files.
    constexpr double kSpare = 0.5;
    const PreparedPage &first = m_report.pages.front();
    QMarginsF m = first.marginsMm;
    if (!m_columnEdges.empty()) {
        m.setLeft(std::min(m.left(), m_columnEdges.front()));
        m.setRight(std::min(m.right(), first.sizeMm.width() - m_columnEdges.back()));
    }
    for (size_t p = 0; p < m_pages.size(); ++p) {
        if (m_pages[p].rows == 0)
            continue;
        m.setTop(std::min(m.top(), m_pages[p].top));
        m.setBottom(std::min(m.bottom(), m_report.pages[p].sizeMm.height() - m_pages[p].bottom));
    }
    return QMarginsF(std::max(0.0, m.left() - kSpare), std::max(0.0, m.top() - kSpare),
                     std::max(0.0, m.right() - kSpare), std::max(0.0, m.bottom() - kSpare));
}

std::vector<double> SheetGrid::sheetRowHeightsMm(int sheet) const
{
    std::vector<double> out;
    for (size_t p = 0; p < m_pages.size(); ++p) {
        if (m_pages[p].sheet != sheet)
            continue;
        const std::vector<double> edges = rowEdges(m_report.pages[p]);
        for (size_t i = 1; i < edges.size(); ++i)
            out.push_back(edges[i] - edges[i - 1]);
    }
    return out;
}

SheetPage SheetGrid::page(int index) const
{
    const PreparedPage &pg = m_report.pages[size_t(index)];
    const PagePlace &place = m_pages[size_t(index)];
    SheetPage out;
    out.sheet = place.sheet;
    out.firstRow = place.firstRow;
    const std::vector<double> rows = rowEdges(pg);
    for (size_t i = 1; i < rows.size(); ++i)
        out.rowHeightsMm.push_back(rows[i] - rows[i - 1]);
    const int nRows = int(out.rowHeightsMm.size()), nCols = int(m_widths.size());
    if (nRows == 0 || nCols == 0)
        return out;

    struct Span
    {
        int r0 = 0, c0 = 0, r1 = 0, c1 = 0; // [r0, r1) x [c0, c1)
    };
    const auto spanOf = [&](const PageObject &o) {
        const auto [r0, r1] = cellSpan(rows, o.y, o.h);
        const auto [c0, c1] = cellSpan(m_columnEdges, o.x, o.w);
        return Span{r0, c0, r1, c1};
    };
    const auto at = [nCols](int r, int c) { return size_t(r) * size_t(nCols) + size_t(c); };

    // Later objects are drawn over earlier ones, so they take the cells they cover.
    std::vector<qint32> owner(size_t(nRows) * size_t(nCols), -1), box(owner.size(), -1);
    std::vector<std::pair<qint32, Span>> texts;
    for (size_t i = 0; i < pg.objects.size(); ++i) {
        const PageObject &o = pg.objects[i];
        if (o.role == ObjectRole::Box || isCellText(o)) {
            const Span s = spanOf(o);
            const auto id = o.role == ObjectRole::Box ? qint32(i) : qint32(texts.size());
            std::vector<qint32> &layer = o.role == ObjectRole::Box ? box : owner;
            for (int r = s.r0; r < s.r1; ++r)
                for (int c = s.c0; c < s.c1; ++c)
                    layer[at(r, c)] = id;
            if (o.role == ObjectRole::Text)
                texts.emplace_back(qint32(i), s);
            continue;
        }
        SheetPicture p;
        p.object = qint32(i);
        // The widened line stays inside the grid: a sliver past its last column or row
        // would print on a page of its own.
        p.box = pictureBox(m_report, pg, o);
        const QRectF inside = QRectF(p.box.x, p.box.y, p.box.w, p.box.h)
                                  .intersected(QRectF(m_columnEdges.front(), rows.front(),
                                                      m_columnEdges.back() - m_columnEdges.front(),
                                                      rows.back() - rows.front()));
        if (inside.isEmpty())
            continue;
        p.box.x = float(inside.x()), p.box.y = float(inside.y());
        p.box.w = float(inside.width()), p.box.h = float(inside.height());
        p.row = out.firstRow + bandOf(rows, p.box.y, p.dyMm);
        p.col = bandOf(m_columnEdges, p.box.x, p.dxMm);
        out.pictures.push_back(p);
    }

    // A text partly covered by a later one keeps the rectangle it still holds from its
    // top-left cell; one whose top-left cell is taken gives way whole. So no two merges
    // ever overlap.
    std::vector<Span> kept(texts.size());
    for (size_t id = 0; id < texts.size(); ++id) {
        const Span s = texts[id].second;
        const auto mine = [&](int r, int c) { return owner[at(r, c)] == qint32(id); };
        Span k{s.r0, s.c0, s.r0, s.c0};
        if (mine(s.r0, s.c0)) {
            k.c1 = s.c0;
            while (k.c1 < s.c1 && mine(s.r0, k.c1))
                ++k.c1;
            k.r1 = s.r0 + 1;
            const auto wholeRow = [&](int r) {
                for (int c = k.c0; c < k.c1; ++c)
                    if (!mine(r, c))
                        return false;
                return true;
            };
            while (k.r1 < s.r1 && wholeRow(k.r1))
                ++k.r1;
        }
        for (int r = s.r0; r < s.r1; ++r)
            for (int c = s.c0; c < s.c1; ++c)
                if (mine(r, c) && (r >= k.r1 || c >= k.c1))
                    owner[at(r, c)] = -1;
        kept[id] = k;
    }

    const auto fillAt = [&](int r, int c) {
        const qint32 b = box[at(r, c)];
        return b >= 0 ? pg.objects[size_t(b)].fill : QRgb(0);
    };
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c) {
            const qint32 id = owner[at(r, c)];
            SheetCell cell;
            cell.row = cell.lastRow = out.firstRow + r;
            cell.col = cell.lastCol = c;
            if (id >= 0) {
                const Span &k = kept[size_t(id)];
                if (r != k.r0 || c != k.c0)
                    continue; // inside the merge
                const PageObject &o = pg.objects[size_t(texts[size_t(id)].first)];
                cell.object = texts[size_t(id)].first;
                cell.lastRow = out.firstRow + k.r1 - 1;
                cell.lastCol = k.c1 - 1;
                cell.value = sheetValue(m_report, pg, o);
                CellLook &l = cell.look;
                l.font = o.font;
                l.color = o.color;
                l.hAlign = o.hAlign;
                l.vAlign = o.vAlign;
                l.wrap = o.wordWrap || cell.value.text.contains(u'\n') ||
                         cell.value.text.contains(u'\r');
                l.rotation = qint16(((o.rotation % 360) + 360) % 360);
                l.fill = qAlpha(o.fill) ? o.fill : fillAt(r, c);
                for (int side = 0; side < 4; ++side)
                    if (o.frameSides & (1 << side))
                        l.borders[size_t(side)] = pg.sideStroke(o, side);
                if (cell.value.kind != CellValue::Text)
                    l.format = cell.value.format;
                out.cells.push_back(std::move(cell));
                continue;
            }
            const qint32 b = box[at(r, c)];
            if (b < 0)
                continue;
            const PageObject &o = pg.objects[size_t(b)];
            const Span s = spanOf(o);
            const bool edge[4] = {c == s.c0, c == s.c1 - 1, r == s.r0, r == s.r1 - 1};
            cell.look.fill = qAlpha(o.fill) ? o.fill : 0;
            for (int side = 0; side < 4; ++side)
                if ((o.frameSides & (1 << side)) && edge[side])
                    cell.look.borders[size_t(side)] = pg.sideStroke(o, side);
            if (cell.look == CellLook())
                continue;
            out.cells.push_back(std::move(cell));
        }
    return out;
}

} // namespace report
