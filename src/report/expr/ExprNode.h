#pragma once

#include "report/data/ReportValue.h"
#include "report/expr/Expression.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace report {

// The parsed tree of an expression (internal to src/report/expr and the script that runs
// its statements over the same trees).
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
    Ge,
    // Only in a report's script:
    Member,   // path: Memo1.Font.Color, Report.Variables['x'], Picture1.LoadFromFile(...)
    UserCall, // name: a procedure or function of the script, Set, Get ...
    Set,      // [fsBold, fsItalic]: the bits of its whole numbers
    In        // x in [1, 2], fsBold in Memo1.Font.Style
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
    QStringList path;       // Member: the names between the dots
    bool hasArgs = false;   // Member: written with (...) or [...] after it
    qsizetype position = 0; // where the node starts in the text (for the script's lines)
};

// Thrown inside the evaluator and caught by Expression::evaluate.
struct EvalFailure
{
    QString message;
    qsizetype position = -1; // a script's parse error: where in its text
};

ReportValue evaluateNode(const ExprNode &node, ExpressionContext &context);
// The language's comparison (-1, 0, 1) and truth of a value, for the script's statements.
int compareValues(const ReportValue &a, const ReportValue &b);
bool truthOf(const ReportValue &value);

} // namespace report
