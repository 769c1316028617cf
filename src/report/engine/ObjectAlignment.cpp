#include "ObjectAlignment.h"

#include <algorithm>

namespace report {

namespace {

constexpr double kTouch = 1e-6;

bool sharesRows(const QRectF &a, const QRectF &b)
{
    return a.top() < b.bottom() - kTouch && b.top() < a.bottom() - kTouch;
}

bool sharesColumns(const QRectF &a, const QRectF &b)
{
    return a.left() < b.right() - kTouch && b.left() < a.right() - kTouch;
}

// The objects of one Align, in the order the designer placed them: by `key` of their saved
// box, then by creation.
std::vector<size_t> placingOrder(const std::vector<ReportObject> &objects,
                                 const std::vector<QRectF> &saved, BandAlign align,
                                 double (*key)(const QRectF &))
{
    std::vector<size_t> order;
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].align == align)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return key(saved[a]) < key(saved[b]) - kTouch; });
    return order;
}

} // namespace

std::vector<QRectF> alignedBoxes(const std::vector<ReportObject> &objects, QSizeF parentSize)
{
    const double width = parentSize.width(), height = parentSize.height();
    std::vector<QRectF> box;
    box.reserve(objects.size());
    for (const ReportObject &o : objects)
        box.emplace_back(o.left, o.top, o.width, o.height);
    if (std::none_of(objects.begin(), objects.end(),
                     [](const ReportObject &o) { return o.align != BandAlign::None; }))
        return box;
    const std::vector<QRectF> saved = box;

    // Docked to the top and the bottom first, so that the sides' objects see their rows.
    std::vector<size_t> top =
        placingOrder(objects, saved, BandAlign::Top, [](const QRectF &r) { return r.top(); });
    for (size_t k = 0; k < top.size(); ++k) {
        QRectF &b = box[top[k]];
        double y = 0;
        for (size_t m = 0; m < k; ++m)
            if (sharesColumns(box[top[m]], b))
                y = std::max(y, box[top[m]].bottom());
        b.moveTop(y);
    }
    std::vector<size_t> bottom = placingOrder(objects, saved, BandAlign::Bottom,
                                              [](const QRectF &r) { return -r.bottom(); });
    for (size_t k = 0; k < bottom.size(); ++k) {
        QRectF &b = box[bottom[k]];
        double y = height;
        for (size_t m = 0; m < k; ++m)
            if (sharesColumns(box[bottom[m]], b))
                y = std::min(y, box[bottom[m]].top());
        b.moveBottom(y);
    }
    std::vector<size_t> left =
        placingOrder(objects, saved, BandAlign::Left, [](const QRectF &r) { return r.left(); });
    for (size_t k = 0; k < left.size(); ++k) {
        QRectF &b = box[left[k]];
        double x = 0;
        for (size_t m = 0; m < k; ++m)
            if (sharesRows(box[left[m]], b))
                x = std::max(x, box[left[m]].right());
        b.moveLeft(x);
    }
    std::vector<size_t> right =
        placingOrder(objects, saved, BandAlign::Right, [](const QRectF &r) { return -r.right(); });
    for (size_t k = 0; k < right.size(); ++k) {
        QRectF &b = box[right[k]];
        double x = width;
        for (size_t m = 0; m < k; ++m)
            if (sharesRows(box[right[m]], b))
                x = std::min(x, box[right[m]].left());
        b.moveRight(x);
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].align == BandAlign::Width) {
            box[i].setLeft(0);
            box[i].setWidth(width);
        } else if (objects[i].align == BandAlign::Center) {
            box[i].moveLeft((width - box[i].width()) / 2);
        }
    }
    // What the sides leave free: its columns from the objects docked left and right, then
    // its rows from the objects docked to the top and the bottom within those columns.
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].align != BandAlign::Client)
            continue;
        const QRectF whole(0, 0, width, height);
        double l = 0, r = width, t = 0, b = height;
        for (size_t j : left)
            if (sharesRows(box[j], whole))
                l = std::max(l, box[j].right());
        for (size_t j : right)
            if (sharesRows(box[j], whole))
                r = std::min(r, box[j].left());
        const QRectF columns(l, 0, std::max(0.0, r - l), height);
        for (size_t j : top)
            if (sharesColumns(box[j], columns))
                t = std::max(t, box[j].bottom());
        for (size_t j : bottom)
            if (sharesColumns(box[j], columns))
                b = std::min(b, box[j].top());
        box[i] = QRectF(l, t, std::max(0.0, r - l), std::max(0.0, b - t));
    }
    return box;
}

} // namespace report
