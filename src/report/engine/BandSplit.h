#pragma once

#include "report/template/ReportModel.h"

#include <QRectF>

#include <limits>
#include <vector>

namespace report {

class ObjectPrimitives;

// A band that may split (`AllowSplit`) printed over as many pages as it needs: each part
// takes what fits in the room left on its page. Objects wholly inside a part print there;
// a memo that crosses the cut prints the lines that fit and goes on at the top of the next
// part, a table the rows that fit; any other object that crosses it starts the next part.
class BandSplit
{
public:
    struct Piece
    {
        size_t object;
        QRectF box;         // mm, from the part's top-left corner
        int firstLine = -1; // a memo's first line (a table's row) and how many print; -1: whole
        int lineCount = 0;
    };
    struct Part
    {
        double height = 0; // mm
        std::vector<Piece> pieces;
    };

    // `boxes` are the objects' places in the band (mm, stretched), `height` the band's.
    BandSplit(const ReportBand &band, std::vector<QRectF> boxes, double height,
              ObjectPrimitives &primitives);

    bool done() const { return m_done; }
    // The next part, in `room` mm. On a page with nothing else on it the part always takes
    // what is left, so that a band never waits for a page it cannot have.
    Part next(double room, bool freshPage);

private:
    bool splittable(size_t i) const;
    const std::vector<double> &lineHeights(size_t i);
    double placeLines(Part &part, size_t i, double bottom, bool last);

    const ReportBand &m_band;
    std::vector<QRectF> m_boxes;
    double m_height;
    ObjectPrimitives &m_primitives;
    double m_offset = 0;
    bool m_done = false;
    std::vector<char> m_printed; // whole, or its last line
    std::vector<int> m_nextLine; // memos begun: the first line not printed; -1 not begun
    std::vector<std::vector<double>> m_lines;
    std::vector<double> m_gaps; // a memo's gap above and below its lines
    // Objects from `m_shiftFrom` down move by `m_shift`: the lines of a split memo that
    // needed more than its box.
    double m_shift = 0;
    double m_shiftFrom = std::numeric_limits<double>::infinity();
};

} // namespace report
