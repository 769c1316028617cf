#include "report/expr/ReportContext.h"

#include "report/expr/DialogValues.h"
#include "report/expr/ExprNode.h"

#include <cmath>

namespace report {

ReportContext::ReportContext(const ReportDataSet *data, const ReportTemplate &report,
                             const FormatSettings &settings)
    : FData(data), FSettings(settings), FNow(delphiDays(QDateTime::currentDateTime()))
{
    QStringList aliases;
    for (const ReportDataSetRef &d : report.dataSets)
        aliases << d.dataSetName;
    FBinding = DataBinding(aliases);
    for (const ReportVariable &v : report.variables)
        FVariables.insert(v.name.toCaseFolded(), Expression::parse(v.value));
}

std::optional<ReportValue> ReportContext::field(const QString &dataSet, const QString &column)
{
    // A control of a dialog form reads like a field: Edit1.Text.
    if (FDialog && FDialog->hasControl(dataSet))
        return FDialog->value(dataSet, column);
    if (!FData)
        return std::nullopt;
    if (!FBinding.isBound(dataSet)) {
        if (FBinding.isUnbound(dataSet))
            return ReportValue();
        return std::nullopt;
    }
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
    FVariableFailure.clear();
    if (it == FVariables.constEnd())
        return std::nullopt;
    // What keeps a variable from its value is kept for missingValue(), so that it is told as
    // it is, not as an unknown name.
    if (FEvaluating.contains(key)) {
        FVariableFailure = QStringLiteral("the variable %1 needs its own value").arg(name);
        return std::nullopt;
    }
    if (!it->isValid()) {
        FVariableFailure = QStringLiteral("the variable %1: %2").arg(name, it->parseError());
        return std::nullopt;
    }
    FEvaluating << key;
    const EvalResult r = it->evaluate(*this);
    FEvaluating.removeLast();
    if (!r.ok) {
        FVariableFailure = r.error;
        return std::nullopt;
    }
    return r.value;
}

QString ReportContext::missingValue(const QString &name) const
{
    return FVariableFailure.isEmpty() ? ExpressionContext::missingValue(name) : FVariableFailure;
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
