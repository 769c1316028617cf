#pragma once

#include "report/expr/ExpressionContext.h"
#include "report/script/ScriptHost.h"
#include "report/script/ScriptTree.h"

#include <QHash>

namespace report {

// How far a script may go: steps (statements and loop rounds) for one event or for the
// main block, steps for the whole report, and routines calling routines.
struct ScriptLimits
{
    qint64 stepsPerEvent = 1000000;
    qint64 stepsPerReport = 50000000;
    int callDepth = 64;
};

// Runs a parsed script: the main block once, then each event's routine with its Sender.
// Globals live as long as the interpreter (across the passes of a report). Names are
// case-blind. What the script names that is not its own goes to the report's context
// (fields, the template's variables, Page#) and to the host (objects, Engine). A fault,
// a step limit passed or calls nested too deeply throw ScriptError with the line.
class ScriptInterpreter : public ExpressionContext
{
public:
    ScriptInterpreter(const ScriptProgram &program, ScriptHost &host, ExpressionContext &report);

    void setLimits(const ScriptLimits &limits) { m_limits = limits; }
    // The report's context for fields, variables and page numbers (a new one each pass).
    void setReportContext(ExpressionContext &report) { m_report = &report; }

    // The globals take their starting values and the main block runs.
    void start();
    // The routine of an event, with the object whose event it is as `Sender`.
    void runEvent(const QString &routine, const QString &sender);
    // The values `Set` and `Report.Variables[...]` gave (by case-folded name).
    const QHash<QString, ReportValue> &reportVariables() const { return m_reportVariables; }
    // A global's value (tests, and the notes).
    std::optional<ReportValue> global(const QString &name) const;

    std::optional<ReportValue> field(const QString &dataSet, const QString &column) override;
    std::optional<ReportValue> variable(const QString &name) override;
    ReportValue systemValue(SystemValue which) override;
    std::optional<ReportValue> aggregate(const AggregateCall &call) override;
    const FormatSettings &formatSettings() const override;
    std::optional<ReportValue> member(const QStringList &path,
                                      const std::vector<ReportValue> &args) override;
    std::optional<ReportValue> call(const QString &name,
                                    const std::vector<ReportValue> &args) override;

private:
    enum class Flow
    {
        Normal,
        Break,
        Continue,
        Exit
    };
    struct Frame
    {
        const ScriptRoutine *routine = nullptr;
        QHash<QString, ReportValue> locals; // parameters, locals and Result, folded names
        QString sender;
    };

    Flow execute(const ScriptStatement &s);
    Flow executeLoopBody(const ScriptStatement &s);
    ReportValue evaluate(const ExprNode &node, int line);
    void assign(const ExprNode &target, const ReportValue &value, int line);
    void setVariable(const QString &name, const ReportValue &value, int line);
    ReportValue *findVariable(const QString &folded);
    ReportValue runRoutine(const ScriptRoutine &routine, const std::vector<ReportValue> &args,
                           const QString &sender);
    void callStatement(const ExprNode &node, int line);
    void step(int line);
    QStringList resolved(const QStringList &path) const;
    [[noreturn]] void fail(const QString &message, int line) const;

    const ScriptProgram &m_program;
    ScriptHost &m_host;
    ExpressionContext *m_report;
    ScriptLimits m_limits;
    QHash<QString, ReportValue> m_globals;
    QHash<QString, ReportValue> m_constants;
    QHash<QString, ReportValue> m_reportVariables;
    std::vector<Frame> m_frames;
    qint64 m_steps = 0;      // of the event running
    qint64 m_totalSteps = 0; // of the whole report
    int m_line = 0;          // the statement running, for faults inside expressions
};

} // namespace report
