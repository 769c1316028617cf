#include "TableGrid.h"

#include <algorithm>

namespace report {

TableGrid::TableGrid(const ReportObject &table)
{
    const int columns = int(table.tableColumns.size());
    const int rows = int(table.tableRows.size());
    m_columnLeft.reserve(size_t(columns) + 1);
    m_columnLeft.push_back(0);
    for (const ReportTableColumn &c : table.tableColumns)
        m_columnLeft.push_back(m_columnLeft.back() + unitsToMm(c.width));
    // The last row each column is covered to by a cell spanning rows from above.
    std::vector<int> coveredTo(size_t(columns), -1);
    size_t next = 0;
    for (int r = 0; r < rows; ++r) {
        const int count = table.tableRows[size_t(r)].cellCount;
        const size_t first = next;
        next += size_t(count);
        for (int c = 0; c < count;) {
            if (coveredTo[size_t(c)] >= r) {
                ++c;
                continue;
            }
            const ReportObject &cell = table.tableCells[first + size_t(c)];
            int colSpan = std::min(cell.colSpan, columns - c);
            // A span stops at a column that a cell from above still covers.
            for (int k = 1; k < colSpan; ++k)
                if (coveredTo[size_t(c + k)] >= r) {
                    colSpan = k;
                    break;
                }
            const int rowSpan = std::min(cell.rowSpan, rows - r);
            for (int k = 0; k < colSpan; ++k)
                coveredTo[size_t(c + k)] = r + rowSpan - 1;
            m_cells.push_back({&cell, r, c, rowSpan, colSpan});
            c += colSpan;
        }
    }
    m_savedRows.reserve(size_t(rows));
    for (const ReportTableRow &r : table.tableRows)
        m_savedRows.push_back(unitsToMm(r.height));
    m_autoSize.reserve(size_t(rows));
    for (const ReportTableRow &r : table.tableRows)
        m_autoSize.push_back(r.autoSize);
}

std::vector<double> TableGrid::savedRowHeights() const
{
    return m_savedRows;
}

double TableGrid::columnWidth(const Cell &c) const
{
    return m_columnLeft[size_t(c.column + c.colSpan)] - m_columnLeft[size_t(c.column)];
}

std::vector<double> TableGrid::rowHeights(
    const std::function<double(const ReportObject &, double widthMm)> &textHeight) const
{
    std::vector<double> heights = m_savedRows;
    const auto grows = [&](const Cell &c) {
        if (c.cell->stretchMode != StretchMode::DontStretch)
            return true;
        for (int r = c.row; r < c.row + c.rowSpan; ++r)
            if (m_autoSize[size_t(r)])
                return true;
        return false;
    };
    for (const Cell &c : m_cells)
        if (c.rowSpan == 1 && grows(c)) {
            double &h = heights[size_t(c.row)];
            h = std::max(h, textHeight(*c.cell, columnWidth(c)));
        }
    // A cell over several rows that needs more than they give makes its last row higher.
    for (const Cell &c : m_cells) {
        if (c.rowSpan == 1 || !grows(c))
            continue;
        double have = 0;
        for (int r = c.row; r < c.row + c.rowSpan; ++r)
            have += heights[size_t(r)];
        const double need = textHeight(*c.cell, columnWidth(c));
        if (need > have)
            heights[size_t(c.row + c.rowSpan - 1)] += need - have;
    }
    return heights;
}

std::vector<double> TableGrid::edges(const std::vector<double> &heights)
{
    std::vector<double> out;
    out.reserve(heights.size() + 1);
    out.push_back(0);
    for (double h : heights)
        out.push_back(out.back() + h);
    return out;
}

QRectF TableGrid::box(const Cell &c, QPointF origin, const std::vector<double> &rowTops) const
{
    const double top = rowTops[size_t(c.row)];
    return QRectF(origin.x() + m_columnLeft[size_t(c.column)], origin.y() + top, columnWidth(c),
                  rowTops[size_t(c.row + c.rowSpan)] - top);
}

} // namespace report
