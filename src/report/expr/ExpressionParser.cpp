#include "report/expr/ExpressionParser.h"

#include "report/expr/DateRoutines.h"

#include <QHash>
#include <QLocale>

namespace report {

namespace {

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

std::unique_ptr<ExprNode> node(ExprOp op)
{
    auto n = std::make_unique<ExprNode>();
    n->op = op;
    return n;
}

std::unique_ptr<ExprNode> binary(ExprOp op, std::unique_ptr<ExprNode> a,
                                 std::unique_ptr<ExprNode> b)
{
    auto n = node(op);
    n->args.push_back(std::move(a));
    n->args.push_back(std::move(b));
    return n;
}

const QHash<QString, SystemValue> &systemNames()
{
    static const QHash<QString, SystemValue> names = {
        {QStringLiteral("page"), SystemValue::Page},
        {QStringLiteral("page#"), SystemValue::Page},
        {QStringLiteral("totalpages"), SystemValue::TotalPages},
        {QStringLiteral("totalpages#"), SystemValue::TotalPages},
        {QStringLiteral("line"), SystemValue::Line},
        {QStringLiteral("line#"), SystemValue::Line},
        {QStringLiteral("date"), SystemValue::Date},
        {QStringLiteral("time"), SystemValue::Time},
        {QStringLiteral("now"), SystemValue::Now},
    };
    return names;
}

struct FunctionInfo
{
    Function function;
    int minArgs, maxArgs;
};

const QHash<QString, FunctionInfo> &functions()
{
    static const QHash<QString, FunctionInfo> table = {
        {QStringLiteral("iif"), {Function::Iif, 3, 3}},
        {QStringLiteral("inttostr"), {Function::IntToStr, 1, 1}},
        {QStringLiteral("floattostr"), {Function::FloatToStr, 1, 1}},
        {QStringLiteral("strtoint"), {Function::StrToInt, 1, 1}},
        {QStringLiteral("strtofloat"), {Function::StrToFloat, 1, 1}},
        {QStringLiteral("format"), {Function::Format, 2, 2}},
        {QStringLiteral("formatfloat"), {Function::FormatFloat, 2, 2}},
        {QStringLiteral("formatdatetime"), {Function::FormatDateTime, 2, 2}},
        {QStringLiteral("round"), {Function::Round, 1, 1}},
        {QStringLiteral("trunc"), {Function::Trunc, 1, 1}},
        {QStringLiteral("abs"), {Function::Abs, 1, 1}},
        {QStringLiteral("frac"), {Function::Frac, 1, 1}},
        {QStringLiteral("int"), {Function::Int, 1, 1}},
        {QStringLiteral("copy"), {Function::Copy, 2, 3}},
        {QStringLiteral("length"), {Function::Length, 1, 1}},
        {QStringLiteral("trim"), {Function::Trim, 1, 1}},
        {QStringLiteral("trimleft"), {Function::TrimLeft, 1, 1}},
        {QStringLiteral("trimright"), {Function::TrimRight, 1, 1}},
        {QStringLiteral("uppercase"), {Function::UpperCase, 1, 1}},
        {QStringLiteral("ansiuppercase"), {Function::UpperCase, 1, 1}},
        {QStringLiteral("lowercase"), {Function::LowerCase, 1, 1}},
        {QStringLiteral("ansilowercase"), {Function::LowerCase, 1, 1}},
        {QStringLiteral("pos"), {Function::Pos, 2, 2}},
        {QStringLiteral("date"), {Function::Date, 0, 0}},
        {QStringLiteral("time"), {Function::Time, 0, 0}},
        {QStringLiteral("now"), {Function::Now, 0, 0}},
        {QStringLiteral("datetostr"), {Function::DateToStr, 1, 1}},
        {QStringLiteral("timetostr"), {Function::TimeToStr, 1, 1}},
        {QStringLiteral("datetimetostr"), {Function::DateTimeToStr, 1, 1}},
        {QStringLiteral("chr"), {Function::Chr, 1, 1}},
        {QStringLiteral("vartostr"), {Function::VarToStr, 1, 1}},
    };
    return table;
}

const QHash<QString, AggregateFunction> &aggregateNames()
{
    static const QHash<QString, AggregateFunction> names = {
        {QStringLiteral("sum"), AggregateFunction::Sum},
        {QStringLiteral("count"), AggregateFunction::Count},
        {QStringLiteral("avg"), AggregateFunction::Avg},
        {QStringLiteral("min"), AggregateFunction::Min},
        {QStringLiteral("max"), AggregateFunction::Max},
    };
    return names;
}

} // namespace

qsizetype skipScriptBlanks(QStringView text, qsizetype from)
{
    qsizetype p = from;
    const qsizetype n = text.size();
    for (;;) {
        while (p < n && text[p].isSpace())
            ++p;
        if (p + 1 < n && text[p] == u'/' && text[p + 1] == u'/') {
            while (p < n && text[p] != u'\n' && text[p] != u'\r')
                ++p;
        } else if (p < n && text[p] == u'{') {
            const qsizetype end = text.indexOf(u'}', p + 1);
            p = end < 0 ? n : end + 1;
        } else if (p + 1 < n && text[p] == u'(' && text[p + 1] == u'*') {
            const qsizetype end = text.indexOf(u"*)", p + 2);
            p = end < 0 ? n : end + 2;
        } else {
            return p;
        }
    }
}

bool isScriptReservedWord(QStringView word)
{
    static const QStringList words = {
        QStringLiteral("begin"),   QStringLiteral("end"),       QStringLiteral("if"),
        QStringLiteral("then"),    QStringLiteral("else"),      QStringLiteral("case"),
        QStringLiteral("of"),      QStringLiteral("for"),       QStringLiteral("to"),
        QStringLiteral("downto"),  QStringLiteral("do"),        QStringLiteral("while"),
        QStringLiteral("repeat"),  QStringLiteral("until"),     QStringLiteral("var"),
        QStringLiteral("const"),   QStringLiteral("procedure"), QStringLiteral("function"),
        QStringLiteral("with"),    QStringLiteral("try"),       QStringLiteral("except"),
        QStringLiteral("finally"), QStringLiteral("program"),   QStringLiteral("uses"),
        QStringLiteral("in"),      QStringLiteral("div"),       QStringLiteral("mod"),
        QStringLiteral("and"),     QStringLiteral("or"),        QStringLiteral("xor"),
        QStringLiteral("not"),     QStringLiteral("type"),      QStringLiteral("array"),
        QStringLiteral("record"),  QStringLiteral("class"),     QStringLiteral("raise"),
        QStringLiteral("goto"),    QStringLiteral("label"),
    };
    for (const QString &w : words)
        if (word.compare(w, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

ExpressionParser::ExpressionParser(const QString &text) : FText(text) {}

ExpressionParser::ExpressionParser(const QString &text, qsizetype from, bool script)
    : FText(text), FPos(from), FScript(script)
{
}

void ExpressionParser::fail(const QString &what) const
{
    // A script tells its line itself.
    if (FScript)
        throw EvalFailure{what, FPos};
    throw EvalFailure{QStringLiteral("%1 at position %2").arg(what).arg(FPos + 1)};
}

void ExpressionParser::skipBlanks()
{
    if (FScript) {
        FPos = skipScriptBlanks(FText, FPos);
        return;
    }
    while (FPos < FText.size() && FText[FPos].isSpace())
        ++FPos;
}

bool ExpressionParser::atEnd()
{
    skipBlanks();
    return FPos >= FText.size();
}

bool ExpressionParser::take(QStringView symbol)
{
    skipBlanks();
    if (QStringView(FText).mid(FPos).startsWith(symbol)) {
        FPos += symbol.size();
        return true;
    }
    return false;
}

bool ExpressionParser::takeWord(QStringView word)
{
    skipBlanks();
    const QStringView rest = QStringView(FText).mid(FPos);
    if (!rest.startsWith(word, Qt::CaseInsensitive))
        return false;
    if (rest.size() > word.size() && (isIdentChar(rest[word.size()]) || rest[word.size()] == u'#'))
        return false;
    FPos += word.size();
    return true;
}

QString ExpressionParser::identifier()
{
    skipBlanks();
    const qsizetype start = FPos;
    if (FPos >= FText.size() || !isIdentStart(FText[FPos]))
        return {};
    while (FPos < FText.size() && isIdentChar(FText[FPos]))
        ++FPos;
    if (FPos < FText.size() && FText[FPos] == u'#') // Page#, Line#, TotalPages#
        ++FPos;
    return FText.mid(start, FPos - start);
}

QString ExpressionParser::quoted(QChar quote)
{
    // At the opening quote; a doubled quote stands for itself.
    QString out;
    const qsizetype opening = FPos;
    ++FPos;
    while (FPos < FText.size()) {
        const QChar c = FText[FPos++];
        if (c == quote) {
            if (FPos < FText.size() && FText[FPos] == quote) {
                out += quote;
                ++FPos;
                continue;
            }
            return out;
        }
        out += c;
    }
    if (FScript) // where the text starts tells the script's line
        FPos = opening;
    fail(QStringLiteral("unterminated text"));
}

std::unique_ptr<ExprNode> ExpressionParser::parse()
{
    if (atEnd()) {
        auto n = node(ExprOp::Literal);
        return n;
    }
    auto n = comparison();
    if (!atEnd())
        fail(QStringLiteral("unexpected \"%1\"").arg(FText.mid(FPos, 10)));
    return n;
}

std::unique_ptr<ExprNode> ExpressionParser::parseExpression()
{
    if (atEnd())
        fail(QStringLiteral("a value is missing"));
    return comparison();
}

std::unique_ptr<ExprNode> ExpressionParser::comparison()
{
    auto left = additive();
    for (;;) {
        ExprOp op;
        if (take(u"<>"))
            op = ExprOp::Ne;
        else if (take(u"<="))
            op = ExprOp::Le;
        else if (take(u">="))
            op = ExprOp::Ge;
        else if (take(u"="))
            op = ExprOp::Eq;
        else if (take(u"<"))
            op = ExprOp::Lt;
        else if (take(u">"))
            op = ExprOp::Gt;
        else if (FScript && takeWord(u"in"))
            op = ExprOp::In;
        else
            return left;
        left = binary(op, std::move(left), additive());
    }
}

std::unique_ptr<ExprNode> ExpressionParser::additive()
{
    auto left = multiplicative();
    for (;;) {
        ExprOp op;
        if (take(u"+"))
            op = ExprOp::Add;
        else if (take(u"-"))
            op = ExprOp::Sub;
        else if (takeWord(u"or"))
            op = ExprOp::Or;
        else if (takeWord(u"xor"))
            op = ExprOp::Xor;
        else
            return left;
        left = binary(op, std::move(left), multiplicative());
    }
}

std::unique_ptr<ExprNode> ExpressionParser::multiplicative()
{
    auto left = unary();
    for (;;) {
        ExprOp op;
        if (take(u"*"))
            op = ExprOp::Mul;
        else if (take(u"/"))
            op = ExprOp::Div;
        else if (takeWord(u"div"))
            op = ExprOp::IntDiv;
        else if (takeWord(u"mod"))
            op = ExprOp::Mod;
        else if (takeWord(u"and"))
            op = ExprOp::And;
        else
            return left;
        left = binary(op, std::move(left), unary());
    }
}

std::unique_ptr<ExprNode> ExpressionParser::unary()
{
    // Every nesting (brackets, signs, arguments) passes here: a bound keeps a hostile text
    // from using up the stack, far above what any template writes.
    struct Depth
    {
        int &depth;
        explicit Depth(int &d) : depth(++d) {}
        ~Depth() { --depth; }
    } depth(FDepth);
    if (FDepth > 256)
        fail(QStringLiteral("the expression is nested too deeply"));
    if (takeWord(u"not")) {
        auto n = node(ExprOp::Not);
        n->args.push_back(unary());
        return n;
    }
    if (take(u"-")) {
        auto n = node(ExprOp::Neg);
        n->args.push_back(unary());
        return n;
    }
    if (take(u"+"))
        return unary();
    return primary();
}

std::unique_ptr<ExprNode> ExpressionParser::primary()
{
    if (atEnd())
        fail(QStringLiteral("a value is missing"));
    const qsizetype start = FPos;
    const QChar c = FText[FPos];
    if (c == u'(') {
        ++FPos;
        auto n = comparison();
        if (!take(u")"))
            fail(QStringLiteral("\")\" is missing"));
        return n;
    }
    if (c == u'\'' || c == u'"' ||
        (c == u'#' && FPos + 1 < FText.size() && FText[FPos + 1].isDigit())) {
        // Pascal writes one text of quoted pieces and character codes side by side:
        // 'Total:'#13#10'done'.
        QString chars;
        for (bool first = true;; first = false) {
            const bool quote = FPos < FText.size() && (FText[FPos] == u'\'' || FText[FPos] == u'"');
            // An expression of a memo takes a quoted text alone, or character codes alone.
            if (!FScript && !first && (quote || c != u'#'))
                break;
            if (quote) {
                chars += quoted(FText[FPos]);
            } else if (FPos + 1 < FText.size() && FText[FPos] == u'#' &&
                       FText[FPos + 1].isDigit()) {
                ++FPos;
                const qsizetype from = FPos;
                while (FPos < FText.size() && FText[FPos].isDigit())
                    ++FPos;
                chars += QChar(char16_t(FText.mid(from, FPos - from).toUInt() & 0xFFFF));
            } else {
                break;
            }
        }
        auto n = node(ExprOp::Literal);
        n->literal = ReportValue::fromText(chars);
        return n;
    }
    if (c.isDigit() || (c == u'.' && FPos + 1 < FText.size() && FText[FPos + 1].isDigit())) {
        while (FPos < FText.size() && FText[FPos].isDigit())
            ++FPos;
        bool real = false;
        if (FPos + 1 < FText.size() && FText[FPos] == u'.' && FText[FPos + 1].isDigit()) {
            real = true;
            ++FPos;
            while (FPos < FText.size() && FText[FPos].isDigit())
                ++FPos;
        }
        if (FPos < FText.size() && (FText[FPos] == u'e' || FText[FPos] == u'E')) {
            qsizetype p = FPos + 1;
            if (p < FText.size() && (FText[p] == u'+' || FText[p] == u'-'))
                ++p;
            if (p < FText.size() && FText[p].isDigit()) {
                real = true;
                FPos = p;
                while (FPos < FText.size() && FText[FPos].isDigit())
                    ++FPos;
            }
        }
        const QString number = FText.mid(start, FPos - start);
        auto n = node(ExprOp::Literal);
        bool ok = false;
        if (!real) {
            const qint64 v = number.toLongLong(&ok);
            if (ok) {
                n->literal = ReportValue::fromInteger(v);
                return n;
            }
        }
        n->literal = ReportValue::fromReal(QLocale::c().toDouble(number, &ok));
        if (!ok)
            fail(QStringLiteral("\"%1\" is not a number").arg(number));
        return n;
    }
    if (c == u'$') { // a hexadecimal number
        ++FPos;
        const qsizetype from = FPos;
        while (FPos < FText.size() && isIdentChar(FText[FPos]))
            ++FPos;
        bool ok = false;
        const qint64 v = FText.mid(from, FPos - from).toLongLong(&ok, 16);
        if (!ok)
            fail(QStringLiteral("a hexadecimal number is expected"));
        auto n = node(ExprOp::Literal);
        n->literal = ReportValue::fromInteger(v);
        return n;
    }
    if (c == u'<') {
        // A reference in angle brackets: <Report."col">, <Page#>, <UserName>. The text
        // inside may quote a '>' in the column's name.
        qsizetype p = FPos + 1;
        bool inQuote = false;
        while (p < FText.size() && (inQuote || FText[p] != u'>')) {
            if (FText[p] == u'"')
                inQuote = !inQuote;
            ++p;
        }
        if (p >= FText.size())
            fail(QStringLiteral("\">\" is missing"));
        const QString inside = FText.mid(FPos + 1, p - FPos - 1);
        FPos = p + 1;
        return reference(inside);
    }
    if (c == u'[') {
        ++FPos;
        auto n = node(FScript ? ExprOp::Set : ExprOp::Array);
        n->args = arguments(u']');
        return n;
    }
    const QString name = identifier();
    if (name.isEmpty())
        fail(QStringLiteral("unexpected \"%1\"").arg(c));
    if (FScript && isScriptReservedWord(name)) {
        FPos = start;
        fail(QStringLiteral("unexpected \"%1\"").arg(name));
    }
    skipBlanks();
    if (FPos < FText.size() && FText[FPos] == u'(') {
        return call(name, start);
    }
    if (FScript && FPos + 1 < FText.size() && FText[FPos] == u'.' && FText[FPos + 1] != u'"' &&
        FText[FPos + 1] != u'.')
        return member(name, start);
    if (FPos < FText.size() && FText[FPos] == u'.') {
        // Alias."column" or Alias.column
        ++FPos;
        skipBlanks();
        QString column;
        if (FPos < FText.size() && FText[FPos] == u'"')
            column = quoted(u'"');
        else
            column = identifier();
        if (column.isEmpty())
            fail(QStringLiteral("a column name is missing after \"%1.\"").arg(name));
        auto n = node(ExprOp::Field);
        n->dataSet = name;
        n->name = column;
        return n;
    }
    return nameNode(name);
}

std::unique_ptr<ExprNode> ExpressionParser::member(const QString &first, qsizetype start)
{
    auto n = node(ExprOp::Member);
    n->position = start;
    n->path << first;
    while (FPos < FText.size() && FText[FPos] == u'.') {
        ++FPos;
        const QString next = identifier();
        if (next.isEmpty())
            fail(QStringLiteral("a name is missing after \"%1.\"").arg(n->path.join(u'.')));
        n->path << next;
        skipBlanks();
    }
    if (FPos < FText.size() && (FText[FPos] == u'(' || FText[FPos] == u'[')) {
        const QChar close = FText[FPos] == u'(' ? u')' : u']';
        ++FPos;
        n->args = arguments(close);
        n->hasArgs = true;
    }
    return n;
}

std::unique_ptr<ExprNode> ExpressionParser::reference(const QString &inside)
{
    const QString t = inside.trimmed();
    const qsizetype dot = t.indexOf(u'.');
    if (dot > 0) {
        QString column = t.mid(dot + 1).trimmed();
        if (column.size() >= 2 && column.startsWith(u'"') && column.endsWith(u'"'))
            column = column.mid(1, column.size() - 2);
        auto n = node(ExprOp::Field);
        n->dataSet = t.left(dot).trimmed();
        n->name = column;
        return n;
    }
    if (t.isEmpty())
        fail(QStringLiteral("an empty <> reference"));
    return nameNode(t);
}

std::unique_ptr<ExprNode> ExpressionParser::nameNode(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == u"true" || lower == u"false") {
        auto n = node(ExprOp::Literal);
        n->literal = ReportValue::fromBoolean(lower == u"true");
        return n;
    }
    if (lower == u"null") {
        return node(ExprOp::Literal);
    }
    const auto sys = systemNames().constFind(lower);
    if (sys != systemNames().constEnd()) {
        auto n = node(ExprOp::System);
        n->system = *sys;
        FSystemValues |= 1u << unsigned(*sys);
        return n;
    }
    auto n = node(ExprOp::Name);
    n->name = name;
    return n;
}

std::vector<std::unique_ptr<ExprNode>> ExpressionParser::arguments(QChar close)
{
    std::vector<std::unique_ptr<ExprNode>> args;
    if (take(QStringView(&close, 1)))
        return args;
    for (;;) {
        args.push_back(comparison());
        if (take(QStringView(&close, 1)))
            return args;
        if (!take(u","))
            fail(QStringLiteral("\"%1\" is missing").arg(close));
    }
}

std::unique_ptr<ExprNode> ExpressionParser::call(const QString &name, qsizetype start)
{
    const QString lower = name.toLower();
    ++FPos; // '('
    std::vector<std::unique_ptr<ExprNode>> args = arguments(u')');
    const auto agg = aggregateNames().constFind(lower);
    if (agg != aggregateNames().constEnd()) {
        // SUM(expr [, Band [, flags]]), COUNT(Band [, flags])
        auto call = std::make_unique<AggregateCall>();
        call->FFunction = *agg;
        call->FText = FText.mid(start, FPos - start);
        const size_t bandAt = *agg == AggregateFunction::Count ? 0 : 1;
        if (*agg != AggregateFunction::Count && args.empty())
            fail(QStringLiteral("%1 needs a value").arg(name));
        if (args.size() > bandAt + 2)
            fail(QStringLiteral("%1 takes at most %2 arguments").arg(name).arg(bandAt + 2));
        if (args.size() > bandAt) {
            const ExprNode &band = *args[bandAt];
            if (band.op == ExprOp::Name)
                call->FBand = band.name;
            else if (!(band.op == ExprOp::Literal && band.literal.isNull()))
                fail(QStringLiteral("%1 needs a band name").arg(name));
        }
        if (args.size() > bandAt + 1) {
            const ExprNode &flags = *args[bandAt + 1];
            if (flags.op != ExprOp::Literal || flags.literal.type() != ReportValue::Type::Integer)
                fail(QStringLiteral("the flags of %1 must be a whole number").arg(name));
            call->FFlags = int(flags.literal.integer());
        }
        auto n = node(ExprOp::Aggregate);
        if (*agg != AggregateFunction::Count)
            n->args.push_back(std::move(args[0]));
        call->FArgument = n->args.empty() ? nullptr : n->args[0].get();
        n->aggregate = call.get();
        FAggregates.push_back(std::move(call));
        return n;
    }
    const auto f = functions().constFind(lower);
    if (f == functions().constEnd()) {
        for (const DateRoutine &d : dateRoutines()) {
            if (lower != QLatin1String(d.name))
                continue;
            if (int(args.size()) < d.minArgs || int(args.size()) > d.maxArgs)
                fail(QStringLiteral("%1 takes %2 arguments").arg(name).arg(d.maxArgs));
            auto n = node(ExprOp::Call);
            n->function = Function::DateRoutine;
            n->routine = d.index;
            n->args = std::move(args);
            return n;
        }
        if (FScript) {
            // One of the script's own, or one it provides (Set, Get, Inc ...).
            auto n = node(ExprOp::UserCall);
            n->name = name;
            n->position = start;
            n->args = std::move(args);
            return n;
        }
        fail(QStringLiteral("unknown function %1").arg(name));
    }
    if (int(args.size()) < f->minArgs || int(args.size()) > f->maxArgs)
        fail(QStringLiteral("%1 takes %2 arguments").arg(name).arg(f->maxArgs));
    if (f->function == Function::Date || f->function == Function::Time ||
        f->function == Function::Now) {
        auto n = node(ExprOp::System);
        n->system = f->function == Function::Date   ? SystemValue::Date
                    : f->function == Function::Time ? SystemValue::Time
                                                    : SystemValue::Now;
        FSystemValues |= 1u << unsigned(n->system);
        return n;
    }
    auto n = node(ExprOp::Call);
    n->function = f->function;
    n->args = std::move(args);
    return n;
}

} // namespace report
