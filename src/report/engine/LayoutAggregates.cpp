#include "LayoutAggregates.h"

#include "BandTree.h"
#include "LayoutText.h"
#include "ObjectPrimitives.h"
#include "report/pages/PreparedPages.h"

namespace report {

void LayoutAggregates::collect(const ReportPage &page, const BandTree &tree,
                               ObjectPrimitives &primitives)
{
    m_aggregates.clear();
    m_byCall.clear();
    for (const ReportBand &b : page.bands) {
        for (const ReportObject &o : b.objects) {
            if (o.kind != ObjectKind::Memo && o.kind != ObjectKind::SysMemo)
                continue;
            for (const AggregateCall *call : primitives.memo(o).aggregates()) {
                auto a = std::make_unique<Aggregate>();
                a->call = call;
                a->holder = &b;
                a->accumulator = AggregateAccumulator(call->function());
                if (!call->band().isEmpty()) {
                    const ReportBand *named = tree.bandNamed(call->band());
                    a->source = named ? tree.nodeFor(named) : nullptr;
                    if (a->source && a->source->band != named)
                        a->source = nullptr;
                } else {
                    a->source = tree.nodeFor(&b);
                    if (!a->source && !tree.roots().empty())
                        a->source = tree.roots().front();
                }
                m_byCall[call] = a.get();
                m_aggregates.push_back(std::move(a));
            }
        }
    }
}

void LayoutAggregates::accumulate(const DataNode &node, ExpressionContext &context,
                                  PreparedReport &out)
{
    for (auto &a : m_aggregates) {
        if (a->source != &node)
            continue;
        if (!node.band->visible && !a->call->countsInvisible())
            continue;
        if (a->call->function() == AggregateFunction::Count) {
            a->accumulator.countRow();
            continue;
        }
        const EvalResult r = a->call->evaluateArgument(context);
        if (r.ok)
            a->accumulator.add(r.value);
        else
            out.addNote(layoutText("%1 cannot be evaluated: %2").arg(a->call->text(), r.error));
    }
}

void LayoutAggregates::resetAfter(const ReportBand *holder)
{
    for (auto &a : m_aggregates)
        if (a->holder == holder && !a->call->isRunning())
            a->accumulator.reset();
}

std::optional<ReportValue> LayoutAggregates::result(const AggregateCall &call) const
{
    const auto it = m_byCall.find(&call);
    if (it == m_byCall.end() || !it->second->source)
        return std::nullopt;
    return it->second->accumulator.result();
}

} // namespace report
