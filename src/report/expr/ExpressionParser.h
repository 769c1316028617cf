#pragma once

#include "report/expr/ExprNode.h"

#include <QString>

#include <memory>
#include <vector>

namespace report {

// Recursive descent over the text with Pascal's precedence (not and unary minus; * / div
// mod and; + - or xor; comparisons), which is how the templates' expressions were
// written to be read. Throws EvalFailure with the reason for a text it cannot read.
// Blanks and the script's comments (`//` to the line's end, `{ }`, `(* *)`) from `from` on;
// the position after them.
qsizetype skipScriptBlanks(QStringView text, qsizetype from);
// Words of the script's language that never name a value.
bool isScriptReservedWord(QStringView word);

class ExpressionParser
{
public:
    explicit ExpressionParser(const QString &text);
    // One expression of a report's script, from `from` on: it ends where the text stops
    // reading as an expression (at `then`, `;`, `:=` ...), which position() tells. Script
    // expressions also know comments, member paths (`Memo1.Font.Color`), sets, `in`, the
    // script's own calls, and refuse the language's reserved words as names.
    ExpressionParser(const QString &text, qsizetype from, bool script);
    std::unique_ptr<ExprNode> parse();
    std::unique_ptr<ExprNode> parseExpression();
    qsizetype position() const { return FPos; }
    std::vector<std::unique_ptr<AggregateCall>> takeAggregates() { return std::move(FAggregates); }
    std::uint32_t systemValues() const { return FSystemValues; }

private:
    std::unique_ptr<ExprNode> comparison();
    std::unique_ptr<ExprNode> additive();
    std::unique_ptr<ExprNode> multiplicative();
    std::unique_ptr<ExprNode> unary();
    std::unique_ptr<ExprNode> primary();
    std::unique_ptr<ExprNode> reference(const QString &inside);
    std::unique_ptr<ExprNode> member(const QString &first, qsizetype start);
    std::unique_ptr<ExprNode> nameNode(const QString &name);
    std::unique_ptr<ExprNode> call(const QString &name, qsizetype start);
    std::vector<std::unique_ptr<ExprNode>> arguments(QChar close);

    void skipBlanks();
    bool atEnd();
    bool take(QStringView symbol);
    bool takeWord(QStringView word);
    QString identifier();
    QString quoted(QChar quote);
    [[noreturn]] void fail(const QString &what) const;

    QString FText;
    qsizetype FPos = 0;
    int FDepth = 0;
    bool FScript = false;
    std::vector<std::unique_ptr<AggregateCall>> FAggregates;
    std::uint32_t FSystemValues = 0;
};

} // namespace report
