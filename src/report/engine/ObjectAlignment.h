#pragma once

#include "report/template/ReportModel.h"

#include <QRectF>
#include <QSizeF>

#include <vector>

namespace report {

// Where the objects of one parent (a band, or the page's printable area of `parentSize`)
// stand after their Align, in template units from the parent's corner, as the format's
// designer places them. Objects without an Align keep their saved box. Left-aligned objects
// keep their size and stand side by side from the left edge, each touching the nearest one
// before it whose rows it shares (or the edge); right-aligned ones the same from the right,
// bottom-aligned ones stacked up from the bottom, top-aligned ones down from the top. They
// are placed in the order of their saved places (Left for left-aligned ones, the right edge
// for right-aligned ones ...), which is the order the designer placed them in; objects
// saved at the same place keep their creation order. A width-aligned object spans the
// parent, a centred one stands in its middle, and a client-aligned one fills what the
// objects docked to the four sides leave free. A template the designer saved already holds
// these places, so aligning it changes nothing.
std::vector<QRectF> alignedBoxes(const std::vector<ReportObject> &objects, QSizeF parentSize);

} // namespace report
