#pragma once

#include "report/template/ReportModel.h"

#include <QRectF>

#include <functional>
#include <vector>

namespace report {

// Where a table object's cells stand: each column as wide and each row as high as the
// designer made it (a row may grow to its cells' texts), a spanning cell over the columns
// and rows it spans, the cells it covers not shown.
class TableGrid
{
public:
    struct Cell
    {
        const ReportObject *cell;
        int row, column, rowSpan, colSpan;
    };

    explicit TableGrid(const ReportObject &table);

    // The cells that show, row after row.
    const std::vector<Cell> &cells() const { return m_cells; }
    // Row heights in mm: the saved ones, an auto-sized row (or one holding a stretching
    // cell) as high as `textHeight` of its tallest cell; a cell over several rows that
    // needs more makes the last of them higher.
    std::vector<double>
    rowHeights(const std::function<double(const ReportObject &, double widthMm)> &textHeight) const;
    std::vector<double> savedRowHeights() const;
    // A cell's box, in mm, for a table whose top-left corner is at `origin`; `rowTops` are
    // the rows' top edges from the table's top, and the last row's bottom after them.
    QRectF box(const Cell &c, QPointF origin, const std::vector<double> &rowTops) const;
    static std::vector<double> edges(const std::vector<double> &heights);
    double columnWidth(const Cell &c) const;

private:
    std::vector<Cell> m_cells;
    std::vector<double> m_columnLeft; // mm; one more than there are columns
    std::vector<double> m_savedRows;  // mm
    std::vector<bool> m_autoSize;
};

} // namespace report
