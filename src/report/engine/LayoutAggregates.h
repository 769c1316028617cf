#pragma once

#include "report/expr/Expression.h"
#include "report/expr/ReportContext.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace report {

class BandTree;
class ObjectPrimitives;
class PreparedReport;
struct DataNode;

// One running aggregate: where its rows come from and when it starts again.
struct Aggregate
{
    const AggregateCall *call = nullptr;
    const DataNode *source = nullptr;
    const ReportBand *holder = nullptr; // the band whose memo prints it
    AggregateAccumulator accumulator;
};

// The aggregates (SUM, COUNT ...) the memos of one report page print, each over the rows
// of its data band: a row adds to them on the page it prints on, and the aggregates a band
// prints start again once it has printed (unless they run on).
class LayoutAggregates
{
public:
    // Every aggregate of every memo of the page's bands, with the data band it counts: the
    // band it names, else the data band the memo's band belongs to, else the first one.
    void collect(const ReportPage &page, const BandTree &tree, ObjectPrimitives &primitives);
    // A row of `node` printed: its values go into the aggregates over it.
    void accumulate(const DataNode &node, ExpressionContext &context, PreparedReport &out);
    // Aggregates printed by `holder` start again.
    void resetAfter(const ReportBand *holder);
    // What an aggregate of a memo of the page holds now; nullopt for one of no data band.
    std::optional<ReportValue> result(const AggregateCall &call) const;

private:
    std::vector<std::unique_ptr<Aggregate>> m_aggregates;
    std::map<const AggregateCall *, Aggregate *> m_byCall;
};

// The engine's context: the report's values plus the aggregates of the page being laid
// out.
class LayoutContext : public ReportContext
{
public:
    LayoutContext(const ReportDataSet *data, const ReportTemplate &report,
                  const FormatSettings &settings, const LayoutAggregates &aggregates)
        : ReportContext(data, report, settings), m_aggregates(aggregates)
    {
    }

    std::optional<ReportValue> aggregate(const AggregateCall &call) override
    {
        return m_aggregates.result(call);
    }

private:
    const LayoutAggregates &m_aggregates;
};

} // namespace report
