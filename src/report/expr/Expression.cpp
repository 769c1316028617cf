#include "report/expr/Expression.h"

#include "report/expr/ExprNode.h"
#include "report/expr/ExpressionParser.h"

#include <cmath>

namespace report {

namespace {

EvalResult run(const ExprNode *node, ExpressionContext &context)
{
    EvalResult r;
    if (!node)
        return r;
    try {
        r.value = evaluateNode(*node, context);
    } catch (const EvalFailure &f) {
        r.ok = false;
        r.error = f.message;
    }
    return r;
}

void collectFields(const ExprNode *node, std::vector<FieldReference> &out)
{
    if (!node)
        return;
    if (node->op == ExprOp::Field)
        out.push_back({node->dataSet, node->name});
    for (const auto &arg : node->args)
        collectFields(arg.get(), out);
}

} // namespace

EvalResult AggregateCall::evaluateArgument(ExpressionContext &context) const
{
    if (!FArgument) {
        EvalResult r;
        r.value = ReportValue::fromInteger(1);
        return r;
    }
    return run(FArgument, context);
}

Expression::Expression() = default;

Expression Expression::parse(const QString &text)
{
    Expression e;
    e.FText = text;
    ExpressionParser parser(text);
    try {
        std::unique_ptr<ExprNode> root = parser.parse();
        e.FRoot = std::shared_ptr<const ExprNode>(std::move(root));
        e.FAggregates = std::make_shared<const std::vector<std::unique_ptr<AggregateCall>>>(
            parser.takeAggregates());
        e.FSystemValues = parser.systemValues();
    } catch (const EvalFailure &f) {
        e.FError = f.message;
        e.FRoot.reset();
    }
    return e;
}

bool Expression::isEmpty() const
{
    return FText.trimmed().isEmpty();
}

EvalResult Expression::evaluate(ExpressionContext &context) const
{
    if (!isValid()) {
        EvalResult r;
        r.ok = false;
        r.error = FError;
        return r;
    }
    return run(FRoot.get(), context);
}

std::vector<const AggregateCall *> Expression::aggregates() const
{
    std::vector<const AggregateCall *> out;
    if (FAggregates) {
        // The parser finishes inner calls first; outermost first reads better.
        for (auto it = FAggregates->rbegin(); it != FAggregates->rend(); ++it)
            out.push_back(it->get());
    }
    return out;
}

bool Expression::usesSystemValue(SystemValue which) const
{
    return (FSystemValues & (1u << unsigned(which))) != 0;
}

std::vector<FieldReference> Expression::fields() const
{
    std::vector<FieldReference> out;
    collectFields(FRoot.get(), out);
    return out;
}

AggregateAccumulator::AggregateAccumulator(AggregateFunction function) : FFunction(function) {}

void AggregateAccumulator::reset()
{
    *this = AggregateAccumulator(FFunction);
}

void AggregateAccumulator::countRow()
{
    ++FCount;
}

void AggregateAccumulator::add(const ReportValue &value)
{
    if (value.isNull())
        return;
    if (FFunction == AggregateFunction::Count) {
        ++FCount;
        return;
    }
    if (FFunction == AggregateFunction::Min || FFunction == AggregateFunction::Max) {
        ++FCount;
        if (FExtreme.isNull()) {
            FExtreme = value;
            return;
        }
        double a = 0, b = 0;
        bool less;
        if (value.toNumber(&a) && FExtreme.toNumber(&b) &&
            !(value.type() == ReportValue::Type::Text &&
              FExtreme.type() == ReportValue::Type::Text))
            less = a < b;
        else
            less = value.text() < FExtreme.text();
        const bool greater = !less && !(value == FExtreme);
        if ((FFunction == AggregateFunction::Min && less) ||
            (FFunction == AggregateFunction::Max && greater && !less))
            FExtreme = value;
        return;
    }
    double d = 0;
    if (!value.toNumber(&d))
        return; // a text that is not a number adds nothing
    ++FCount;
    if (value.type() == ReportValue::Type::Integer && !FReal && !FOverflow) {
        qint64 r = 0;
        if (!__builtin_add_overflow(FIntSum, value.integer(), &r)) {
            FIntSum = r;
            return;
        }
        FOverflow = true;
    }
    if (!FReal && !FOverflow) {
        FRealSum = double(FIntSum);
        FReal = true;
    } else if (FOverflow && !FReal) {
        FRealSum = double(FIntSum);
        FReal = true;
    }
    FRealSum += d;
}

ReportValue AggregateAccumulator::result() const
{
    switch (FFunction) {
    case AggregateFunction::Count:
        return ReportValue::fromInteger(FCount);
    case AggregateFunction::Sum:
        return FReal ? ReportValue::fromReal(FRealSum) : ReportValue::fromInteger(FIntSum);
    case AggregateFunction::Avg:
        if (FCount == 0)
            return {};
        return ReportValue::fromReal((FReal ? FRealSum : double(FIntSum)) / double(FCount));
    case AggregateFunction::Min:
    case AggregateFunction::Max:
        return FExtreme;
    }
    return {};
}

} // namespace report
