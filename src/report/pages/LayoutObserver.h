#pragma once

#include <QtGlobal>

namespace report {

class PreparedReport;

// Told of every page as soon as the layout has finished it, so a preview can show the
// first page while the rest is still being laid out. Pages of a counting pass (for
// TotalPages) are not reported; `progress` then says how far that pass is.
class LayoutObserver
{
public:
    virtual ~LayoutObserver() = default;
    // Returns false to stop the layout (the user cancelled); the pages so far are kept.
    virtual bool pageFinished(const PreparedReport &report, int index) = 0;
    // Rows done of all rows, during either pass. Returns false to stop.
    virtual bool progress(qint64 done, qint64 total) = 0;
};

} // namespace report
