#include "report/script/ScriptInterpreter.h"

#include "report/expr/ValueText.h"

#include <QLocale>

namespace report {

namespace {

QString counted(qint64 n)
{
    return QLocale(QLocale::English).toString(n);
}

// The names the templates' scripts take from the report's own units: colours (VCL
// TColor values), font styles and frame sides (bits, as sets of them are).
QHash<QString, ReportValue> builtInConstants()
{
    QHash<QString, ReportValue> c;
    const std::pair<const char *, qint64> values[] = {
        {"clblack", 0x000000},
        {"clmaroon", 0x000080},
        {"clgreen", 0x008000},
        {"clolive", 0x008080},
        {"clnavy", 0x800000},
        {"clpurple", 0x800080},
        {"clteal", 0x808000},
        {"clgray", 0x808080},
        {"clgrey", 0x808080},
        {"clsilver", 0xC0C0C0},
        {"clred", 0x0000FF},
        {"cllime", 0x00FF00},
        {"clyellow", 0x00FFFF},
        {"clblue", 0xFF0000},
        {"clfuchsia", 0xFF00FF},
        {"claqua", 0xFFFF00},
        {"clwhite", 0xFFFFFF},
        {"clltgray", 0xC0C0C0},
        {"cldkgray", 0x808080},
        {"clmoneygreen", 0xC0DCC0},
        {"clskyblue", 0xF0CAA6},
        {"clcream", 0xF0FBFF},
        {"clmedgray", 0xA4A0A0},
        {"clnone", 0x1FFFFFFF},
        {"cltransparent", 0x1FFFFFFF},
        {"clwindow", -16777211},
        {"clwindowtext", -16777208},
        {"clbtnface", -16777201},
        {"fsbold", 1},
        {"fsitalic", 2},
        {"fsunderline", 4},
        {"fsstrikeout", 8},
        {"ftleft", 1},
        {"ftright", 2},
        {"fttop", 4},
        {"ftbottom", 8},
    };
    for (const auto &[name, value] : values)
        c.insert(QString::fromLatin1(name), ReportValue::fromInteger(value));
    return c;
}

// A text set as a report variable in quotes, as the format's own scripts write it for a
// variable that prints text (`Set('Title', '''Patients''')`), prints without them.
ReportValue variableValue(const ReportValue &v)
{
    if (v.type() != ReportValue::Type::Text)
        return v;
    const QString t = v.text();
    if (t.size() >= 2 && t.startsWith(u'\'') && t.endsWith(u'\'') &&
        !t.mid(1, t.size() - 2).remove(QStringLiteral("''")).contains(u'\''))
        return ReportValue::fromText(
            t.mid(1, t.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
    return v;
}

} // namespace

ScriptInterpreter::ScriptInterpreter(const ScriptProgram &program, ScriptHost &host,
                                     ExpressionContext &report)
    : m_program(program), m_host(host), m_report(&report), m_constants(builtInConstants())
{
}

void ScriptInterpreter::fail(const QString &message, int line) const
{
    throw ScriptError{message, line};
}

void ScriptInterpreter::step(int line)
{
    m_line = line;
    if (++m_steps > m_limits.stepsPerEvent)
        fail(QStringLiteral("the script stopped after %1 steps")
                 .arg(counted(m_limits.stepsPerEvent)),
             line);
    if (++m_totalSteps > m_limits.stepsPerReport)
        fail(QStringLiteral("the script stopped after %1 steps in this report")
                 .arg(counted(m_limits.stepsPerReport)),
             line);
}

void ScriptInterpreter::start()
{
    m_steps = 0;
    for (const ScriptVariable &v : m_program.globals) {
        ReportValue value = emptyValueOf(v.type);
        if (v.initial)
            value = evaluate(*v.initial, v.line);
        (v.type.isEmpty() ? m_constants : m_globals).insert(v.name.toCaseFolded(), value);
    }
    m_frames.clear();
    m_frames.push_back(Frame());
    execute(m_program.main);
    m_frames.clear();
}

void ScriptInterpreter::runEvent(const QString &name, const QString &sender)
{
    const ScriptRoutine *r = m_program.routine(name);
    if (!r)
        fail(QStringLiteral("the event's routine %1 is not in the script").arg(name), 0);
    m_steps = 0;
    m_frames.clear();
    std::vector<ReportValue> args;
    if (!r->parameters.isEmpty())
        args.push_back(ReportValue::fromText(sender)); // Sender, as its name
    args.resize(size_t(r->parameters.size()));
    runRoutine(*r, args, sender);
    m_frames.clear();
}

std::optional<ReportValue> ScriptInterpreter::global(const QString &name) const
{
    const auto it = m_globals.constFind(name.toCaseFolded());
    if (it == m_globals.constEnd())
        return std::nullopt;
    return *it;
}

ReportValue ScriptInterpreter::runRoutine(const ScriptRoutine &r,
                                          const std::vector<ReportValue> &args,
                                          const QString &sender)
{
    if (int(m_frames.size()) >= m_limits.callDepth)
        fail(QStringLiteral("routines call each other more than %1 deep").arg(m_limits.callDepth),
             m_line);
    if (args.size() != size_t(r.parameters.size()))
        fail(QStringLiteral("%1 takes %2 values, not %3")
                 .arg(r.name)
                 .arg(r.parameters.size())
                 .arg(args.size()),
             m_line);
    Frame f;
    f.routine = &r;
    f.sender = sender.isEmpty() && !m_frames.empty() ? m_frames.back().sender : sender;
    for (qsizetype i = 0; i < r.parameters.size(); ++i)
        f.locals.insert(r.parameters[i], args[size_t(i)]);
    const int callerLine = m_line;
    m_frames.push_back(std::move(f));
    struct Pop
    {
        std::vector<Frame> &frames;
        ~Pop() { frames.pop_back(); }
    } pop{m_frames};
    for (const ScriptVariable &v : r.locals) {
        ReportValue value = emptyValueOf(v.type);
        if (v.initial)
            value = evaluate(*v.initial, v.line);
        m_frames.back().locals.insert(v.name.toCaseFolded(), value);
    }
    if (r.isFunction)
        m_frames.back().locals.insert(QStringLiteral("result"), ReportValue());
    execute(r.body);
    m_line = callerLine;
    return r.isFunction ? m_frames.back().locals.value(QStringLiteral("result")) : ReportValue();
}

ReportValue ScriptInterpreter::evaluate(const ExprNode &node, int line)
{
    m_line = line;
    try {
        return evaluateNode(node, *this);
    } catch (const EvalFailure &f) {
        fail(f.message, line);
    }
}

ScriptInterpreter::Flow ScriptInterpreter::executeLoopBody(const ScriptStatement &s)
{
    return s.first ? execute(*s.first) : Flow::Normal;
}

ScriptInterpreter::Flow ScriptInterpreter::execute(const ScriptStatement &s)
{
    using K = ScriptStatement::Kind;
    step(s.line);
    switch (s.kind) {
    case K::Empty:
        return Flow::Normal;
    case K::Block:
        for (const auto &child : s.body) {
            const Flow f = execute(*child);
            if (f != Flow::Normal)
                return f;
        }
        return Flow::Normal;
    case K::Assign:
        assign(*s.target, evaluate(*s.value, s.line), s.line);
        return Flow::Normal;
    case K::Call:
        callStatement(*s.value, s.line);
        return Flow::Normal;
    case K::If:
        if (truthOf(evaluate(*s.value, s.line)))
            return s.first ? execute(*s.first) : Flow::Normal;
        return s.second ? execute(*s.second) : Flow::Normal;
    case K::Case: {
        const ReportValue v = evaluate(*s.value, s.line);
        for (const ScriptStatement::CaseBranch &b : s.branches)
            for (const ScriptStatement::CaseLabel &l : b.labels) {
                const ReportValue from = evaluate(*l.from, s.line);
                const bool hit = l.to ? compareValues(v, from) >= 0 &&
                                            compareValues(v, evaluate(*l.to, s.line)) <= 0
                                      : compareValues(v, from) == 0;
                if (hit)
                    return execute(*b.statement);
            }
        for (const auto &child : s.body) {
            const Flow f = execute(*child);
            if (f != Flow::Normal)
                return f;
        }
        return Flow::Normal;
    }
    case K::For: {
        const ReportValue from = evaluate(*s.value, s.line);
        const ReportValue to = evaluate(*s.limit, s.line);
        double a = 0, b = 0;
        if (!from.toNumber(&a) || !to.toNumber(&b))
            fail(QStringLiteral("a for loop counts whole numbers"), s.line);
        const qint64 first = qint64(a), last = qint64(b);
        for (qint64 i = first; s.down ? i >= last : i <= last; s.down ? --i : ++i) {
            setVariable(s.variable, ReportValue::fromInteger(i), s.line);
            const Flow f = executeLoopBody(s);
            if (f == Flow::Break)
                break;
            if (f == Flow::Exit)
                return f;
            step(s.line);
        }
        return Flow::Normal;
    }
    case K::While:
        while (truthOf(evaluate(*s.value, s.line))) {
            const Flow f = executeLoopBody(s);
            if (f == Flow::Break)
                break;
            if (f == Flow::Exit)
                return f;
            step(s.line);
        }
        return Flow::Normal;
    case K::Repeat:
        for (;;) {
            Flow f = Flow::Normal;
            for (const auto &child : s.body) {
                f = execute(*child);
                if (f != Flow::Normal)
                    break;
            }
            if (f == Flow::Break)
                break;
            if (f == Flow::Exit)
                return f;
            if (truthOf(evaluate(*s.value, s.line)))
                break;
            step(s.line);
        }
        return Flow::Normal;
    case K::Exit:
        return Flow::Exit;
    case K::Break:
        return Flow::Break;
    case K::Continue:
        return Flow::Continue;
    }
    return Flow::Normal;
}

void ScriptInterpreter::callStatement(const ExprNode &node, int line)
{
    // Inc and Dec change the variable they are given.
    if (node.op == ExprOp::UserCall && (node.name.compare(u"inc", Qt::CaseInsensitive) == 0 ||
                                        node.name.compare(u"dec", Qt::CaseInsensitive) == 0)) {
        if (node.args.empty() || node.args.size() > 2 ||
            (node.args[0]->op != ExprOp::Name && node.args[0]->op != ExprOp::Member))
            fail(QStringLiteral("%1 needs a variable").arg(node.name), line);
        const ReportValue by =
            node.args.size() > 1 ? evaluate(*node.args[1], line) : ReportValue::fromInteger(1);
        const ReportValue now = evaluate(*node.args[0], line);
        if (now.type() != ReportValue::Type::Integer || by.type() != ReportValue::Type::Integer)
            fail(QStringLiteral("%1 needs whole numbers").arg(node.name), line);
        const bool up = node.name.compare(u"inc", Qt::CaseInsensitive) == 0;
        assign(*node.args[0],
               ReportValue::fromInteger(up ? now.integer() + by.integer()
                                           : now.integer() - by.integer()),
               line);
        return;
    }
    if (node.op == ExprOp::Name) {
        // A procedure without brackets.
        if (const ScriptRoutine *r = m_program.routine(node.name)) {
            runRoutine(*r, {}, QString());
            return;
        }
        fail(QStringLiteral("%1 is not a procedure").arg(node.name), line);
    }
    evaluate(node, line);
}

ReportValue *ScriptInterpreter::findVariable(const QString &folded)
{
    if (!m_frames.empty()) {
        Frame &f = m_frames.back();
        auto it = f.locals.find(folded);
        if (it != f.locals.end())
            return &*it;
        // A function's own name stands for its result.
        if (f.routine && f.routine->isFunction && f.routine->name.toCaseFolded() == folded)
            return &f.locals[QStringLiteral("result")];
    }
    auto it = m_globals.find(folded);
    return it == m_globals.end() ? nullptr : &*it;
}

void ScriptInterpreter::setVariable(const QString &name, const ReportValue &value, int line)
{
    ReportValue *v = findVariable(name.toCaseFolded());
    if (!v) {
        if (m_constants.contains(name.toCaseFolded()))
            fail(QStringLiteral("%1 is a constant").arg(name), line);
        fail(QStringLiteral("unknown variable %1").arg(name), line);
    }
    *v = value;
}

QStringList ScriptInterpreter::resolved(const QStringList &path) const
{
    if (path.isEmpty() || m_frames.empty() || path[0].compare(u"sender", Qt::CaseInsensitive))
        return path;
    QStringList out = path;
    out[0] = m_frames.back().sender;
    return out;
}

void ScriptInterpreter::assign(const ExprNode &target, const ReportValue &value, int line)
{
    if (target.op == ExprOp::Name) {
        setVariable(target.name, value, line);
        return;
    }
    std::vector<ReportValue> args;
    for (const auto &a : target.args)
        args.push_back(evaluate(*a, line));
    const QStringList path = resolved(target.path);
    if (path.size() == 2 && !path[0].compare(u"report", Qt::CaseInsensitive) &&
        !path[1].compare(u"variables", Qt::CaseInsensitive)) {
        if (args.size() != 1)
            fail(QStringLiteral("Report.Variables takes a name"), line);
        m_reportVariables.insert(valueText(args[0], formatSettings()).toCaseFolded(),
                                 variableValue(value));
        return;
    }
    bool known = false;
    try {
        known = m_host.setValue(path, args, value);
    } catch (const EvalFailure &f) {
        fail(f.message, line);
    }
    if (!known)
        fail(QStringLiteral("unknown property %1").arg(target.path.join(u'.')), line);
}

std::optional<ReportValue> ScriptInterpreter::field(const QString &dataSet, const QString &column)
{
    return m_report->field(dataSet, column);
}

std::optional<ReportValue> ScriptInterpreter::variable(const QString &name)
{
    const QString folded = name.toCaseFolded();
    if (ReportValue *v = findVariable(folded))
        return *v;
    const auto c = m_constants.constFind(folded);
    if (c != m_constants.constEnd())
        return *c;
    if (const ScriptRoutine *r = m_program.routine(name); r && r->isFunction)
        return runRoutine(*r, {}, QString());
    const auto set = m_reportVariables.constFind(folded);
    if (set != m_reportVariables.constEnd())
        return *set;
    return m_report->variable(name);
}

ReportValue ScriptInterpreter::systemValue(SystemValue which)
{
    return m_report->systemValue(which);
}

std::optional<ReportValue> ScriptInterpreter::aggregate(const AggregateCall &call)
{
    return m_report->aggregate(call);
}

const FormatSettings &ScriptInterpreter::formatSettings() const
{
    return m_report->formatSettings();
}

std::optional<ReportValue> ScriptInterpreter::member(const QStringList &written,
                                                     const std::vector<ReportValue> &args)
{
    const QStringList path = resolved(written);
    if (path.size() == 2 && !path[0].compare(u"report", Qt::CaseInsensitive) &&
        !path[1].compare(u"variables", Qt::CaseInsensitive) && args.size() == 1)
        return call(QStringLiteral("Get"), args);
    return m_host.value(path, args);
}

std::optional<ReportValue> ScriptInterpreter::call(const QString &name,
                                                   const std::vector<ReportValue> &args)
{
    if (const ScriptRoutine *r = m_program.routine(name))
        return runRoutine(*r, args, QString());
    const QString folded = name.toCaseFolded();
    if (folded == u"set" && args.size() == 2) {
        m_reportVariables.insert(valueText(args[0], formatSettings()).toCaseFolded(),
                                 variableValue(args[1]));
        return ReportValue();
    }
    if (folded == u"get" && args.size() == 1) {
        const QString key = valueText(args[0], formatSettings());
        const auto set = m_reportVariables.constFind(key.toCaseFolded());
        if (set != m_reportVariables.constEnd())
            return *set;
        if (std::optional<ReportValue> v = m_report->variable(key))
            return v;
        throw EvalFailure{QStringLiteral("unknown variable %1").arg(key)};
    }
    // Messages to the user have no place in a report being printed.
    if (folded == u"showmessage")
        return ReportValue();
    return std::nullopt;
}

} // namespace report
