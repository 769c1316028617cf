#pragma once

#include "PageSpace.h"
#include "ReportLayout.h"

#include <vector>

namespace report {

class BandTree;
class LayoutAggregates;
class LayoutContext;
class ObjectPrimitives;
struct DataNode;

// Ends a layout pass: a limit was reached (said in the notes) or the observer stopped it.
class StopLayout
{
};

// Bands going down the sheets of one report page: each placed where the last one ended,
// a new column or sheet started first when it does not fit, with the page's and the
// columns' headers and footers, the data headers that print again on a new sheet and the
// overlay. The pages and bands are counted against the limits.
class PageFlow
{
public:
    // `counting`: the first of two passes, where pages are counted and nothing is drawn.
    PageFlow(PreparedReport &out, LayoutObserver *observer, const LayoutLimits &limits,
             bool counting, LayoutContext &context, ObjectPrimitives &primitives,
             LayoutAggregates &aggregates);

    // A report page begins, on a new sheet; finishPage(true) ends it.
    void begin(const ReportPage &page, const BandTree &tree);

    // Prints a band at the current position, going to a new column or page first when it
    // does not fit; `fixed` bands (footers at the bottom) never move. `xOffset` moves it
    // right (band columns); without `advance` the next band goes beside it, and
    // `usedHeight` receives the height it took. A child band follows its band.
    void placeBand(const ReportBand &band, bool fixed = false, double xOffset = 0,
                   bool advance = true, double *usedHeight = nullptr, int depth = 0);
    // A row of a data band: its aggregates count it on the page it prints on, and even
    // when its band does not print.
    void placeRow(const DataNode &node, double xOffset = 0, bool advance = true,
                  double *usedHeight = nullptr);
    void newPage();
    void finishPage(bool last);
    // KeepTogether: what would fit on a page of its own but not in what is left of this
    // one starts a new page (or column). The heights are the bands' own, unstretched.
    void keepOnOnePage(double height);
    // Moves the position down (after a row of band columns).
    void moveDown(double mm) { m_space.y += mm; }
    // Something other than headers and footers has printed on this sheet (or column).
    bool pageHasData() const { return m_pageHasData; }

    // The data bands being printed: the headers among theirs that ask for it print again
    // at the top of each new sheet.
    void openData(const DataNode &node) { m_openNodes.push_back(&node); }
    void closeData(const DataNode &node);

private:
    void nextColumnOrPage();
    void placeChild(const ReportBand &band, bool fixed, int depth);

    PreparedReport &m_out;
    LayoutObserver *m_observer;
    LayoutLimits m_limits;
    bool m_counting;
    LayoutContext &m_context;
    ObjectPrimitives &m_primitives;
    LayoutAggregates &m_aggregates;

    const ReportPage *m_page = nullptr;
    const BandTree *m_tree = nullptr;
    PreparedPage *m_current = nullptr;
    PageSpace m_space;
    int m_pageNumber = 0;
    bool m_inPageStart = false;
    bool m_pageHasData = false;
    qint64 m_bandCount = 0;
    std::vector<const DataNode *> m_openNodes;
    const DataNode *m_pendingRow = nullptr; // the row about to print, not yet counted
};

} // namespace report
