#include "report/expr/MemoText.h"

#include "report/expr/TextLimit.h"
#include "report/expr/ValueText.h"

namespace report {

namespace {

// Where the expression's inline format starts (`#n`, `#d`, `#b` outside quotes, not part of
// a name such as Page#), or -1.
qsizetype inlineFormatAt(const QString &e)
{
    QChar quote;
    for (qsizetype i = 0; i + 1 < e.size(); ++i) {
        const QChar c = e[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (c != u'#' || i == 0)
            continue;
        const QChar kind = e[i + 1].toLower();
        if (kind != u'n' && kind != u'd' && kind != u'b')
            continue;
        const QChar before = e[i - 1];
        if (before.isLetterOrNumber() || before == u'_')
            continue;
        return i;
    }
    return -1;
}

MemoPart expressionPart(const QString &source)
{
    MemoPart part;
    part.isExpression = true;
    part.text = source;
    QString expression = source;
    const qsizetype at = inlineFormatAt(source);
    if (at >= 0) {
        ReportDisplayFormat f;
        const QChar kind = source[at + 1].toLower();
        f.kind = kind == u'n'   ? FormatKind::Numeric
                 : kind == u'd' ? FormatKind::DateTime
                                : FormatKind::Boolean;
        f.formatStr = source.mid(at + 2).trimmed();
        part.inlineFormat = f;
        expression = source.left(at);
    }
    part.expression = Expression::parse(expression);
    return part;
}

} // namespace

MemoText MemoText::compile(const QString &text, const QString &delimiters, bool allowExpressions)
{
    MemoText memo;
    const qsizetype comma = delimiters.indexOf(u',');
    memo.FOpen = comma > 0 ? delimiters.left(comma) : QStringLiteral("[");
    memo.FClose = comma > 0 && comma + 1 < delimiters.size() ? delimiters.mid(comma + 1)
                                                             : QStringLiteral("]");
    if (!allowExpressions || memo.FOpen == memo.FClose) {
        if (!text.isEmpty())
            memo.FParts.push_back({false, text, {}, {}});
        if (allowExpressions && memo.FOpen == memo.FClose) {
            // The same mark opens and closes: every second one closes.
            memo.FParts.clear();
            const QStringList pieces = text.split(memo.FOpen);
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                if (i % 2 == 1 && i + 1 < pieces.size())
                    memo.FParts.push_back(expressionPart(pieces[i]));
                else if (!pieces[i].isEmpty())
                    memo.FParts.push_back(
                        {false, i % 2 == 1 ? memo.FOpen + pieces[i] : pieces[i], {}, {}});
            }
        }
        return memo;
    }
    QString literal;
    // Literal text past what a memo prints can never show, nor can what follows it: the
    // text is read up to one character past that (the mark that it was cut) and no further.
    qsizetype literals = 0;
    const auto addLiteral = [&](QStringView piece) {
        const qsizetype room = kMaxMemoTextLength + 1 - literals - literal.size();
        literal += piece.left(room);
        return piece.size() >= room;
    };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype open = text.indexOf(memo.FOpen, i);
        if (addLiteral(QStringView(text).mid(i, open < 0 ? n - i : open - i)) || open < 0)
            break;
        i = open;
        // Find the matching close: nested pairs count, quoted text does not.
        qsizetype j = i + memo.FOpen.size();
        int depth = 1;
        QChar quote;
        while (j < n) {
            const QChar c = text[j];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                ++j;
                continue;
            }
            if (c == u'\'' || c == u'"') {
                quote = c;
                ++j;
                continue;
            }
            if (QStringView(text).mid(j).startsWith(memo.FClose)) {
                if (--depth == 0)
                    break;
                j += memo.FClose.size();
                continue;
            }
            if (QStringView(text).mid(j).startsWith(memo.FOpen)) {
                ++depth;
                j += memo.FOpen.size();
                continue;
            }
            ++j;
        }
        if (j >= n) { // never closed: the rest is text
            addLiteral(QStringView(text).mid(i));
            break;
        }
        if (!literal.isEmpty()) {
            literals += literal.size();
            memo.FParts.push_back({false, literal, {}, {}});
            literal.clear();
        }
        memo.FParts.push_back(
            expressionPart(text.mid(i + memo.FOpen.size(), j - i - memo.FOpen.size())));
        i = j + memo.FClose.size();
    }
    if (!literal.isEmpty())
        memo.FParts.push_back({false, literal, {}, {}});
    return memo;
}

bool MemoText::hasExpressions() const
{
    for (const MemoPart &p : FParts)
        if (p.isExpression)
            return true;
    return false;
}

MemoResult MemoText::evaluate(ExpressionContext &context, const ReportDisplayFormat &format,
                              const std::vector<ReportDisplayFormat> &formats) const
{
    MemoResult result;
    // Only what still has room is copied: a column of hundreds of megabytes costs no more
    // than the text that prints.
    const auto append = [&result](const QString &piece) {
        const qsizetype room = kMaxMemoTextLength - result.text.size();
        if (piece.size() > room) {
            result.text += QStringView(piece).left(room);
            result.cut = true;
        } else {
            result.text += piece;
        }
    };
    size_t index = 0;
    bool blankLiterals = true;
    for (const MemoPart &p : FParts) {
        if (!p.isExpression) {
            append(p.text);
            blankLiterals = blankLiterals && p.text.trimmed().isEmpty();
            continue;
        }
        const EvalResult r = p.expression.evaluate(context);
        const size_t mine = index++;
        if (!r.ok) {
            append(FOpen + p.text + FClose);
            result.errors << QStringLiteral("%1: %2").arg(p.text.trimmed(), r.error);
            continue;
        }
        const ReportDisplayFormat &f = p.inlineFormat          ? *p.inlineFormat
                                       : mine < formats.size() ? formats[mine]
                                                               : format;
        append(formatValue(r.value, f, context.formatSettings()));
        if (mine == 0) {
            result.value = r.value;
            result.format = f;
        }
    }
    result.single = index == 1 && blankLiterals && result.errors.isEmpty();
    if (!result.single)
        result.value = ReportValue();
    return result;
}

std::vector<const AggregateCall *> MemoText::aggregates() const
{
    std::vector<const AggregateCall *> out;
    for (const MemoPart &p : FParts)
        for (const AggregateCall *a : p.expression.aggregates())
            out.push_back(a);
    return out;
}

std::vector<FieldReference> MemoText::fields() const
{
    std::vector<FieldReference> out;
    for (const MemoPart &p : FParts)
        for (FieldReference &f : p.expression.fields())
            out.push_back(std::move(f));
    return out;
}

bool MemoText::usesSystemValue(SystemValue which) const
{
    for (const MemoPart &p : FParts)
        if (p.expression.usesSystemValue(which))
            return true;
    return false;
}

} // namespace report
