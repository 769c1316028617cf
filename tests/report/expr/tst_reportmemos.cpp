#include "platform/SqliteConnection.h"
#include "report/expr/MemoText.h"
#include "report/expr/ReportContext.h"
#include "report/template/TemplateReader.h"

#include <QTemporaryDir>
#include <QTest>

using namespace report;

// A hand-written template whose memos hold one expression kind or display format each,
// filled from a real query: the template, the data set and the expressions together, as
// the layout engine uses them.
class TestReportMemos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void memoPrints_data();
    void memoPrints();

private:
    QTemporaryDir FDir;
    ReportTemplate FTemplate;
    ReportDataSet FData;
};

void TestReportMemos::initTestCase()
{
    FTemplate = readTemplateFile(QStringLiteral(VANTREL_FIXTURES_DIR "/report/expressions.fr3"));
    SqliteConnection db;
    db.open(FDir.filePath(QStringLiteral("sales.db")));
    db.execute(QStringLiteral(
        "CREATE TABLE sales (id INTEGER PRIMARY KEY, item TEXT, qty INTEGER, price REAL,"
        " sold TEXT, note TEXT);"
        "INSERT INTO sales VALUES (1, 'Widget', 3, 1234.5, '2024-03-05 00:00:00.000', NULL);"
        "INSERT INTO sales VALUES (2, ' Bolt ', 12, 0.25, '2024-12-31 00:00:00.000', 'n');"));
    auto result = db.query(QStringLiteral("SELECT * FROM sales ORDER BY id"));
    FData = ReportDataSet::fromResult(*result);
}

void TestReportMemos::memoPrints_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("errors");

    const auto row = [](const char *name, const char *memo, const char *language, int r,
                        const QString &expected, int errors = 0) {
        QTest::newRow(name) << QString::fromLatin1(memo) << QString::fromLatin1(language) << r
                            << expected << errors;
    };
    // The template names its one data set "Sales"; the data comes as "Report".
    row("field", "Field", "en", 0, "Widget");
    row("field in angle brackets, other case", "AngleField", "en", 1, "< Bolt >");
    row("variables", "Variable", "en", 0, "Corner shop: 1481.4");
    row("variables Russian", "Variable", "ru", 0, "Corner shop: 1481,4");
    row("arithmetic", "Arithmetic", "en", 1, "3");
    row("comparison", "Comparison", "en", 1, "bulk");
    row("logic with a null", "Logic", "en", 0, "no");
    row("logic", "Logic", "en", 1, "yes");
    row("concatenation", "Concatenation", "en", 0, "WID-3");
    row("numeric %n", "Numeric", "en", 0, "1,234.50 each");
    row("numeric %n Russian", "Numeric", "ru", 0, QString::fromUtf8("1\u00a0234,50 each"));
    row("money", "Money", "en", 0, "$1,234.50");
    row("money Russian", "Money", "ru", 1, QString::fromUtf8("0,25 ₽"));
    row("FormatFloat picture, own separator", "Picture", "ru", 0,
        QString::fromUtf8("1\u00a0234.5"));
    row("picture tie", "Picture", "en", 1, "0.3");
    row("date kind", "DateKind", "en", 1, "31 Dec 2024");
    row("date kind Russian", "DateKind", "ru", 0, QString::fromUtf8("05 мар 2024"));
    row("inline formats", "Inline", "en", 1, "0.250 on 2024-12-31");
    row("formats per expression", "PerExpression", "en", 1, "012 x 0.25");
    row("functions", "Functions", "en", 0, "1234 1234 1234.5 6 0");
    row("functions second row", "Functions", "en", 1, "0 0 0.3 4 3");
    row("system values", "SystemValues", "en", 1, "2. page 3 of 9");
    row("what fails prints as written", "Broken", "en", 0, "[<Sales.\"nothing\">] and [1 +]", 2);
    row("other delimiters", "OtherDelimiters", "en", 0, "[kept] 3");
}

void TestReportMemos::memoPrints()
{
    QFETCH(QString, memo);
    QFETCH(QString, language);
    QFETCH(int, row);
    QFETCH(QString, expected);
    QFETCH(int, errors);
    const ReportObject *object = nullptr;
    for (const ReportObject &o : FTemplate.pages.at(0).bands.at(0).objects)
        if (o.name == memo)
            object = &o;
    QVERIFY(object);
    ReportContext context(&FData, FTemplate,
                          FormatSettings::forLanguage(language == u"ru" ? 0x0419 : 0x0409));
    context.setPage(3);
    context.setTotalPages(9);
    context.setLine(row + 1);
    FData.setRecNo(row);
    const MemoText text =
        MemoText::compile(object->text, object->expressionDelimiters, object->allowExpressions);
    const MemoResult r = text.evaluate(context, object->displayFormat, object->formats);
    QCOMPARE(r.text, expected);
    QCOMPARE(int(r.errors.size()), errors);
}

QTEST_GUILESS_MAIN(TestReportMemos)
#include "tst_reportmemos.moc"
