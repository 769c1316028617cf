#pragma once

#include "report/data/ReportValue.h"

#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace report {

class LayoutObserver;
class PageFlow;
class PreparedReport;
class ReportContext;
class ReportDataSet;
struct DataNode;
struct ReportBand;

// The rows of a data band onto the pages: its header before the first row and its footer
// after the last, the rows its filter lets through, one band per row (side by side in band
// columns), the groups' footers and headers where their conditions change value, and the
// detail bands under each row. Groups and rows that keep together or start a new page
// ask the page flow for the break.
class DataRows
{
public:
    DataRows(const ReportDataSet &data, ReportContext &context, PageFlow &pages,
             LayoutObserver *observer, PreparedReport &out);

    void print(const DataNode &node);

private:
    qint64 rowsOf(const DataNode &node) const;
    bool passesFilter(const DataNode &node);
    // The values of the groups' conditions at this row into `values`, and the first group
    // whose value changed (all of them change at the first row): it closes the groups
    // inside it. The number of groups when none changed.
    size_t changedGroup(const DataNode &node, const std::vector<ReportValue> &previous,
                        bool firstRow, std::vector<ReportValue> &values);
    // The headers of the groups from `from` on, each after the break it asks for.
    void openGroups(const DataNode &node, size_t from, qint64 row, qint64 rows);
    void closeGroups(const DataNode &node, size_t from);
    static double ownHeight(const ReportBand *band);
    // A group from its header at row `from`: the rows while its condition keeps its value,
    // the headers and footers inside it.
    double groupHeight(const DataNode &node, size_t group, qint64 from, qint64 rows);
    // A master row and every row of its detail bands.
    double rowWithDetailsHeight(const DataNode &node) const;

    const ReportDataSet &m_data;
    ReportContext &m_context;
    PageFlow &m_pages;
    LayoutObserver *m_observer;
    PreparedReport &m_out;
    int m_depth = 0;                // of the data band being printed, 0 for the outermost
    qint64 m_done = 0, m_total = 0; // the outermost band's rows done and all of them
};

} // namespace report
