#pragma once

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
    bool hasData = false;
    std::vector<DataNode *> children;
};

// The bands of one report page as they print, in the order of their tops: the page's own
// bands (title, summary, page and column headers and footers, the overlay) and the data
// bands as a tree, each master over its details, each with its header, footer and groups.
class BandTree
{
public:
    // `aliases` are the data sets the template declares. A band of a kind the engine does
    // not print is told in the report's notes.
    BandTree(const ReportPage &page, const QStringList &aliases, const QString &fileName,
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
    const ReportPage &m_page;
    std::vector<std::unique_ptr<DataNode>> m_nodes;
    std::vector<DataNode *> m_roots;
};

} // namespace report
