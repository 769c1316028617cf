#include "report/script/ScriptParser.h"

#include "report/expr/ExpressionParser.h"

namespace report {

namespace {

// Deeper than any script is written, shallow enough for the stack.
constexpr int kMaxNesting = 200;

} // namespace

QString ScriptError::text() const
{
    return line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(message) : message;
}

ReportValue emptyValueOf(const QString &type)
{
    static const QStringList integers = {
        QStringLiteral("integer"),  QStringLiteral("longint"),  QStringLiteral("int64"),
        QStringLiteral("cardinal"), QStringLiteral("word"),     QStringLiteral("byte"),
        QStringLiteral("smallint"), QStringLiteral("shortint"), QStringLiteral("tcolor"),
    };
    static const QStringList reals = {
        QStringLiteral("extended"), QStringLiteral("double"),   QStringLiteral("real"),
        QStringLiteral("single"),   QStringLiteral("currency"),
    };
    static const QStringList texts = {
        QStringLiteral("string"),      QStringLiteral("ansistring"),
        QStringLiteral("widestring"),  QStringLiteral("char"),
        QStringLiteral("widechar"),    QStringLiteral("unicodestring"),
        QStringLiteral("shortstring"),
    };
    if (integers.contains(type))
        return ReportValue::fromInteger(0);
    if (reals.contains(type))
        return ReportValue::fromReal(0);
    if (texts.contains(type))
        return ReportValue::fromText(QString());
    if (type == u"boolean")
        return ReportValue::fromBoolean(false);
    if (type == u"tdatetime" || type == u"tdate" || type == u"ttime")
        return ReportValue::fromDateTime(0);
    return {}; // Variant and the rest
}

std::unique_ptr<ScriptProgram> parseScript(const QString &text)
{
    return ScriptParser(text).parse();
}

ScriptParser::ScriptParser(const QString &text)
    : m_tokens(text), m_program(std::make_unique<ScriptProgram>())
{
}

void ScriptParser::fail(const QString &message)
{
    throw ScriptError{message, m_tokens.line()};
}

void ScriptParser::unsupported(const QString &what)
{
    fail(QStringLiteral("%1 is not supported").arg(what));
}

void ScriptParser::expectWord(QStringView word)
{
    if (!m_tokens.takeWord(word))
        fail(QStringLiteral("\"%1\" expected, not %2").arg(word, m_tokens.nextToken()));
}

void ScriptParser::expectSymbol(QStringView symbol)
{
    if (!m_tokens.takeSymbol(symbol))
        fail(QStringLiteral("\"%1\" expected, not %2").arg(symbol, m_tokens.nextToken()));
}

QString ScriptParser::name(const char *what)
{
    const QString n = m_tokens.takeIdentifier();
    if (n.isEmpty() || isScriptReservedWord(n))
        fail(QStringLiteral("%1 expected, not %2")
                 .arg(QLatin1String(what), n.isEmpty() ? m_tokens.nextToken() : n));
    return n;
}

std::unique_ptr<ExprNode> ScriptParser::expression()
{
    ExpressionParser parser(m_tokens.text(), m_tokens.position(), true);
    try {
        std::unique_ptr<ExprNode> node = parser.parseExpression();
        for (auto &a : parser.takeAggregates())
            m_program->aggregates.push_back(std::move(a));
        m_tokens.setPosition(parser.position());
        return node;
    } catch (const EvalFailure &f) {
        throw ScriptError{f.message,
                          m_tokens.lineAt(f.position >= 0 ? f.position : m_tokens.position())};
    }
}

std::unique_ptr<ScriptProgram> ScriptParser::parse()
{
    if (m_tokens.takeWord(u"program")) {
        name("a program name");
        expectSymbol(u";");
    }
    if (m_tokens.peekWord(u"uses"))
        unsupported(QStringLiteral("\"uses\""));
    declarations(m_program->globals, true);
    if (m_tokens.atEnd())
        return std::move(m_program); // declarations alone
    block(m_program->main);
    m_tokens.takeSymbol(u".");
    if (!m_tokens.atEnd())
        fail(QStringLiteral("%1 after the end of the script").arg(m_tokens.nextToken()));
    return std::move(m_program);
}

void ScriptParser::declarations(std::vector<ScriptVariable> &into, bool global)
{
    for (;;) {
        if (m_tokens.takeWord(u"var"))
            variables(into);
        else if (m_tokens.takeWord(u"const"))
            constants(into);
        else if (global && m_tokens.takeWord(u"procedure"))
            routine(false);
        else if (global && m_tokens.takeWord(u"function"))
            routine(true);
        else if (m_tokens.peekWord(u"type"))
            unsupported(QStringLiteral("a type declaration"));
        else if (!global && (m_tokens.peekWord(u"procedure") || m_tokens.peekWord(u"function")))
            unsupported(QStringLiteral("a routine inside a routine"));
        else
            return;
    }
}

QString ScriptParser::typeName()
{
    if (m_tokens.peekWord(u"array") || m_tokens.peekWord(u"record") || m_tokens.peekWord(u"set") ||
        m_tokens.peekWord(u"class"))
        unsupported(QStringLiteral("the type %1").arg(m_tokens.nextToken()));
    return name("a type").toLower();
}

void ScriptParser::variables(std::vector<ScriptVariable> &into)
{
    // a, b: Integer; c: String = 'x';
    while (!m_tokens.atEnd()) {
        const qsizetype at = m_tokens.position();
        const QString first = m_tokens.takeIdentifier();
        if (first.isEmpty() || isScriptReservedWord(first)) {
            m_tokens.setPosition(at);
            return;
        }
        QStringList names{first};
        const int line = m_tokens.line();
        while (m_tokens.takeSymbol(u","))
            names << name("a variable name");
        expectSymbol(u":");
        const QString type = typeName();
        std::unique_ptr<ExprNode> initial;
        if (m_tokens.takeSymbol(u"=")) {
            if (names.size() > 1)
                fail(QStringLiteral("only one variable can have a starting value"));
            initial = expression();
        }
        expectSymbol(u";");
        for (const QString &n : names) {
            ScriptVariable v;
            v.name = n;
            v.type = type;
            v.line = line;
            if (initial)
                v.initial = std::move(initial);
            into.push_back(std::move(v));
        }
    }
}

void ScriptParser::constants(std::vector<ScriptVariable> &into)
{
    while (!m_tokens.atEnd()) {
        const qsizetype at = m_tokens.position();
        const QString n = m_tokens.takeIdentifier();
        if (n.isEmpty() || isScriptReservedWord(n)) {
            m_tokens.setPosition(at);
            return;
        }
        ScriptVariable v;
        v.name = n;
        v.line = m_tokens.line();
        if (m_tokens.takeSymbol(u":"))
            v.type = typeName();
        expectSymbol(u"=");
        v.initial = expression();
        expectSymbol(u";");
        into.push_back(std::move(v));
    }
}

void ScriptParser::routine(bool isFunction)
{
    auto r = std::make_unique<ScriptRoutine>();
    r->line = m_tokens.line();
    r->isFunction = isFunction;
    r->name = name("a routine name");
    if (m_tokens.takeSymbol(u"(") && !m_tokens.takeSymbol(u")")) {
        // (Sender: TfrxComponent; a, b: Integer)
        for (;;) {
            if (m_tokens.peekWord(u"var") || m_tokens.peekWord(u"out"))
                unsupported(QStringLiteral("a \"var\" parameter"));
            m_tokens.takeWord(u"const");
            QStringList names{name("a parameter name")};
            while (m_tokens.takeSymbol(u","))
                names << name("a parameter name");
            if (m_tokens.takeSymbol(u":"))
                typeName();
            if (m_tokens.takeSymbol(u"="))
                unsupported(QStringLiteral("a parameter's default value"));
            for (const QString &n : names)
                r->parameters << n.toCaseFolded();
            if (m_tokens.takeSymbol(u")"))
                break;
            expectSymbol(u";");
        }
    }
    if (isFunction) {
        expectSymbol(u":");
        typeName();
    }
    expectSymbol(u";");
    if (m_tokens.takeWord(u"forward"))
        unsupported(QStringLiteral("\"forward\""));
    declarations(r->locals, false);
    block(r->body);
    expectSymbol(u";");
    const QString key = r->name.toCaseFolded();
    if (m_program->routineByName.contains(key))
        throw ScriptError{QStringLiteral("%1 is declared twice").arg(r->name), r->line};
    m_program->routineByName.insert(key, r.get());
    m_program->routines.push_back(std::move(r));
}

void ScriptParser::block(ScriptStatement &into)
{
    into.kind = ScriptStatement::Kind::Block;
    into.line = m_tokens.line();
    expectWord(u"begin");
    statementList(into.body, u"end");
    expectWord(u"end");
}

void ScriptParser::statementList(std::vector<std::unique_ptr<ScriptStatement>> &into,
                                 QStringView end1, QStringView end2)
{
    // Statements apart by ";", an empty one allowed anywhere.
    for (;;) {
        if (m_tokens.peekWord(end1) || (!end2.isEmpty() && m_tokens.peekWord(end2)))
            return;
        if (m_tokens.atEnd())
            fail(QStringLiteral("\"%1\" expected, not the end of the script").arg(end1));
        into.push_back(statement());
        if (m_tokens.takeSymbol(u";"))
            continue;
        if (m_tokens.peekWord(end1) || (!end2.isEmpty() && m_tokens.peekWord(end2)))
            return;
        // The block's end is missing when the text stops or the program's "." comes.
        const qsizetype p = m_tokens.position();
        const bool closes = p >= m_tokens.text().size() || m_tokens.text()[p] == u'.';
        fail(QStringLiteral("\"%1\" expected, not %2")
                 .arg(closes ? end1 : QStringView(u";"), m_tokens.nextToken()));
    }
}

std::unique_ptr<ScriptStatement> ScriptParser::statement()
{
    struct Depth
    {
        int &depth;
        explicit Depth(int &d) : depth(++d) {}
        ~Depth() { --depth; }
    } depth(m_depth);
    if (m_depth > kMaxNesting)
        fail(QStringLiteral("the statements are nested too deeply"));
    auto s = std::make_unique<ScriptStatement>();
    s->line = m_tokens.line();
    using K = ScriptStatement::Kind;
    if (m_tokens.peekWord(u"begin")) {
        block(*s);
    } else if (m_tokens.takeWord(u"if")) {
        s->kind = K::If;
        s->value = expression();
        expectWord(u"then");
        s->first = m_tokens.peekWord(u"else") ? std::make_unique<ScriptStatement>() : statement();
        if (m_tokens.takeWord(u"else"))
            s->second = statement();
    } else if (m_tokens.takeWord(u"case")) {
        caseStatement(*s);
    } else if (m_tokens.takeWord(u"for")) {
        forStatement(*s);
    } else if (m_tokens.takeWord(u"while")) {
        s->kind = K::While;
        s->value = expression();
        expectWord(u"do");
        s->first = statement();
    } else if (m_tokens.takeWord(u"repeat")) {
        s->kind = K::Repeat;
        statementList(s->body, u"until");
        expectWord(u"until");
        s->value = expression();
    } else if (m_tokens.takeWord(u"exit")) {
        s->kind = K::Exit;
    } else if (m_tokens.takeWord(u"break")) {
        s->kind = K::Break;
    } else if (m_tokens.takeWord(u"continue")) {
        s->kind = K::Continue;
    } else if (m_tokens.peekWord(u"with") || m_tokens.peekWord(u"try") ||
               m_tokens.peekWord(u"raise") || m_tokens.peekWord(u"goto")) {
        const int line = m_tokens.line();
        throw ScriptError{
            QStringLiteral("\"%1\" is not supported").arg(m_tokens.takeIdentifier().toLower()),
            line};
    } else if (m_tokens.peekWord(u"end") || m_tokens.peekWord(u"until") ||
               m_tokens.peekWord(u"else") || m_tokens.peekWord(u"except")) {
        s->kind = K::Empty; // "begin end", "x; end"
    } else if (m_tokens.position() < m_tokens.text().size() &&
               m_tokens.text()[m_tokens.position()] == u';') {
        s->kind = K::Empty;
    } else {
        std::unique_ptr<ExprNode> target = expression();
        if (m_tokens.takeSymbol(u":=")) {
            if (target->op != ExprOp::Name && !(target->op == ExprOp::Member))
                throw ScriptError{QStringLiteral("only a variable or a property can be assigned"),
                                  s->line};
            s->kind = K::Assign;
            s->target = std::move(target);
            s->value = expression();
        } else {
            if (target->op != ExprOp::Name && target->op != ExprOp::Member &&
                target->op != ExprOp::UserCall && target->op != ExprOp::Call)
                throw ScriptError{QStringLiteral("a statement is expected, not a value"), s->line};
            s->kind = K::Call;
            s->value = std::move(target);
        }
    }
    return s;
}

void ScriptParser::caseStatement(ScriptStatement &s)
{
    s.kind = ScriptStatement::Kind::Case;
    s.value = expression();
    expectWord(u"of");
    while (!m_tokens.peekWord(u"end") && !m_tokens.peekWord(u"else")) {
        if (m_tokens.atEnd())
            fail(QStringLiteral("\"end\" expected, not the end of the script"));
        ScriptStatement::CaseBranch branch;
        do {
            ScriptStatement::CaseLabel label;
            label.from = expression();
            if (m_tokens.takeSymbol(u".."))
                label.to = expression();
            branch.labels.push_back(std::move(label));
        } while (m_tokens.takeSymbol(u","));
        expectSymbol(u":");
        branch.statement = statement();
        s.branches.push_back(std::move(branch));
        if (!m_tokens.takeSymbol(u";") && !m_tokens.peekWord(u"end") && !m_tokens.peekWord(u"else"))
            fail(QStringLiteral("\";\" expected, not %1").arg(m_tokens.nextToken()));
    }
    if (m_tokens.takeWord(u"else"))
        statementList(s.body, u"end");
    expectWord(u"end");
}

void ScriptParser::forStatement(ScriptStatement &s)
{
    s.kind = ScriptStatement::Kind::For;
    s.variable = name("a counter");
    expectSymbol(u":=");
    s.value = expression();
    if (m_tokens.takeWord(u"downto"))
        s.down = true;
    else
        expectWord(u"to");
    s.limit = expression();
    expectWord(u"do");
    s.first = statement();
}

} // namespace report
