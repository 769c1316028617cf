#include "report/expr/Expression.h"
#include "report/expr/MemoText.h"
#include "report/expr/ReportContext.h"
#include "report/expr/ValueText.h"

#include <QHash>
#include <QTest>

#include "ReportValues.h"

using namespace report;

using namespace reporttest;

namespace {

// A report with one row of every SQLite type, two template variables, page 3 of 7, line 4,
// and totals answered by the text of the call.
class FixedContext : public ExpressionContext
{
public:
    FixedContext()
    {
        fields.insert(QStringLiteral("qty"), integer(3));
        fields.insert(QStringLiteral("price"), real(2.5));
        fields.insert(QStringLiteral("name"), text(QStringLiteral("Widget")));
        fields.insert(QStringLiteral("code"), text(QStringLiteral("12")));
        fields.insert(QStringLiteral("note"), ReportValue());
        fields.insert(QStringLiteral("photo"), ReportValue::fromBlob("\x89PNG"));
        fields.insert(QStringLiteral("day"), text(QStringLiteral("2024-03-05 00:00:00.000")));
        variables.insert(QStringLiteral("username"), text(QStringLiteral("Ann")));
        variables.insert(QStringLiteral("rate"), real(0.2));
        totals.insert(QStringLiteral("SUM(<Report.\"qty\">, MasterData1)"), integer(30));
        totals.insert(QStringLiteral("COUNT(MasterData1)"), integer(10));
    }
    std::optional<ReportValue> field(const QString &dataSet, const QString &column) override
    {
        if (dataSet.compare(u"Report", Qt::CaseInsensitive) != 0)
            return std::nullopt;
        const auto it = fields.constFind(column.toLower());
        return it == fields.constEnd() ? std::nullopt : std::optional(*it);
    }
    std::optional<ReportValue> variable(const QString &name) override
    {
        const auto it = variables.constFind(name.toLower());
        return it == variables.constEnd() ? std::nullopt : std::optional(*it);
    }
    ReportValue systemValue(SystemValue which) override
    {
        switch (which) {
        case SystemValue::Page:
            return integer(3);
        case SystemValue::TotalPages:
            return integer(7);
        case SystemValue::Line:
            return integer(4);
        case SystemValue::Date:
            return ReportValue::fromDateTime(45356);
        case SystemValue::Time:
            return ReportValue::fromDateTime(0.5);
        case SystemValue::Now:
            return ReportValue::fromDateTime(45356.5);
        }
        return {};
    }
    std::optional<ReportValue> aggregate(const AggregateCall &call) override
    {
        const auto it = totals.constFind(call.text());
        return it == totals.constEnd() ? std::nullopt : std::optional(*it);
    }
    const FormatSettings &formatSettings() const override { return settings; }

    QHash<QString, ReportValue> fields, variables, totals;
    FormatSettings settings = FormatSettings::english();
};

} // namespace

class TestReportExpression : public QObject
{
    Q_OBJECT

private slots:
    void evaluates_data();
    void evaluates();
    void failsWithoutThrowing_data();
    void failsWithoutThrowing();
    void conditions_data();
    void conditions();
    void aggregateCalls_data();
    void aggregateCalls();
    void accumulators_data();
    void accumulators();
    void systemValuesAreFound();
    void memoText_data();
    void memoText();
    void memoFormats();
    void reportContext();
    void dateRoutines_data();
    void dateRoutines();
    void variableErrorsNameTheirCause_data();
    void variableErrorsNameTheirCause();
    void variableRingIsAnError();
};

void TestReportExpression::evaluates_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<ReportValue>("expected");

    // fields, variables, literals
    QTest::newRow("field quoted") << "Report.\"qty\"" << integer(3);
    QTest::newRow("field in angle brackets") << "<Report.\"price\">" << real(2.5);
    QTest::newRow("field ignoring case") << "<report.\"NAME\">" << text("Widget");
    QTest::newRow("field unquoted") << "Report.name" << text("Widget");
    QTest::newRow("null field") << "<Report.\"note\">" << ReportValue();
    QTest::newRow("blob field") << "<Report.\"photo\">" << ReportValue::fromBlob("\x89PNG");
    QTest::newRow("variable") << "UserName" << text("Ann");
    QTest::newRow("variable in brackets") << "<UserName>" << text("Ann");
    QTest::newRow("integer") << "42" << integer(42);
    QTest::newRow("real") << "1.5" << real(1.5);
    QTest::newRow("exponent") << "2.5E-2" << real(0.025);
    QTest::newRow("hexadecimal") << "$1F" << integer(31);
    QTest::newRow("text with doubled quote") << "'it''s'" << text("it's");
    QTest::newRow("character codes") << "#13#10" << text("\r\n");
    QTest::newRow("true") << "True" << boolean(true);
    // arithmetic and its types
    QTest::newRow("integer product stays integer") << "<Report.\"qty\"> * 2" << integer(6);
    QTest::newRow("integer times real") << "<Report.\"qty\"> * <Report.\"price\">" << real(7.5);
    QTest::newRow("slash is real division") << "7 / 2" << real(3.5);
    QTest::newRow("div") << "7 div 2" << integer(3);
    QTest::newRow("mod") << "7 mod 3" << integer(1);
    QTest::newRow("negative mod") << "-7 mod 3" << integer(-1);
    QTest::newRow("unary minus") << "-<Report.\"qty\">" << integer(-3);
    QTest::newRow("precedence") << "1 + 2 * 3" << integer(7);
    QTest::newRow("parentheses") << "(1 + 2) * 3" << integer(9);
    QTest::newRow("left to right") << "10 - 4 - 3" << integer(3);
    QTest::newRow("null in arithmetic") << "<Report.\"note\"> * 2" << ReportValue();
    QTest::newRow("integer overflow goes real")
        << "9223372036854775807 + 1" << real(9223372036854775808.0);
    QTest::newRow("number text adds as number") << "<Report.\"code\"> + 1" << integer(13);
    QTest::newRow("texts concatenate") << "<Report.\"name\"> + ' x'" << text("Widget x");
    QTest::newRow("text and number concatenate") << "'No ' + 5" << text("No 5");
    QTest::newRow("date plus days") << "Date + 1" << ReportValue::fromDateTime(45357);
    // comparisons
    QTest::newRow("equal") << "<Report.\"qty\"> = 3" << boolean(true);
    QTest::newRow("not equal") << "<Report.\"qty\"> <> 3" << boolean(false);
    QTest::newRow("number text compares as number") << "<Report.\"code\"> > 9" << boolean(true);
    QTest::newRow("texts compare as texts") << "'12' > '9'" << boolean(false);
    QTest::newRow("less or equal") << "2.5 <= <Report.\"price\">" << boolean(true);
    QTest::newRow("null equals null") << "<Report.\"note\"> = Null" << boolean(true);
    QTest::newRow("null is not empty text") << "<Report.\"note\"> = ''" << boolean(false);
    QTest::newRow("angle field then less than") << "<Report.\"qty\"><5" << boolean(true);
    // logic
    QTest::newRow("and of conditions")
        << "(<Report.\"qty\"> > 1) and (<Report.\"price\"> < 3)" << boolean(true);
    QTest::newRow("or") << "(1 > 2) or (2 > 1)" << boolean(true);
    QTest::newRow("not") << "not (1 > 2)" << boolean(true);
    QTest::newRow("xor") << "True xor True" << boolean(false);
    QTest::newRow("and binds tighter than or") << "True or False and False" << boolean(true);
    QTest::newRow("integers combine bitwise") << "6 and 3" << integer(2);
    QTest::newRow("line mod condition") << "<Line> mod 2 = 0" << boolean(true);
    // IIF and functions
    QTest::newRow("IIF true") << "IIF(<Report.\"qty\"> > 2, 'many', 'few')" << text("many");
    QTest::newRow("IIF skips the other side") << "IIF(True, 1, 1 div 0)" << integer(1);
    QTest::newRow("IntToStr") << "IntToStr(<Report.\"qty\">)" << text("3");
    QTest::newRow("IntToStr rounds a real to even") << "IntToStr(2.5)" << text("2");
    QTest::newRow("FloatToStr") << "FloatToStr(<Report.\"price\">)" << text("2.5");
    QTest::newRow("StrToInt") << "StrToInt(' 12 ') + 1" << integer(13);
    QTest::newRow("StrToFloat") << "StrToFloat('1.25')" << real(1.25);
    QTest::newRow("Round banker's") << "Round(2.5)" << integer(2);
    QTest::newRow("Round up") << "Round(3.5)" << integer(4);
    QTest::newRow("Trunc") << "Trunc(-2.7)" << integer(-2);
    QTest::newRow("Abs") << "Abs(-3)" << integer(3);
    QTest::newRow("Copy counts from 1") << "Copy('Widget', 1, 3)" << text("Wid");
    QTest::newRow("Copy past the end") << "Copy('Widget', 4, 100)" << text("get");
    QTest::newRow("Copy from zero") << "Copy('Widget', 0, 2)" << text("Wi");
    QTest::newRow("Length") << "Length(<Report.\"name\">)" << integer(6);
    QTest::newRow("Length of null") << "Length(<Report.\"note\">)" << integer(0);
    QTest::newRow("Trim") << "Trim('  a b  ')" << text("a b");
    QTest::newRow("UpperCase Cyrillic") << "UpperCase('привет')" << text("ПРИВЕТ");
    QTest::newRow("LowerCase") << "LowerCase('ABC')" << text("abc");
    QTest::newRow("Pos") << "Pos('dg', 'Widget')" << integer(3);
    QTest::newRow("Pos absent") << "Pos('x', 'Widget')" << integer(0);
    QTest::newRow("FormatFloat") << "FormatFloat('0.00', <Report.\"price\">)" << text("2.50");
    QTest::newRow("FormatDateTime of a stored date")
        << "FormatDateTime('dd.mm.yyyy', <Report.\"day\">)" << text("05.03.2024");
    QTest::newRow("Format with a list")
        << "Format('%d x %.1f', [<Report.\"qty\">, 2.25])" << text("3 x 2.3");
    QTest::newRow("DateToStr") << "DateToStr(Date)" << text("3/5/2024");
    QTest::newRow("TimeToStr") << "TimeToStr(Time)" << text("12:00:00 PM");
    QTest::newRow("Date function form") << "Date()" << ReportValue::fromDateTime(45356);
    QTest::newRow("function names ignore case") << "inttostr(7)" << text("7");
    QTest::newRow("empty expression") << "" << ReportValue();
    // system values and aggregates
    QTest::newRow("Page#") << "Page#" << integer(3);
    QTest::newRow("TotalPages# in brackets") << "<TotalPages#>" << integer(7);
    QTest::newRow("Line#") << "[Line#]" << integer(4);
    QTest::newRow("page of pages") << "IntToStr(Page) + '/' + IntToStr(TotalPages)" << text("3/7");
    QTest::newRow("aggregate from the engine")
        << "SUM(<Report.\"qty\">, MasterData1) * 2" << integer(60);
    QTest::newRow("count") << "COUNT(MasterData1)" << integer(10);
}

void TestReportExpression::evaluates()
{
    QFETCH(QString, expression);
    QFETCH(ReportValue, expected);
    FixedContext context;
    const Expression e = Expression::parse(expression);
    QVERIFY2(e.isValid(), qPrintable(e.parseError()));
    const EvalResult r = e.evaluate(context);
    QVERIFY2(r.ok, qPrintable(r.error));
    if (expected.type() == ReportValue::Type::Real) {
        QCOMPARE(r.value.type(), ReportValue::Type::Real);
        QCOMPARE(r.value.real(), expected.real());
    } else {
        QCOMPARE(r.value, expected);
    }
}

void TestReportExpression::failsWithoutThrowing_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("error");

    QTest::newRow("unknown field") << "<Report.\"missing\">"
                                   << "unknown field";
    QTest::newRow("unknown alias") << "<Other.\"qty\">"
                                   << "unknown field";
    QTest::newRow("unknown variable") << "Nobody"
                                      << "unknown name";
    QTest::newRow("unknown function") << "Frobnicate(1)"
                                      << "unknown function";
    QTest::newRow("wrong argument count") << "Copy('a')"
                                          << "takes";
    QTest::newRow("division by zero") << "1 / 0"
                                      << "division by zero";
    QTest::newRow("div by zero") << "1 mod 0"
                                 << "division by zero";
    QTest::newRow("text in arithmetic") << "'abc' * 2"
                                        << "needs a number";
    QTest::newRow("StrToInt of a word") << "StrToInt('abc')"
                                        << "not a valid integer";
    QTest::newRow("unbalanced parenthesis") << "(1 + 2"
                                            << "\")\" is missing";
    QTest::newRow("unterminated text") << "'abc"
                                       << "unterminated";
    QTest::newRow("trailing garbage") << "1 2"
                                      << "unexpected";
    QTest::newRow("dangling operator") << "1 +"
                                       << "missing";
    QTest::newRow("unclosed angle") << "<Report.\"qty\""
                                    << "\">\" is missing";
    QTest::newRow("aggregate the engine cannot total") << "SUM(<Report.\"qty\">, Nowhere)"
                                                       << "cannot be totalled";
    QTest::newRow("aggregate band not a name") << "SUM(1, 2)"
                                               << "band name";
    QTest::newRow("list outside Format") << "[1, 2] + 1"
                                         << "only in Format";
    QTest::newRow("nested beyond reason")
        << QString(100000, u'(') + "1" + QString(100000, u')') << "nested too deeply";
    QTest::newRow("signs beyond reason") << QString(100000, u'-') + "1"
                                         << "nested too deeply";
    QTest::newRow("Format refuses") << "Format('%d', ['x'])"
                                    << "invalid";
}

void TestReportExpression::failsWithoutThrowing()
{
    QFETCH(QString, expression);
    QFETCH(QString, error);
    FixedContext context;
    const EvalResult r = Expression::parse(expression).evaluate(context);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(error), qPrintable(r.error));
}

void TestReportExpression::conditions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("expected");
    QTest::newRow("comparison") << "<Report.\"qty\"> > 2" << true;
    QTest::newRow("non-zero number") << "<Report.\"qty\">" << true;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("text True") << "'true'" << true;
    QTest::newRow("other text") << "'yes'" << false;
    QTest::newRow("null") << "<Report.\"note\">" << false;
    QTest::newRow("error is false") << "<Report.\"missing\"> = 1" << false;
}

void TestReportExpression::conditions()
{
    QFETCH(QString, expression);
    QFETCH(bool, expected);
    FixedContext context;
    QCOMPARE(isTrue(Expression::parse(expression).evaluate(context)), expected);
}

void TestReportExpression::aggregateCalls_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("function");
    QTest::addColumn<QString>("band");
    QTest::addColumn<int>("flags");
    QTest::addColumn<ReportValue>("argument"); // for the fixed context's row

    QTest::newRow("SUM with band")
        << "SUM(<Report.\"qty\">, MasterData1)" << int(AggregateFunction::Sum) << "MasterData1" << 0
        << integer(3);
    QTest::newRow("SUM without band")
        << "sum(<Report.\"price\">)" << int(AggregateFunction::Sum) << "" << 0 << real(2.5);
    QTest::newRow("running total")
        << "SUM(<Report.\"qty\"> * 2, MasterData1, 2)" << int(AggregateFunction::Sum)
        << "MasterData1" << 2 << integer(6);
    QTest::newRow("invisible rows too")
        << "Sum(<Report.\"qty\">, MasterData1, 1)" << int(AggregateFunction::Sum) << "MasterData1"
        << 1 << integer(3);
    QTest::newRow("COUNT of band") << "COUNT(MasterData1)" << int(AggregateFunction::Count)
                                   << "MasterData1" << 0 << integer(1);
    QTest::newRow("COUNT with flags") << "COUNT(MasterData1, 3)" << int(AggregateFunction::Count)
                                      << "MasterData1" << 3 << integer(1);
    QTest::newRow("AVG") << "AVG(<Report.\"price\">, MasterData1)" << int(AggregateFunction::Avg)
                         << "MasterData1" << 0 << real(2.5);
    QTest::newRow("MIN") << "MIN(<Report.\"name\">, DetailData1)" << int(AggregateFunction::Min)
                         << "DetailData1" << 0 << text("Widget");
    QTest::newRow("MAX") << "MAX(<Report.\"qty\">)" << int(AggregateFunction::Max) << "" << 0
                         << integer(3);
}

void TestReportExpression::aggregateCalls()
{
    QFETCH(QString, expression);
    QFETCH(int, function);
    QFETCH(QString, band);
    QFETCH(int, flags);
    QFETCH(ReportValue, argument);
    const Expression e = Expression::parse(expression);
    QVERIFY2(e.isValid(), qPrintable(e.parseError()));
    const auto calls = e.aggregates();
    QCOMPARE(calls.size(), size_t(1));
    QCOMPARE(int(calls[0]->function()), function);
    QCOMPARE(calls[0]->band(), band);
    QCOMPARE(calls[0]->flags(), flags);
    QCOMPARE(calls[0]->isRunning(), (flags & 2) != 0);
    QCOMPARE(calls[0]->countsInvisible(), (flags & 1) != 0);
    FixedContext context;
    const EvalResult r = calls[0]->evaluateArgument(context);
    QVERIFY(r.ok);
    QCOMPARE(r.value, argument);
    // A copy of the expression shares its calls, so accumulators keyed by them still match.
    const Expression copy = e;
    QCOMPARE(copy.aggregates()[0], calls[0]);
}

void TestReportExpression::accumulators_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<QList<ReportValue>>("values");
    QTest::addColumn<ReportValue>("expected");

    const QList<ReportValue> ints{integer(3), ReportValue(), integer(4)};
    const QList<ReportValue> mixed{integer(1), real(0.5), text("2")};
    QTest::newRow("SUM of integers stays integer")
        << int(AggregateFunction::Sum) << ints << integer(7);
    QTest::newRow("SUM with a real") << int(AggregateFunction::Sum) << mixed << real(3.5);
    QTest::newRow("SUM of nothing")
        << int(AggregateFunction::Sum) << QList<ReportValue>() << integer(0);
    QTest::newRow("SUM skips words")
        << int(AggregateFunction::Sum) << QList<ReportValue>{integer(2), text("n/a")} << integer(2);
    QTest::newRow("COUNT skips nulls") << int(AggregateFunction::Count) << ints << integer(2);
    QTest::newRow("AVG skips nulls") << int(AggregateFunction::Avg) << ints << real(3.5);
    QTest::newRow("AVG of nothing")
        << int(AggregateFunction::Avg) << QList<ReportValue>() << ReportValue();
    QTest::newRow("MIN") << int(AggregateFunction::Min) << ints << integer(3);
    QTest::newRow("MAX") << int(AggregateFunction::Max) << ints << integer(4);
    QTest::newRow("MIN of texts") << int(AggregateFunction::Min)
                                  << QList<ReportValue>{text("pear"), text("apple")}
                                  << text("apple");
    QTest::newRow("MAX numbers and number texts")
        << int(AggregateFunction::Max) << QList<ReportValue>{integer(9), text("10")} << text("10");
    QTest::newRow("SUM past the integer range")
        << int(AggregateFunction::Sum)
        << QList<ReportValue>{integer(9223372036854775807LL), integer(1)}
        << real(9223372036854775808.0);
}

void TestReportExpression::accumulators()
{
    QFETCH(int, function);
    QFETCH(QList<ReportValue>, values);
    QFETCH(ReportValue, expected);
    AggregateAccumulator acc{AggregateFunction(function)};
    for (const ReportValue &v : values)
        acc.add(v);
    QCOMPARE(acc.result(), expected);
    acc.reset();
    QCOMPARE(acc.result(), AggregateAccumulator(AggregateFunction(function)).result());
}

void TestReportExpression::systemValuesAreFound()
{
    QVERIFY(Expression::parse("[TotalPages#] > 1").usesSystemValue(SystemValue::TotalPages));
    QVERIFY(Expression::parse("<TotalPages#>").usesSystemValue(SystemValue::TotalPages));
    QVERIFY(Expression::parse("IntToStr(TotalPages)").usesSystemValue(SystemValue::TotalPages));
    QVERIFY(!Expression::parse("Page#").usesSystemValue(SystemValue::TotalPages));
    QVERIFY(MemoText::compile("Page [Page#] of [TotalPages#]")
                .usesSystemValue(SystemValue::TotalPages));
    QVERIFY(!MemoText::compile("Page [Page#]").usesSystemValue(SystemValue::TotalPages));
}

void TestReportExpression::memoText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiters");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("errors");

    QTest::newRow("literal only") << "Total:"
                                  << "[,]"
                                  << "Total:" << 0;
    QTest::newRow("one field") << "Name: [Report.\"name\"]"
                               << "[,]"
                               << "Name: Widget" << 0;
    QTest::newRow("several") << "[<Report.\"qty\">] x [<Report.\"price\">]"
                             << "[,]"
                             << "3 x 2.5" << 0;
    QTest::newRow("line breaks kept") << "a\r\n[Page#]"
                                      << "[,]"
                                      << "a\r\n3" << 0;
    QTest::newRow("brackets inside quotes") << "[IIF(True, '[x]', 'y')]"
                                            << "[,]"
                                            << "[x]" << 0;
    QTest::newRow("nested list of Format") << "[Format('%d-%d', [1, 2])]"
                                           << "[,]"
                                           << "1-2" << 0;
    QTest::newRow("never closed stays text") << "50% [off"
                                             << "[,]"
                                             << "50% [off" << 0;
    QTest::newRow("other delimiters") << "<%Report.\"qty\"%> [kept]"
                                      << "<%,%>"
                                      << "3 [kept]" << 0;
    QTest::newRow("one mark opens and closes") << "a %1+1% b %x"
                                               << "%,%"
                                               << "a 2 b %x" << 0;
    QTest::newRow("failed prints its text") << "a [Nobody] b"
                                            << "[,]"
                                            << "a [Nobody] b" << 1;
    QTest::newRow("parse error prints its text") << "[1 +]"
                                                 << "[,]"
                                                 << "[1 +]" << 1;
    QTest::newRow("inline numeric") << "[<Report.\"price\"> #n%2.3f]"
                                    << "[,]"
                                    << "2.500" << 0;
    QTest::newRow("inline without blank") << "[Report.\"price\"#n%2.1f]"
                                          << "[,]"
                                          << "2.5" << 0;
    QTest::newRow("inline date") << "[<Report.\"day\"> #d dd.mm.yyyy]"
                                 << "[,]"
                                 << "05.03.2024" << 0;
    QTest::newRow("inline after Page#") << "[Page##n%.2d]"
                                        << "[,]"
                                        << "03" << 0;
    QTest::newRow("hash inside text is not a format") << "['#n' + 'x']"
                                                      << "[,]"
                                                      << "#nx" << 0;
    QTest::newRow("null prints empty") << "<[Report.\"note\"]>"
                                       << "[,]"
                                       << "<>" << 0;
}

void TestReportExpression::memoText()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiters);
    QFETCH(QString, expected);
    QFETCH(int, errors);
    FixedContext context;
    const MemoResult r = MemoText::compile(text, delimiters).evaluate(context);
    QCOMPARE(r.text, expected);
    QCOMPARE(int(r.errors.size()), errors);
}

void TestReportExpression::memoFormats()
{
    FixedContext context;
    context.settings = FormatSettings::russian();
    ReportDisplayFormat memoFormat{FormatKind::Numeric, QStringLiteral("%2.2f"), {}, {}};
    // The memo's format applies to every expression, not to the literal text around them.
    const MemoText memo = MemoText::compile("1.5 [<Report.\"price\">] [<Report.\"name\">]");
    QCOMPARE(memo.evaluate(context, memoFormat).text, QStringLiteral("1.5 2,50 Widget"));
    // Formats of the memo's Formats list go to the expressions in turn.
    const MemoText two = MemoText::compile("[<Report.\"price\">]/[<Report.\"qty\">]");
    const std::vector<ReportDisplayFormat> each{
        {FormatKind::Numeric, QStringLiteral("%2.1f"), {}, {}},
        {FormatKind::Numeric, QStringLiteral("000"), {}, {}}};
    QCOMPARE(two.evaluate(context, memoFormat, each).text, QStringLiteral("2,5/003"));
    // Without a format, a real prints with the language's separator.
    QCOMPARE(two.evaluate(context).text, QStringLiteral("2,5/3"));
    // A memo that does not allow expressions prints its brackets as written.
    QCOMPARE(MemoText::compile("[Page#] of [TotalPages#]", "[,]", false).evaluate(context).text,
             QStringLiteral("[Page#] of [TotalPages#]"));
    // An inline format wins over the memo's.
    QCOMPARE(MemoText::compile("[<Report.\"price\"> #n%2.3f]").evaluate(context, memoFormat).text,
             QStringLiteral("2,500"));
}

void TestReportExpression::reportContext()
{
    ReportTemplate report;
    report.dataSets.push_back({QStringLiteral("frxDBDataset1"), QStringLiteral("Orders")});
    report.variables.push_back(
        {QStringLiteral("Doubled"), QStringLiteral("<Orders.\"Qty\"> * 2"), {}});
    report.variables.push_back({QStringLiteral("Title"), QStringLiteral("'Orders'"), {}});
    const ReportDataSet data({QStringLiteral("qty"), QStringLiteral("Item")},
                             {{integer(2), text("a")}, {integer(5), text("b")}});
    ReportContext context(&data, report, FormatSettings::english());
    context.setPage(2);
    context.setTotalPages(9);
    context.setLine(1);
    context.setNow(QDateTime(QDate(2024, 3, 5), QTime(8, 30), Qt::UTC));
    const MemoText memo = MemoText::compile(
        "[Title] [<Report.\"ITEM\">] [Doubled] [Orders.\"qty\"] [Page#]/[TotalPages#] "
        "[Line#] [FormatDateTime('yyyy-mm-dd hh:nn', Now)]");
    QCOMPARE(memo.evaluate(context).text, QStringLiteral("Orders a 4 2 2/9 1 2024-03-05 08:30"));
    const ReportDataSet *dataPtr = &data;
    const_cast<ReportDataSet *>(dataPtr)->next();
    QCOMPARE(memo.evaluate(context).text, QStringLiteral("Orders b 10 5 2/9 1 2024-03-05 08:30"));
    // One declared data set: any alias means "Report"; with two, only "Report" does.
    report.dataSets.push_back({QStringLiteral("frxDBDataset2"), QStringLiteral("Other")});
    ReportContext two(&data, report, FormatSettings::english());
    QVERIFY(!Expression::parse("<Orders.\"qty\">").evaluate(two).ok);
    QVERIFY(Expression::parse("<Report.\"qty\">").evaluate(two).ok);
    QVERIFY(!Expression::parse("SUM(<Report.\"qty\">)").evaluate(two).ok);
}

void TestReportExpression::dateRoutines_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<ReportValue>("expected");
    // The row's day is Tuesday 5 March 2024, Now is noon of it.
    const auto day = [](const char *routine) {
        return QStringLiteral("FormatDateTime('yyyy-mm-dd hh:nn:ss', %1)").arg(routine);
    };
    QTest::newRow("EncodeDate") << day("EncodeDate(2024, 2, 29)") << text("2024-02-29 00:00:00");
    QTest::newRow("EncodeTime") << day("EncodeTime(13, 5, 9, 0)") << text("1899-12-30 13:05:09");
    QTest::newRow("EncodeDateTime")
        << day("EncodeDateTime(2023, 12, 31, 23, 59, 1, 0)") << text("2023-12-31 23:59:01");
    QTest::newRow("YearOf MonthOf DayOf")
        << "YearOf(<Report.\"day\">) * 10000 + MonthOf(<Report.\"day\">) * 100 + "
           "DayOf(<Report.\"day\">)"
        << integer(20240305);
    QTest::newRow("HourOf MinuteOf SecondOf")
        << "HourOf(Now) * 10000 + MinuteOf(EncodeTime(7, 8, 9, 0)) * 100 + "
           "SecondOf(EncodeTime(7, 8, 9, 0))"
        << integer(120809);
    QTest::newRow("DayOfWeek from Sunday, DayOfTheWeek from Monday")
        << "DayOfWeek(Date) * 10 + DayOfTheWeek(Date)" << integer(32);
    QTest::newRow("DateOf and TimeOf")
        << "(DateOf(Now) = Date) and (TimeOf(Now) = Time)" << boolean(true);
    QTest::newRow("IncMonth keeps the time") << day("IncMonth(Now)") << text("2024-04-05 12:00:00");
    QTest::newRow("IncMonth to a shorter month")
        << day("IncMonth(EncodeDate(2024, 1, 31), 1)") << text("2024-02-29 00:00:00");
    QTest::newRow("IncMonth back over a year")
        << day("IncMonth(EncodeDate(2024, 3, 31), -13)") << text("2023-02-28 00:00:00");
    QTest::newRow("IncYear from a leap day")
        << day("IncYear(EncodeDate(2024, 2, 29))") << text("2025-02-28 00:00:00");
    QTest::newRow("IncDay back") << day("IncDay(Date, -5)") << text("2024-02-29 00:00:00");
    QTest::newRow("IncWeek") << day("IncWeek(<Report.\"day\">)") << text("2024-03-12 00:00:00");
    QTest::newRow("StartOfTheMonth") << day("StartOfTheMonth(Now)") << text("2024-03-01 00:00:00");
    QTest::newRow("EndOfTheMonth")
        << day("EndOfTheMonth(EncodeDate(2024, 2, 10))") << text("2024-02-29 23:59:59");
    QTest::newRow("StartOfTheYear") << day("StartOfTheYear(Date)") << text("2024-01-01 00:00:00");
    QTest::newRow("EndOfTheYear") << day("EndOfTheYear(Date)") << text("2024-12-31 23:59:59");
    QTest::newRow("DaysInMonth") << "DaysInMonth(EncodeDate(2023, 2, 1))" << integer(28);
    QTest::newRow("IsLeapYear") << "IsLeapYear(2000) and not IsLeapYear(1900)" << boolean(true);
    QTest::newRow("DaysBetween either way")
        << "DaysBetween(EncodeDate(2024, 3, 1), EncodeDate(2024, 2, 1))" << integer(29);
}

void TestReportExpression::dateRoutines()
{
    QFETCH(QString, expression);
    QFETCH(ReportValue, expected);
    FixedContext context;
    const EvalResult r = Expression::parse(expression).evaluate(context);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.value, expected);
}

void TestReportExpression::variableErrorsNameTheirCause_data()
{
    QTest::addColumn<QString>("docDate"); // the variable's value
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("result"); // the text printed, or the error's start
    QTest::addColumn<bool>("ok");
    QTest::newRow("a date routine in the variable") << "EncodeDate(2024, 1, 15)"
                                                    << "FormatDateTime('d mmmm', IncMonth(DocDate))"
                                                    << "15 February" << true;
    // It said "unknown name DocDate", as if the variable were missing.
    QTest::newRow("an unknown function in the variable")
        << "WeekOfTheYear(Date)"
        << "DocDate"
        << "the variable DocDate: unknown function WeekOfTheYear" << false;
    QTest::newRow("a date that does not exist") << "EncodeDate(2023, 2, 29)"
                                                << "DayOf(DocDate)"
                                                << "Invalid argument to date encode" << false;
    QTest::newRow("a variable that needs its own value")
        << "DocDate + 1"
        << "DocDate"
        << "the variable DocDate needs its own value" << false;
    QTest::newRow("an unknown variable") << "1"
                                         << "DocDat"
                                         << "unknown name DocDat" << false;
}

void TestReportExpression::variableErrorsNameTheirCause()
{
    QFETCH(QString, docDate);
    QFETCH(QString, expression);
    QFETCH(QString, result);
    QFETCH(bool, ok);
    ReportTemplate report;
    report.variables.push_back({QStringLiteral("DocDate"), docDate, {}});
    ReportContext context(nullptr, report, FormatSettings::english());
    const EvalResult r = Expression::parse(expression).evaluate(context);
    QCOMPARE(r.ok, ok);
    if (ok)
        QCOMPARE(valueText(r.value, FormatSettings::english()), result);
    else
        QVERIFY2(r.error.startsWith(result), qPrintable(r.error));
    // Read outside any expression (as a script reads it), the variable has its value or none;
    // only in the last row is DocDate itself sound.
    const bool docDateSound = ok || result.startsWith(u"unknown name");
    QCOMPARE(context.variable(QStringLiteral("DocDate")).has_value(), docDateSound);
}

void TestReportExpression::variableRingIsAnError()
{
    ReportTemplate report;
    report.variables.push_back({QStringLiteral("A"), QStringLiteral("B + 1"), {}});
    report.variables.push_back({QStringLiteral("B"), QStringLiteral("A + 1"), {}});
    ReportContext context(nullptr, report, FormatSettings::english());
    const EvalResult r = Expression::parse("A").evaluate(context);
    QVERIFY(!r.ok);
}

QTEST_APPLESS_MAIN(TestReportExpression)
#include "tst_reportexpression.moc"
