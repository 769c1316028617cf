#pragma once

#include "report/data/ReportValue.h"
#include "report/expr/ExpressionContext.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace report {

struct ExprNode;

// The outcome of evaluating an expression: a value, or an error the engine prints as the
// expression's text and reports once.
struct EvalResult
{
    ReportValue value;
    bool ok = true;
    QString error; // when !ok: what went wrong, in English
};

enum class AggregateFunction : std::uint8_t
{
    Sum,
    Count,
    Avg,
    Min,
    Max
};

// One SUM/COUNT/AVG/MIN/MAX in an expression. The engine finds every call before it lays
// out, feeds each data row of `band()` (or of the band the memo belongs to when no band is
// named) to an accumulator through evaluateArgument(), and answers
// ExpressionContext::aggregate(call) with the accumulated value where the memo prints.
class AggregateCall
{
public:
    AggregateFunction function() const { return FFunction; }
    // The data band named as the second argument (COUNT: the first); empty when none.
    const QString &band() const { return FBand; }
    // Flags: 1 counts rows of invisible bands as well, 2 a running total that never starts
    // again.
    int flags() const { return FFlags; }
    bool countsInvisible() const { return (FFlags & 1) != 0; }
    bool isRunning() const { return (FFlags & 2) != 0; }
    // The argument's value for the current row (COUNT has none: a non-null value).
    EvalResult evaluateArgument(ExpressionContext &context) const;
    // The text of the call as written, for messages.
    const QString &text() const { return FText; }

private:
    friend struct ExprNode;
    friend class ExpressionParser;
    AggregateFunction FFunction = AggregateFunction::Sum;
    QString FBand;
    int FFlags = 0;
    QString FText;
    const ExprNode *FArgument = nullptr; // owned by the expression's tree
};

// A column an expression reads: `Alias."column"` as written.
struct FieldReference
{
    QString dataSet;
    QString column;
};

// A parsed expression: everything inside `[ ]` of a memo, and conditions (`Condition`,
// `Filter`, `Highlight.Condition`). Parse once, evaluate for each row. Cheap to copy
// (the tree is shared and never changes).
class Expression
{
public:
    Expression(); // empty: evaluates to NULL
    // Never throws: a text that does not parse gives !isValid() and an error.
    static Expression parse(const QString &text);

    bool isValid() const { return FError.isEmpty(); }
    const QString &parseError() const { return FError; }
    const QString &text() const { return FText; }
    bool isEmpty() const;

    // Never throws. A parse error, an unknown name or function, or a value of the wrong
    // kind gives ok = false.
    EvalResult evaluate(ExpressionContext &context) const;

    // The aggregate calls in the expression, outermost first; valid while the expression
    // (or a copy of it) lives.
    std::vector<const AggregateCall *> aggregates() const;
    bool usesSystemValue(SystemValue which) const;
    // Every column the expression reads, in the order written.
    std::vector<FieldReference> fields() const;

private:
    QString FText;
    QString FError;
    std::shared_ptr<const ExprNode> FRoot;
    std::shared_ptr<const std::vector<std::unique_ptr<AggregateCall>>> FAggregates;
    std::uint32_t FSystemValues = 0; // bit per SystemValue
};

// Adds up the rows an aggregate covers. NULL values add nothing (COUNT counts every row
// given to it with countRow()).
class AggregateAccumulator
{
public:
    explicit AggregateAccumulator(AggregateFunction function = AggregateFunction::Sum);
    void add(const ReportValue &value);
    void countRow();
    void reset();
    // SUM of nothing is 0, COUNT 0; AVG, MIN and MAX of nothing are NULL. Sums of integers
    // stay integers; any real makes the result real.
    ReportValue result() const;
    AggregateFunction function() const { return FFunction; }

private:
    AggregateFunction FFunction;
    qint64 FCount = 0;
    qint64 FIntSum = 0;
    double FRealSum = 0;
    bool FReal = false;
    bool FOverflow = false;
    ReportValue FExtreme;
};

// A condition's truth: booleans as they are, numbers non-zero, texts "True" (any case) or
// a non-zero number; NULL and errors are false.
bool isTrue(const EvalResult &result);

} // namespace report
