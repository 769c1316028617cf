#include "BandSplit.h"

#include "ObjectPrimitives.h"

#include <algorithm>
#include <numeric>

namespace report {

namespace {

constexpr double kEps = 1e-6;

double sum(const std::vector<double> &v, int first, int count)
{
    return std::accumulate(v.begin() + first, v.begin() + first + count, 0.0);
}

// How many lines from `first` fit in `height` (the memo's gaps above and below included).
int fitting(const std::vector<double> &lines, int first, double height, double gapY)
{
    double h = 2 * gapY;
    int n = 0;
    for (size_t i = size_t(first); i < lines.size(); ++i) {
        h += lines[i];
        if (h > height + kEps)
            break;
        ++n;
    }
    return n;
}

} // namespace

BandSplit::BandSplit(const ReportBand &band, std::vector<QRectF> boxes, double height,
                     ObjectPrimitives &primitives)
    : m_band(band), m_boxes(std::move(boxes)), m_height(height), m_primitives(primitives),
      m_printed(m_boxes.size(), 0), m_nextLine(m_boxes.size(), -1), m_lines(m_boxes.size()),
      m_gaps(m_boxes.size(), 0)
{
}

bool BandSplit::splittable(size_t i) const
{
    const ReportObject &o = m_band.objects[i];
    return ((o.kind == ObjectKind::Memo || o.kind == ObjectKind::SysMemo) &&
            o.rotation % 360 == 0 && o.visible) ||
           (o.kind == ObjectKind::Table && o.visible && !o.tableRows.empty());
}

const std::vector<double> &BandSplit::lineHeights(size_t i)
{
    if (m_lines[i].empty())
        m_lines[i] = m_primitives.splitLineHeights(m_band.objects[i], m_boxes[i].width(),
                                                   m_band.stretched, &m_gaps[i]);
    return m_lines[i];
}

// Puts the lines of memo `i` that fit above `bottom` into the part; returns where its box
// ends, from the part's top.
double BandSplit::placeLines(Part &part, size_t i, double bottom, bool last)
{
    const QRectF &b = m_boxes[i];
    const std::vector<double> &lines = lineHeights(i);
    const bool begun = m_nextLine[i] >= 0;
    const int first = begun ? m_nextLine[i] : 0;
    const double top = begun ? m_offset : b.top();
    const int remaining = int(lines.size()) - first;
    const int count =
        last ? remaining : std::min(remaining, fitting(lines, first, bottom - top, m_gaps[i]));
    // A memo that goes on fills the part; one that ends here ends after its last line.
    double boxBottom = bottom;
    if (count == remaining) {
        boxBottom = std::max(last ? b.bottom() : std::min(b.bottom(), bottom),
                             top + sum(lines, first, count) + 2 * m_gaps[i]);
        if (boxBottom > b.bottom() + kEps) {
            m_shift += boxBottom - b.bottom();
            m_shiftFrom = std::min(m_shiftFrom, b.bottom());
        }
    }
    if (count > 0)
        part.pieces.push_back(
            {i, QRectF(b.left(), top - m_offset, b.width(), boxBottom - top), first, count});
    m_nextLine[i] = first + count;
    if (m_nextLine[i] >= int(lines.size()))
        m_printed[i] = 1;
    return boxBottom - m_offset;
}

BandSplit::Part BandSplit::next(double room, bool freshPage)
{
    Part part;
    const size_t n = m_boxes.size();
    // What the memos begun on earlier parts still need.
    double need = m_height - m_offset;
    for (size_t i = 0; i < n; ++i)
        if (!m_printed[i] && m_nextLine[i] >= 0) {
            const std::vector<double> &lines = lineHeights(i);
            const int first = m_nextLine[i];
            need = std::max(need, sum(lines, first, int(lines.size()) - first) + 2 * m_gaps[i]);
        }
    const bool last = need <= room + kEps;
    double bottom = last ? m_height + m_shift : m_offset + room;
    // Something that cannot split and does not fit starts the next part.
    if (!last)
        for (size_t i = 0; i < n; ++i)
            if (!m_printed[i] && !splittable(i) && m_boxes[i].top() > m_offset + kEps &&
                m_boxes[i].top() < bottom && m_boxes[i].bottom() > bottom + kEps)
                bottom = m_boxes[i].top();
    double height = bottom - m_offset;
    // Memos begun before go on at the top; the lines they carry over can need more than
    // the rest of their box, and what stands below them moves down as much.
    // What stands below a memo that goes on waits until it has ended.
    double waitFrom = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n; ++i)
        if (!m_printed[i] && m_nextLine[i] >= 0) {
            height = std::max(height, placeLines(part, i, bottom, last));
            if (!m_printed[i])
                waitFrom = std::min(waitFrom, m_boxes[i].bottom());
        }
    if (last)
        bottom = std::max(bottom, m_height + m_shift);
    for (size_t i = 0; i < n; ++i) {
        if (m_printed[i] || m_nextLine[i] >= 0 || m_boxes[i].top() >= waitFrom - kEps)
            continue;
        QRectF b = m_boxes[i];
        if (b.top() >= m_shiftFrom - kEps)
            b.translate(0, m_shift);
        if (!last && b.top() >= bottom - kEps)
            continue; // a later part's
        if (b.bottom() <= bottom + kEps || !splittable(i)) {
            part.pieces.push_back({i, b.translated(0, -m_offset)});
            m_printed[i] = 1;
            height = std::max(height, std::min(b.bottom(), bottom) - m_offset);
            continue;
        }
        m_boxes[i] = b;
        height = std::max(height, placeLines(part, i, bottom, last));
        if (!m_printed[i])
            waitFrom = std::min(waitFrom, b.bottom());
    }
    // A page with nothing on it that gives no room at all: the rest is cut here.
    if (freshPage && height <= kEps && !last) {
        m_done = true;
        return part;
    }
    part.height = height;
    m_offset = bottom;
    m_done = last || (std::all_of(m_printed.begin(), m_printed.end(), [](char p) { return p; }) &&
                      m_offset >= m_height - kEps);
    return part;
}

} // namespace report
