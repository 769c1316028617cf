#pragma once

#include "PageSpace.h"
#include "ReportLayout.h"

#include <QRectF>

#include <algorithm>
#include <vector>

namespace report {

class BandTree;
class LayoutAggregates;
class ReportEvents;
class LayoutContext;
class ObjectPrimitives;
class VerticalBands;
struct DataNode;

// The longest a page of endless height grows (10 m); past it a new page starts.
inline constexpr double kEndlessPageMm = 10000;

// Ends a layout pass: a limit was reached (said in the notes) or the observer stopped it.
class StopLayout
{
};

// Bands going down the sheets of one report page: each placed where the last one ended,
// a new column or sheet started first when it does not fit, with the page's and the
// columns' headers and footers, the data headers that print again on a new sheet and the
// overlay. The pages, their memory and the bands are counted against the limits.
class PageFlow
{
public:
    // `counting`: the first of two passes, where pages are counted and nothing is drawn.
    PageFlow(PreparedReport &out, LayoutObserver *observer, const LayoutLimits &limits,
             bool counting, LayoutContext &context, ObjectPrimitives &primitives,
             LayoutAggregates &aggregates, const QString &fileName);

    // A report page begins, on a new sheet; finishPage(true) ends it.
    void begin(const ReportPage &page, const BandTree &tree);
    // The page's bands laid out across it, whose cells each band prints (null: none).
    void setVerticalBands(VerticalBands *vertical) { m_vertical = vertical; }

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

    // Told before and after each band and page object prints (a report's script); null
    // for none.
    void setEvents(ReportEvents *events) { m_events = events; }
    // Where the next band goes and the room left, in mm from the top of the printable area.
    double position() const { return m_space.y - m_space.top; }
    void setPosition(double mm);
    double room() const { return std::max(0.0, m_space.limit - m_space.y); }
    int pageNumber() const { return m_pageNumber; }
    bool isCounting() const { return m_counting; }
    // A new page asked for while a band prints (not while a page begins, which would
    // never end).
    void breakPage();

    // The data bands being printed: the headers among theirs that ask for it print again
    // at the top of each new sheet.
    void openData(const DataNode &node) { m_openNodes.push_back(&node); }
    void closeData(const DataNode &node);

private:
    void nextColumnOrPage();
    // Throws when the pages made so far hold more than the limit allows.
    void checkMemory();
    [[noreturn]] void stop(const QString &why) const;
    void placeChild(const ReportBand &band, bool fixed, int depth);
    void growEndlessPage();
    void placeSplit(const ReportBand &band, const std::vector<QRectF> &boxes, double h,
                    bool fullWidth, double xOffset);

    PreparedReport &m_out;
    LayoutObserver *m_observer;
    LayoutLimits m_limits;
    bool m_counting;
    LayoutContext &m_context;
    ObjectPrimitives &m_primitives;
    LayoutAggregates &m_aggregates;
    QString m_fileName;

    const ReportPage *m_page = nullptr;
    const BandTree *m_tree = nullptr;
    VerticalBands *m_vertical = nullptr;
    PreparedPage *m_current = nullptr;
    PageSpace m_space;
    int m_pageNumber = 0;
    bool m_inPageStart = false;
    bool m_pageHasData = false;
    qint64 m_bandCount = 0;
    qint64 m_finishedBytes = 0; // the pages finished so far
    qint64 m_pictureBytes = 0;  // the pictures up to m_picturesCounted
    size_t m_picturesCounted = 0;
    std::vector<const DataNode *> m_openNodes;
    ReportEvents *m_events = nullptr;
    const DataNode *m_pendingRow = nullptr; // the row about to print, not yet counted
};

} // namespace report
