// Report expressions and memo texts: any text parses or is refused without an exception,
// evaluates to a value or an error result, and evaluates the same way twice.
#include "FuzzInput.h"
#include "report/expr/MemoText.h"
#include "report/expr/ReportContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzBytes(data, size));
    report::ReportTemplate t;
    t.variables.push_back({QStringLiteral("A"), QStringLiteral("B + 1"), {}});
    t.variables.push_back({QStringLiteral("B"), text, {}});
    const report::ReportDataSet rows(
        {QStringLiteral("n"), QStringLiteral("s"), QStringLiteral("d")},
        {{report::ReportValue::fromInteger(3), report::ReportValue::fromText("x"),
          report::ReportValue::fromReal(2.5)},
         {report::ReportValue(), report::ReportValue::fromText("2024-03-05"),
          report::ReportValue::fromBlob("\x01")}});
    for (const report::FormatSettings &settings :
         {report::FormatSettings::english(), report::FormatSettings::russian()}) {
        report::ReportContext context(&rows, t, settings);
        const report::Expression e = report::Expression::parse(text);
        const report::EvalResult first = e.evaluate(context);
        const report::EvalResult second = e.evaluate(context);
        FuzzCheck(first.ok == second.ok && first.value == second.value &&
                      first.error == second.error,
                  "evaluation is repeatable");
        FuzzCheck(e.isValid() || !first.ok, "an unreadable text is an error result");
        for (const report::AggregateCall *call : e.aggregates())
            call->evaluateArgument(context);
        const report::MemoText memo = report::MemoText::compile(text);
        report::ReportDisplayFormat format;
        format.kind = report::FormatKind::Numeric;
        format.formatStr = text.left(20);
        memo.evaluate(context, format);
        context.variable(QStringLiteral("A"));
    }
    return 0;
}
