#pragma once

#include "report/script/ScriptTokenizer.h"
#include "report/script/ScriptTree.h"

#include <memory>

namespace report {

// Reads a report's script in the part of Pascal the templates write: `var` and `const`
// sections, procedures and functions with parameters by value, `begin`..`end`,
// assignments, calls, `if`, `case`, `for`, `while`, `repeat`, `exit`, `break`,
// `continue`, and the report expressions. Throws ScriptError (with the line) for a text it
// cannot read and for what it does not run (`with`, `try`, `var` parameters ...).
std::unique_ptr<ScriptProgram> parseScript(const QString &text);

class ScriptParser
{
public:
    explicit ScriptParser(const QString &text);
    std::unique_ptr<ScriptProgram> parse();

private:
    void declarations(std::vector<ScriptVariable> &into, bool global);
    void variables(std::vector<ScriptVariable> &into);
    void constants(std::vector<ScriptVariable> &into);
    void routine(bool isFunction);
    QString typeName();
    void block(ScriptStatement &into);
    std::unique_ptr<ScriptStatement> statement();
    void statementList(std::vector<std::unique_ptr<ScriptStatement>> &into, QStringView end1,
                       QStringView end2 = {});
    void caseStatement(ScriptStatement &s);
    void forStatement(ScriptStatement &s);
    std::unique_ptr<ExprNode> expression();
    QString name(const char *what);
    void expectWord(QStringView word);
    void expectSymbol(QStringView symbol);
    [[noreturn]] void fail(const QString &message);
    [[noreturn]] void unsupported(const QString &what);

    ScriptTokenizer m_tokens;
    std::unique_ptr<ScriptProgram> m_program;
    int m_depth = 0;
};

} // namespace report
