#pragma once

#include <QtGlobal>

namespace report {

// `Engine` as a script sees it: what the layout knows of the page being filled. Lengths
// are template units (pixels at 96 dpi), from the top of the page's printable area.
class ScriptEngineState
{
public:
    virtual ~ScriptEngineState() = default;
    // False on the pass that only counts the pages of a report that prints TotalPages#.
    virtual bool finalPass() const = 0;
    virtual double curY() const = 0;
    virtual void setCurY(double units) = 0;
    virtual double freeSpace() const = 0;
    virtual int pageNo() const = 0;
    virtual int totalPages() const = 0;
    // What follows prints on a new page.
    virtual void newPage() = 0;
};

} // namespace report
