#include "PageSpace.h"

#include <algorithm>

namespace report {

void PageSpace::setUp(const ReportPage &page)
{
    paper = QSizeF(page.paperWidth, page.paperHeight);
    left = page.leftMargin, right = page.rightMargin;
    top = page.topMargin, bottom = page.bottomMargin;
    if (left + right > paper.width() - 10 || left < 0 || right < 0)
        left = right = 0;
    if (top + bottom > paper.height() - 10 || top < 0 || bottom < 0)
        top = bottom = 0;
    const double printable = paper.width() - left - right;
    columns.clear();
    const int count = std::max(1, page.columns);
    const double columnWidth = page.columnWidth > 0 ? page.columnWidth : printable / count;
    for (int i = 0; i < count; ++i)
        columns.push_back(i < int(page.columnPositions.size()) ? page.columnPositions[size_t(i)]
                                                               : i * columnWidth);
}

} // namespace report
