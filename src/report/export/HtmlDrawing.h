#pragma once

#include "report/pages/PreparedPages.h"

#include <QByteArray>
#include <QRectF>

// Lines and shapes of a report's web page as inline SVG in the page's millimetres, so
// they stay sharp at every zoom and on paper.
namespace report::html {

// True when every primitive in [first, end) is one the SVG drawing knows: lines, frames,
// rectangles, rounded rectangles, ellipses, diamonds and triangles.
bool svgDraws(const PreparedPage &page, size_t first, size_t end);

// One <svg> element over `boxMm` (mm from the paper's top-left; it may have no width or
// height, as a straight line's box) drawing the primitives [first, end) of `page`.
void appendSvg(QByteArray &out, const PreparedReport &report, const PreparedPage &page,
               size_t first, size_t end, const QRectF &boxMm);

} // namespace report::html
