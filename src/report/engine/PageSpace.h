#pragma once

#include "report/template/ReportModel.h"

#include <QSizeF>

#include <vector>

namespace report {

// The room on the sheet being filled, in mm from the paper's top-left corner: the paper,
// its margins, its columns and where the next band goes.
struct PageSpace
{
    QSizeF paper;
    double left = 0, right = 0, top = 0, bottom = 0; // margins
    std::vector<double> columns; // the left edges of the page's columns, from the margin
    int column = 0;              // the column being filled
    double y = 0;                // where the next band goes
    double limit = 0;            // where bands end: above the page footer
    double columnTop = 0;        // where a column starts: below the page's headers

    // The paper, margins and columns of a report page. Margins that leave no paper are
    // dropped rather than printing nowhere.
    void setUp(const ReportPage &page);
    double columnLeft() const { return left + columns[size_t(column)]; }
};

} // namespace report
