#pragma once

#include "report/pages/PreparedPages.h"

#include <QImage>
#include <QString>

class QPainter;

namespace report {

constexpr qint64 kMaxPageImageBytes = qint64(1) << 30;

// Draws prepared pages with QPainter on any device: the preview's images, the printer, the
// PDF writer and the picture files all go through paint(), so they show the same page.
class PageRenderer
{
public:
    explicit PageRenderer(const PreparedReport &report) : m_report(report) {}

    // Paints page `index` with the paper's top-left corner at `originPx` (device pixels).
    // Fonts and sizes follow the painter device's own resolution. Runs of text holding
    // `highlight` (ignoring case) get a marker behind the found part.
    void paint(QPainter &painter, int index, QPointF originPx = {},
               const QString &highlight = {}) const;

    // The page as a picture at `dpi` dots per inch, on white paper. Null when it would take
    // more than kMaxPageImageBytes (see largestDpi) or the memory for it is not there.
    QImage image(int index, double dpi, const QString &highlight = {}) const;
    // The finest resolution page `index` is made a picture at: a template may ask for paper
    // of ten metres a side, which at 96 dots per inch would take 5.7 GB.
    double largestDpi(int index) const;

    // One object of page `index` alone (its own primitives, clipped to its box) as a
    // picture of its box at `dpi`, on a transparent ground: how pictures, barcodes,
    // gradients and shapes go into the office formats.
    QImage objectImage(int index, const PageObject &object, double dpi) const;

private:
    void paintItems(QPainter &painter, const PreparedPage &page, size_t first, size_t end,
                    QPointF originPx, const QString &highlight) const;

    const PreparedReport &m_report;
};

} // namespace report
