#pragma once

#include "report/template/ReportModel.h"

#include <QRectF>

#include <vector>

namespace report {

class ObjectPrimitives;

// Where a band's objects print, in mm from the band's corner: each after its Align (docked
// to a side, as wide as the band, filling it). In a stretched band memos take the height
// their text needs, and what stands below a grown object (and beside it) moves down with
// it. `height` receives the band's height.
std::vector<QRectF> bandObjectBoxes(const ReportBand &band, ObjectPrimitives &primitives,
                                    double *height);
// The band's height in mm, after its objects have stretched it.
double bandHeight(const ReportBand &band, ObjectPrimitives &primitives);

} // namespace report
