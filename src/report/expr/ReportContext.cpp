#include "report/expr/ReportContext.h"

#include <cmath>

namespace report {

ReportContext::ReportContext(const ReportDataSet *data, const ReportTemplate &report,
                             const FormatSettings &settings)
    : FData(data), FSettings(settings), FNow(delphiDays(QDateTime::currentDateTime()))
{
    for (const ReportDataSetRef &d : report.dataSets)
        FAliases << d.dataSetName;
    for (const ReportVariable &v : report.variables)
        FVariables.insert(v.name.toCaseFolded(), Expression::parse(v.value));
}

std::optional<ReportValue> ReportContext::field(const QString &dataSet, const QString &column)
{
    if (!FData || !aliasMeansReport(dataSet, FAliases))
        return std::nullopt;
    const int index = FData->columnIndex(column);
    if (index < 0)
        return std::nullopt;
    return FData->value(FData->recNo(), index);
}

std::optional<ReportValue> ReportContext::variable(const QString &name)
{
    const QString key = name.toCaseFolded();
    if (FScriptVariables) {
        const auto set = FScriptVariables->constFind(key);
        if (set != FScriptVariables->constEnd())
            return *set;
    }
    const auto it = FVariables.constFind(key);
    if (it == FVariables.constEnd() || FEvaluating.contains(key))
        return std::nullopt; // unknown, or a variable that needs its own value
    FEvaluating << key;
    const EvalResult r = it->evaluate(*this);
    FEvaluating.removeLast();
    if (!r.ok)
        return std::nullopt;
    return r.value;
}

ReportValue ReportContext::systemValue(SystemValue which)
{
    switch (which) {
    case SystemValue::Page:
        return ReportValue::fromInteger(FPage);
    case SystemValue::TotalPages:
        return ReportValue::fromInteger(FTotalPages);
    case SystemValue::Line:
        return ReportValue::fromInteger(FLine);
    case SystemValue::Date:
        return ReportValue::fromDateTime(std::floor(FNow));
    case SystemValue::Time:
        return ReportValue::fromDateTime(FNow - std::floor(FNow));
    case SystemValue::Now:
        return ReportValue::fromDateTime(FNow);
    }
    return {};
}

std::optional<ReportValue> ReportContext::aggregate(const AggregateCall &)
{
    return std::nullopt;
}

void ReportContext::setNow(const QDateTime &now)
{
    FNow = delphiDays(now);
}

} // namespace report
