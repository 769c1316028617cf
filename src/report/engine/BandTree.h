#pragma once

#include "report/data/DataBinding.h"
#include "report/expr/Expression.h"
#include "report/template/ReportModel.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace report {

class PreparedReport;

// A data band with the bands that belong to it.
struct DataNode
{
    const ReportBand *band = nullptr;
    int level = 1;
    const ReportBand *header = nullptr;
    const ReportBand *footer = nullptr;
    std::vector<const ReportBand *> groupHeaders; // outermost first
    std::vector<const ReportBand *> groupFooters; // one per group header, or null
    std::vector<Expression> conditions;
    Expression filter;
    bool hasData = false; // its rows are the report's rows
    bool unbound = false; // its data set is not bound: it prints nothing
    std::vector<DataNode *> children;
};

// The bands of one report page as they print, in the order of their tops: the page's own
// bands (title, summary, page and column headers and footers, the overlay) and the data
// bands as a tree, each master over its details, each with its header, footer and groups.
class BandTree
{
public:
    // `binding` tells the data sets whose rows are the report's. A band of a kind the engine
    // does not print, and the bands of a data set that is not bound, are told in the
    // report's notes.
    BandTree(const ReportPage &page, const DataBinding &binding, const QString &fileName,
             PreparedReport &out);

    const ReportBand *title = nullptr, *summary = nullptr, *pageHeader = nullptr,
                     *pageFooter = nullptr, *columnHeader = nullptr, *columnFooter = nullptr,
                     *overlay = nullptr;

    // The data bands that no other data band holds, in print order.
    const std::vector<DataNode *> &roots() const { return m_roots; }
    // The band of the page with that name (ignoring case), or null.
    const ReportBand *bandNamed(const QString &name) const;
    // The node of the data band a band belongs to (the data band itself, its header or
    // footer, or one of its groups' bands), or null.
    const DataNode *nodeFor(const ReportBand *band) const;

private:
    void noteUnbound(const QString &fileName, PreparedReport &out) const;

    const ReportPage &m_page;
    std::vector<std::unique_ptr<DataNode>> m_nodes;
    std::vector<DataNode *> m_roots;
};

} // namespace report
