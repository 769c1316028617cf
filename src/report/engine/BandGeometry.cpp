#include "BandGeometry.h"

#include "ObjectAlignment.h"
#include "ObjectPrimitives.h"

#include <algorithm>

namespace report {

std::vector<QRectF> bandObjectBoxes(const ReportBand &band, ObjectPrimitives &primitives,
                                    double *height)
{
    const double own = unitsToMm(band.height);
    std::vector<QRectF> boxes = alignedBoxes(band.objects, QSizeF(band.width, band.height));
    for (QRectF &b : boxes)
        b = QRectF(unitsToMm(b.x()), unitsToMm(b.y()), unitsToMm(b.width()), unitsToMm(b.height()));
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
            growth[i] = primitives.neededHeight(o, boxes[i].width()) - boxes[i].height();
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
    // Objects at the bottom move down with the band's new bottom, stacked as they were;
    // those filling the band grow with it.
    for (size_t j = 0; j < n; ++j) {
        if (band.objects[j].align == BandAlign::Bottom)
            boxes[j].translate(0, bottom - own);
        else if (band.objects[j].align == BandAlign::Client)
            boxes[j].setHeight(boxes[j].height() + bottom - own);
    }
    *height = bottom;
    return boxes;
}

double bandHeight(const ReportBand &band, ObjectPrimitives &primitives)
{
    double h = 0;
    if (!band.stretched)
        return unitsToMm(band.height);
    bandObjectBoxes(band, primitives, &h);
    return h;
}

} // namespace report
