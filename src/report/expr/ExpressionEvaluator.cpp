#include "report/expr/ExprNode.h"

#include "platform/EngineError.h"
#include "report/expr/DateRoutines.h"
#include "report/expr/DelphiFormat.h"
#include "report/expr/TextLimit.h"
#include "report/expr/ValueText.h"

#include <cmath>
#include <limits>

namespace report {

namespace {

using T = ReportValue::Type;

[[noreturn]] void failEval(const QString &message)
{
    throw EvalFailure{message};
}

QString typeName(const ReportValue &v)
{
    switch (v.type()) {
    case T::Null:
        return QStringLiteral("an empty value");
    case T::Integer:
        return QStringLiteral("a whole number");
    case T::Real:
        return QStringLiteral("a number");
    case T::Text:
        return QStringLiteral("a text");
    case T::Blob:
        return QStringLiteral("binary data");
    case T::Boolean:
        return QStringLiteral("a truth value");
    case T::DateTime:
        return QStringLiteral("a date");
    }
    return {};
}

double number(const ReportValue &v, const char *what)
{
    double d = 0;
    if (!v.toNumber(&d))
        failEval(QStringLiteral("%1 needs a number, not %2").arg(QLatin1String(what), typeName(v)));
    return d;
}

// A whole number if the value is one (a whole number's text included).
bool wholeNumber(const ReportValue &v, qint64 *out)
{
    if (v.type() == T::Integer || v.type() == T::Boolean) {
        *out = v.integer();
        return true;
    }
    if (v.type() == T::Text) {
        bool ok = false;
        const qint64 n = v.text().trimmed().toLongLong(&ok);
        if (ok)
            *out = n;
        return ok;
    }
    return false;
}

qint64 integerArg(const ReportValue &v, const char *what)
{
    qint64 n = 0;
    if (wholeNumber(v, &n))
        return n;
    const double d = number(v, what);
    if (std::fabs(d) > 9.0e18)
        failEval(QStringLiteral("%1: the number is too large").arg(QLatin1String(what)));
    return qint64(delphiRound(d));
}

double dateArg(const ReportValue &v, const char *what)
{
    double days = 0;
    if (v.type() == T::Text && parseStoredDateTime(v.text(), &days))
        return days;
    return number(v, what);
}

ReportValue numberValue(double d)
{
    return ReportValue::fromReal(d);
}

// Integer arithmetic while it fits, real arithmetic after.
ReportValue arithmetic(ExprOp op, const ReportValue &a, const ReportValue &b)
{
    qint64 x = 0, y = 0;
    const bool ints = (a.type() == T::Integer || a.type() == T::Boolean) &&
                      (b.type() == T::Integer || b.type() == T::Boolean);
    if (ints) {
        x = a.integer();
        y = b.integer();
        qint64 r = 0;
        switch (op) {
        case ExprOp::Add:
            if (!__builtin_add_overflow(x, y, &r))
                return ReportValue::fromInteger(r);
            break;
        case ExprOp::Sub:
            if (!__builtin_sub_overflow(x, y, &r))
                return ReportValue::fromInteger(r);
            break;
        case ExprOp::Mul:
            if (!__builtin_mul_overflow(x, y, &r))
                return ReportValue::fromInteger(r);
            break;
        default:
            break;
        }
    }
    const double p = number(a, "arithmetic"), q = number(b, "arithmetic");
    double r = 0;
    switch (op) {
    case ExprOp::Add:
        r = p + q;
        break;
    case ExprOp::Sub:
        r = p - q;
        break;
    case ExprOp::Mul:
        r = p * q;
        break;
    case ExprOp::Div:
        if (q == 0)
            failEval(QStringLiteral("division by zero"));
        r = p / q;
        break;
    default:
        break;
    }
    // A date moved by a number of days stays a date.
    const bool date = (a.type() == T::DateTime) != (b.type() == T::DateTime) &&
                      (op == ExprOp::Add || (op == ExprOp::Sub && a.type() == T::DateTime));
    return date ? ReportValue::fromDateTime(r) : numberValue(r);
}

// A text that reads as a number as that number (a whole one as an integer); NULL else.
ReportValue numberOfText(const ReportValue &t)
{
    qint64 whole = 0;
    if (wholeNumber(t, &whole))
        return ReportValue::fromInteger(whole);
    double d = 0;
    return t.toNumber(&d) ? ReportValue::fromReal(d) : ReportValue();
}

// Two texts one after the other, held to one character past what a memo prints: an
// expression adding a long text to itself again and again stays within bounds.
QString joined(const QString &a, const QString &b)
{
    constexpr qsizetype most = kMaxMemoTextLength + 1;
    if (a.size() >= most)
        return a.left(most);
    QString out = a;
    out += QStringView(b).left(most - a.size());
    return out;
}

ReportValue add(const ReportValue &a, const ReportValue &b, const FormatSettings &settings)
{
    if (a.isNull() || b.isNull())
        return {};
    if (a.type() == T::Text && b.type() == T::Text)
        return ReportValue::fromText(joined(a.text(), b.text()));
    if (a.type() == T::Text || b.type() == T::Text) {
        // A text that reads as a number adds as one; any other text joins the other value's
        // printed form.
        const ReportValue &t = a.type() == T::Text ? a : b;
        const ReportValue &other = a.type() == T::Text ? b : a;
        const ReportValue number = numberOfText(t);
        if (!number.isNull() && (other.isNumber() || other.type() == T::DateTime))
            return a.type() == T::Text ? arithmetic(ExprOp::Add, number, b)
                                       : arithmetic(ExprOp::Add, a, number);
        return ReportValue::fromText(joined(valueText(a, settings), valueText(b, settings)));
    }
    return arithmetic(ExprOp::Add, a, b);
}

// -1, 0, 1; NULL equals NULL and sorts before everything else.
int compare(const ReportValue &a, const ReportValue &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    double x = 0, y = 0;
    const bool textA = a.type() == T::Text, textB = b.type() == T::Text;
    if (textA && textB) {
        const int c = a.text().compare(b.text());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (a.toNumber(&x) && b.toNumber(&y)) {
        if (a.type() == T::Integer && b.type() == T::Integer)
            return a.integer() < b.integer() ? -1 : (a.integer() > b.integer() ? 1 : 0);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A text that does not read as a number against a number: compare the texts.
    static const FormatSettings c = FormatSettings::english();
    const int r = valueText(a, c).compare(valueText(b, c));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool truth(const ReportValue &v)
{
    switch (v.type()) {
    case T::Boolean:
    case T::Integer:
        return v.integer() != 0;
    case T::Real:
    case T::DateTime:
        return v.real() != 0;
    case T::Text: {
        if (v.text().trimmed().compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        double d = 0;
        return v.toNumber(&d) && d != 0;
    }
    case T::Null:
    case T::Blob:
        return false;
    }
    return false;
}

ReportValue logical(ExprOp op, const ReportValue &a, const ReportValue &b)
{
    // Whole numbers combine bit by bit, as in Pascal; anything else as truth values.
    if (a.type() == T::Integer && b.type() == T::Integer) {
        const qint64 x = a.integer(), y = b.integer();
        return ReportValue::fromInteger(op == ExprOp::And  ? (x & y)
                                        : op == ExprOp::Or ? (x | y)
                                                           : (x ^ y));
    }
    const bool x = truth(a), y = truth(b);
    return ReportValue::fromBoolean(op == ExprOp::And  ? (x && y)
                                    : op == ExprOp::Or ? (x || y)
                                                       : (x != y));
}

QString textArg(const ReportValue &v, const FormatSettings &settings)
{
    return valueText(v, settings);
}

std::vector<ReportValue> argumentValues(const ExprNode &n, ExpressionContext &ctx)
{
    std::vector<ReportValue> values;
    values.reserve(n.args.size());
    for (const auto &arg : n.args)
        values.push_back(evaluateNode(*arg, ctx));
    return values;
}

ReportValue callFunction(const ExprNode &n, ExpressionContext &ctx)
{
    const FormatSettings &fs = ctx.formatSettings();
    if (n.function == Function::Iif) {
        const ReportValue cond = evaluateNode(*n.args[0], ctx);
        return evaluateNode(*n.args[truth(cond) ? 1 : 2], ctx);
    }
    if (n.function == Function::Format) {
        std::vector<ReportValue> args;
        if (n.args[1]->op == ExprOp::Array) {
            for (const auto &item : n.args[1]->args)
                args.push_back(evaluateNode(*item, ctx));
        } else {
            args.push_back(evaluateNode(*n.args[1], ctx));
        }
        try {
            return ReportValue::fromText(
                delphiFormat(textArg(evaluateNode(*n.args[0], ctx), fs), args, fs));
        } catch (const EngineError &e) {
            failEval(e.message());
        }
    }
    const std::vector<ReportValue> a = argumentValues(n, ctx);
    switch (n.function) {
    case Function::Iif:
        break;
    case Function::IntToStr:
        return ReportValue::fromText(QString::number(integerArg(a[0], "IntToStr")));
    case Function::FloatToStr:
        return ReportValue::fromText(floatToStr(number(a[0], "FloatToStr"), fs));
    case Function::StrToInt: {
        const QString t = textArg(a[0], fs).trimmed();
        bool ok = false;
        const qint64 v = t.startsWith(u'$') ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok);
        if (!ok)
            failEval(QStringLiteral("'%1' is not a valid integer value").arg(t));
        return ReportValue::fromInteger(v);
    }
    case Function::StrToFloat: {
        QString t = textArg(a[0], fs).trimmed();
        t.replace(fs.decimalSeparator, u'.');
        double d = 0;
        if (!ReportValue::fromText(t).toNumber(&d))
            failEval(
                QStringLiteral("'%1' is not a valid floating point value").arg(textArg(a[0], fs)));
        return ReportValue::fromReal(d);
    }
    case Function::Format:
        break; // above
    case Function::FormatFloat:
        return ReportValue::fromText(
            formatFloat(textArg(a[0], fs), number(a[1], "FormatFloat"), fs));
    case Function::FormatDateTime:
        return ReportValue::fromText(
            formatDateTime(textArg(a[0], fs), dateArg(a[1], "FormatDateTime"), fs));
    case Function::Round: {
        const double d = number(a[0], "Round");
        if (std::fabs(d) > 9.0e18)
            failEval(QStringLiteral("Round: the number is too large"));
        return ReportValue::fromInteger(qint64(delphiRound(d)));
    }
    case Function::Trunc: {
        const double d = number(a[0], "Trunc");
        if (std::fabs(d) > 9.0e18)
            failEval(QStringLiteral("Trunc: the number is too large"));
        return ReportValue::fromInteger(qint64(std::trunc(d)));
    }
    case Function::Abs:
        if (a[0].type() == T::Integer && a[0].integer() != std::numeric_limits<qint64>::min())
            return ReportValue::fromInteger(std::abs(a[0].integer()));
        return ReportValue::fromReal(std::fabs(number(a[0], "Abs")));
    case Function::Frac: {
        const double d = number(a[0], "Frac");
        return ReportValue::fromReal(d - std::trunc(d));
    }
    case Function::Int:
        return ReportValue::fromReal(std::trunc(number(a[0], "Int")));
    case Function::Copy: {
        // Characters count from 1; a start before 1 counts as 1, a count past the end
        // takes the rest.
        const QString s = textArg(a[0], fs);
        qint64 from = integerArg(a[1], "Copy");
        qint64 count = a.size() > 2 ? integerArg(a[2], "Copy") : qint64(s.size());
        if (from < 1)
            from = 1;
        if (from > s.size() || count <= 0)
            return ReportValue::fromText(QString());
        return ReportValue::fromText(
            s.mid(qsizetype(from - 1), qsizetype(std::min<qint64>(count, s.size()))));
    }
    case Function::Length:
        return ReportValue::fromInteger(textArg(a[0], fs).size());
    case Function::Trim:
        return ReportValue::fromText(textArg(a[0], fs).trimmed());
    case Function::TrimLeft: {
        QString s = textArg(a[0], fs);
        qsizetype i = 0;
        while (i < s.size() && s[i].isSpace())
            ++i;
        return ReportValue::fromText(s.mid(i));
    }
    case Function::TrimRight: {
        QString s = textArg(a[0], fs);
        qsizetype i = s.size();
        while (i > 0 && s[i - 1].isSpace())
            --i;
        return ReportValue::fromText(s.left(i));
    }
    case Function::UpperCase:
        return ReportValue::fromText(textArg(a[0], fs).toUpper());
    case Function::LowerCase:
        return ReportValue::fromText(textArg(a[0], fs).toLower());
    case Function::Pos:
        return ReportValue::fromInteger(textArg(a[1], fs).indexOf(textArg(a[0], fs)) + 1);
    case Function::DateToStr:
        return ReportValue::fromText(dateToStr(dateArg(a[0], "DateToStr"), fs));
    case Function::TimeToStr:
        return ReportValue::fromText(timeToStr(dateArg(a[0], "TimeToStr"), fs));
    case Function::DateTimeToStr:
        return ReportValue::fromText(dateTimeToStr(dateArg(a[0], "DateTimeToStr"), fs));
    case Function::Chr:
        return ReportValue::fromText(QString(QChar(char16_t(integerArg(a[0], "Chr") & 0xFFFF))));
    case Function::VarToStr:
        return ReportValue::fromText(valueText(a[0], fs));
    case Function::Date:
    case Function::Time:
    case Function::Now:
        break; // parsed as system values
    case Function::DateRoutine: {
        std::vector<double> days;
        for (const ReportValue &v : a)
            days.push_back(dateArg(v, "the date routine"));
        return callDateRoutine(n.routine, days);
    }
    }
    failEval(QStringLiteral("the function cannot be called here"));
}

// The nodes only a script's expressions hold.
ReportValue scriptNode(const ExprNode &n, ExpressionContext &ctx)
{
    switch (n.op) {
    case ExprOp::Member: {
        const std::vector<ReportValue> args = argumentValues(n, ctx);
        if (std::optional<ReportValue> v = ctx.member(n.path, args))
            return *v;
        // Alias.column without quotes is still a column.
        if (n.path.size() == 2 && !n.hasArgs)
            if (std::optional<ReportValue> v = ctx.field(n.path[0], n.path[1]))
                return *v;
        failEval(QStringLiteral("unknown name %1").arg(n.path.join(u'.')));
    }
    case ExprOp::UserCall: {
        if (std::optional<ReportValue> v = ctx.call(n.name, argumentValues(n, ctx)))
            return *v;
        failEval(QStringLiteral("unknown function %1").arg(n.name));
    }
    case ExprOp::Set: {
        // A set of styles or sides is the bits of its members.
        qint64 bits = 0;
        for (const auto &arg : n.args)
            bits |= integerArg(evaluateNode(*arg, ctx), "a set");
        return ReportValue::fromInteger(bits);
    }
    case ExprOp::In: {
        const ReportValue a = evaluateNode(*n.args[0], ctx);
        if (n.args[1]->op == ExprOp::Set) {
            for (const auto &item : n.args[1]->args)
                if (compare(a, evaluateNode(*item, ctx)) == 0)
                    return ReportValue::fromBoolean(true);
            return ReportValue::fromBoolean(false);
        }
        const ReportValue b = evaluateNode(*n.args[1], ctx);
        return ReportValue::fromBoolean((integerArg(a, "in") & integerArg(b, "in")) != 0);
    }
    default:
        break;
    }
    failEval(QStringLiteral("the expression cannot be evaluated"));
}

} // namespace

ReportValue evaluateNode(const ExprNode &n, ExpressionContext &ctx)
{
    switch (n.op) {
    case ExprOp::Literal:
        return n.literal;
    case ExprOp::Field: {
        const std::optional<ReportValue> v = ctx.field(n.dataSet, n.name);
        if (!v)
            failEval(QStringLiteral("unknown field %1.\"%2\"").arg(n.dataSet, n.name));
        return *v;
    }
    case ExprOp::Name: {
        const std::optional<ReportValue> v = ctx.variable(n.name);
        if (!v)
            failEval(ctx.missingValue(n.name));
        return *v;
    }
    case ExprOp::System:
        return ctx.systemValue(n.system);
    case ExprOp::Array:
        // Brackets around one value, as conditions copied from a memo have them, are that
        // value; a longer list belongs to Format only.
        if (n.args.size() == 1)
            return evaluateNode(*n.args[0], ctx);
        failEval(QStringLiteral("a list of values stands only in Format"));
    case ExprOp::Call:
        return callFunction(n, ctx);
    case ExprOp::Aggregate: {
        const std::optional<ReportValue> v = ctx.aggregate(*n.aggregate);
        if (!v)
            failEval(QStringLiteral("%1 cannot be totalled here").arg(n.aggregate->text()));
        return *v;
    }
    case ExprOp::Neg: {
        const ReportValue v = evaluateNode(*n.args[0], ctx);
        if (v.isNull())
            return v;
        if (v.type() == T::Integer && v.integer() != std::numeric_limits<qint64>::min())
            return ReportValue::fromInteger(-v.integer());
        return ReportValue::fromReal(-number(v, "a minus sign"));
    }
    case ExprOp::Not: {
        const ReportValue v = evaluateNode(*n.args[0], ctx);
        if (v.type() == T::Integer)
            return ReportValue::fromInteger(~v.integer());
        return ReportValue::fromBoolean(!truth(v));
    }
    case ExprOp::Member:
    case ExprOp::UserCall:
    case ExprOp::Set:
    case ExprOp::In:
        return scriptNode(n, ctx);
    default:
        break;
    }
    const ReportValue a = evaluateNode(*n.args[0], ctx);
    // "and" and "or" of truth values do not need their right side when the left decides.
    if (n.op == ExprOp::And && a.type() == T::Boolean && !a.boolean())
        return a;
    if (n.op == ExprOp::Or && a.type() == T::Boolean && a.boolean())
        return a;
    const ReportValue b = evaluateNode(*n.args[1], ctx);
    switch (n.op) {
    case ExprOp::Add:
        return add(a, b, ctx.formatSettings());
    case ExprOp::Sub:
    case ExprOp::Mul:
    case ExprOp::Div:
        if (a.isNull() || b.isNull())
            return {};
        return arithmetic(n.op, a, b);
    case ExprOp::IntDiv:
    case ExprOp::Mod: {
        if (a.isNull() || b.isNull())
            return {};
        const qint64 x = integerArg(a, n.op == ExprOp::Mod ? "mod" : "div");
        const qint64 y = integerArg(b, n.op == ExprOp::Mod ? "mod" : "div");
        if (y == 0)
            failEval(QStringLiteral("division by zero"));
        if (x == std::numeric_limits<qint64>::min() && y == -1)
            return ReportValue::fromInteger(n.op == ExprOp::Mod ? 0 : x);
        return ReportValue::fromInteger(n.op == ExprOp::Mod ? x % y : x / y);
    }
    case ExprOp::And:
    case ExprOp::Or:
    case ExprOp::Xor:
        return logical(n.op, a, b);
    case ExprOp::Eq:
        return ReportValue::fromBoolean(compare(a, b) == 0);
    case ExprOp::Ne:
        return ReportValue::fromBoolean(compare(a, b) != 0);
    case ExprOp::Lt:
        return ReportValue::fromBoolean(compare(a, b) < 0);
    case ExprOp::Le:
        return ReportValue::fromBoolean(compare(a, b) <= 0);
    case ExprOp::Gt:
        return ReportValue::fromBoolean(compare(a, b) > 0);
    case ExprOp::Ge:
        return ReportValue::fromBoolean(compare(a, b) >= 0);
    default:
        break;
    }
    failEval(QStringLiteral("the expression cannot be evaluated"));
}

} // namespace report

namespace report {

bool isTrue(const EvalResult &result)
{
    return result.ok && truth(result.value);
}

int compareValues(const ReportValue &a, const ReportValue &b)
{
    return compare(a, b);
}

bool truthOf(const ReportValue &value)
{
    return truth(value);
}

} // namespace report
