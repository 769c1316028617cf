#pragma once

#include "report/data/ReportValue.h"
#include "report/expr/Expression.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace report {

// The parsed tree of an expression (internal to src/report/expr).
enum class ExprOp : std::uint8_t
{
    Literal,
    Field,
    Name,
    System,
    Array,
    Call,
    Aggregate,
    Neg,
    Not,
    Add,
    Sub,
    Mul,
    Div,
    IntDiv,
    Mod,
    And,
    Or,
    Xor,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge
};

enum class Function : std::uint8_t
{
    Iif,
    IntToStr,
    FloatToStr,
    StrToInt,
    StrToFloat,
    Format,
    FormatFloat,
    FormatDateTime,
    Round,
    Trunc,
    Abs,
    Frac,
    Int,
    Copy,
    Length,
    Trim,
    TrimLeft,
    TrimRight,
    UpperCase,
    LowerCase,
    Pos,
    Date,
    Time,
    Now,
    DateToStr,
    TimeToStr,
    DateTimeToStr,
    Chr,
    VarToStr,
    DateRoutine // one of dateRoutines(), by `routine`
};

struct ExprNode
{
    ExprOp op = ExprOp::Literal;
    ReportValue literal;
    QString name;    // Field: the column; Name: the variable
    QString dataSet; // Field: the alias as written
    SystemValue system = SystemValue::Page;
    Function function = Function::Iif;
    int routine = -1; // DateRoutine: its index
    const AggregateCall *aggregate = nullptr;
    std::vector<std::unique_ptr<ExprNode>> args;
};

// Thrown inside the evaluator and caught by Expression::evaluate.
struct EvalFailure
{
    QString message;
};

ReportValue evaluateNode(const ExprNode &node, ExpressionContext &context);

} // namespace report
