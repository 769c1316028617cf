#pragma once

#include "report/expr/Expression.h"
#include "report/template/ReportModel.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace report {

// One piece of a memo's text: literal text printed as written, or an expression between
// the memo's delimiters with its optional inline format (`[expr #n%2.2f]`, `#d dd.mm.yyyy`).
struct MemoPart
{
    bool isExpression = false;
    QString text; // literal text, or the expression's source
    Expression expression;
    std::optional<ReportDisplayFormat> inlineFormat;
};

// What a memo prints, and the expressions that failed.
struct MemoResult
{
    QString text;
    QStringList errors; // "expression: message", one per failed expression
    // A memo that prints one expression and blanks at most: its value and the format it
    // printed with (spreadsheets keep numbers and dates as such).
    bool single = false;
    ReportValue value;
    ReportDisplayFormat format;
    // The text was longer than kMaxMemoTextLength and holds only that much.
    bool cut = false;
};

// A memo's text split into literal text and expressions once, then filled for each row.
class MemoText
{
public:
    MemoText() = default;
    // `delimiters` is ExpressionDelimiters: "[,]" or another pair split at the comma.
    // `allowExpressions` false keeps the whole text literal.
    static MemoText compile(const QString &text, const QString &delimiters = QStringLiteral("[,]"),
                            bool allowExpressions = true);
    const std::vector<MemoPart> &parts() const { return FParts; }
    bool hasExpressions() const;

    // Fills the text. Each expression's value is formatted by its inline format, else by
    // formats[i] (the memo's `Formats`, i counting expressions), else by `format` (the
    // memo's DisplayFormat). A failed expression prints as its delimited source text. The
    // text stops at kMaxMemoTextLength characters.
    MemoResult evaluate(ExpressionContext &context, const ReportDisplayFormat &format = {},
                        const std::vector<ReportDisplayFormat> &formats = {}) const;

    std::vector<const AggregateCall *> aggregates() const;
    bool usesSystemValue(SystemValue which) const;
    std::vector<FieldReference> fields() const;

private:
    std::vector<MemoPart> FParts;
    QString FOpen, FClose;
};

} // namespace report
