#pragma once

#include "report/data/ReportValue.h"
#include "report/expr/ExprNode.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace report {

// One statement of a report's script. Expressions are the report expressions' own trees.
struct ScriptStatement
{
    enum class Kind : std::uint8_t
    {
        Empty,
        Block,  // begin ... end: body
        Assign, // target := value
        Call,   // value: a call or a member (`Engine.NewPage`, `MyProc`)
        If,     // if value then first else second
        Case,   // case value of branches else body end
        For,    // for variable := value to/downto limit do first
        While,  // while value do first
        Repeat, // repeat body until value
        Exit,
        Break,
        Continue
    };
    struct CaseLabel
    {
        std::unique_ptr<ExprNode> from, to; // `to` for a range `1..5`
    };
    struct CaseBranch
    {
        std::vector<CaseLabel> labels;
        std::unique_ptr<ScriptStatement> statement;
    };

    Kind kind = Kind::Empty;
    int line = 1;
    std::unique_ptr<ExprNode> target, value, limit;
    QString variable; // For: the counter
    bool down = false;
    std::unique_ptr<ScriptStatement> first, second;
    std::vector<std::unique_ptr<ScriptStatement>> body;
    std::vector<CaseBranch> branches;
};

// A variable or constant as declared: its folded name, its start value.
struct ScriptVariable
{
    QString name; // as written
    QString type; // as written, lower case ("integer", "string" ...); empty for a constant
    std::unique_ptr<ExprNode> initial; // `= value`, or null for the type's empty value
    int line = 1;
};

struct ScriptRoutine
{
    QString name;
    bool isFunction = false;
    QStringList parameters; // folded names, passed by value
    std::vector<ScriptVariable> locals;
    ScriptStatement body;
    int line = 1;
};

// A parsed script: its globals, its routines by folded name, the main block.
struct ScriptProgram
{
    std::vector<ScriptVariable> globals;
    std::vector<std::unique_ptr<ScriptRoutine>> routines;
    QHash<QString, const ScriptRoutine *> routineByName;
    ScriptStatement main;
    // The aggregate calls the expressions hold (owned here, as the trees point at them).
    std::vector<std::unique_ptr<AggregateCall>> aggregates;

    const ScriptRoutine *routine(const QString &name) const
    {
        return routineByName.value(name.toCaseFolded(), nullptr);
    }
};

// A script that cannot be read or that stopped: the reason and the line it stands on.
struct ScriptError
{
    QString message;
    int line = 0;
    QString text() const;
};

// The empty value a variable of the declared type starts with.
ReportValue emptyValueOf(const QString &type);

} // namespace report
