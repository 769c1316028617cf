#include "ReportFixtures.h"

#include "platform/WindowsFonts.h"
#include "report/engine/ReportLayout.h"
#include "report/template/TemplateReader.h"

#include <QtTest>

using namespace report;

namespace {

// Rows of clients: name and city.
ReportDataSet clients(const QStringList &cities)
{
    std::vector<std::vector<ReportValue>> rows;
    for (qsizetype i = 0; i < cities.size(); ++i)
        rows.push_back({ReportValue::fromText(QStringLiteral("client %1").arg(i + 1)),
                        ReportValue::fromText(cities[i])});
    return ReportDataSet({QStringLiteral("name"), QStringLiteral("city")}, std::move(rows));
}

using ReportFixtures::layOut;

// The city column of a page: each row's city memo as printed (empty when suppressed).
QStringList cityColumn(const PreparedPage &page)
{
    QStringList out;
    for (const PageObject &o : page.objects)
        if (o.role == ObjectRole::Text && qAbs(o.x - 10) < 0.01)
            out << page.text(o);
    return out;
}

} // namespace

// Whether a page or a value prints at all: a report page that prints only with data
// (PrintIfEmpty off), a memo that leaves out the value the row above printed
// (SuppressRepeated).
class tst_PrintConditions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowsFonts::install(); }
    void pageWithoutDataIsLeftOut_data();
    void pageWithoutDataIsLeftOut();
    void repeatedValueIsLeftOut();
    void repeatedValueShowsAgainOnANewPage();
};

void tst_PrintConditions::pageWithoutDataIsLeftOut_data()
{
    QTest::addColumn<QStringList>("cities");
    QTest::addColumn<QStringList>("firstTexts");
    // The signature page prints its block once, data or none: it is never empty.
    QTest::newRow("rows") << QStringList{"Oslo"}
                          << QStringList{"Annual returns", "Returned goods", "Signed"};
    QTest::newRow("no rows") << QStringList{} << QStringList{"Annual returns", "Signed"};
}

void tst_PrintConditions::pageWithoutDataIsLeftOut()
{
    QFETCH(QStringList, cities);
    QFETCH(QStringList, firstTexts);
    const PreparedReport r = layOut(QStringLiteral("print_if_empty.fr3"), clients(cities));
    QCOMPARE(qsizetype(r.pages.size()), firstTexts.size());
    for (size_t i = 0; i < r.pages.size(); ++i)
        QCOMPARE(ReportFixtures::runTexts(r.pages[i]).value(0), firstTexts[qsizetype(i)]);
}

void tst_PrintConditions::repeatedValueIsLeftOut()
{
    const PreparedReport r = layOut(QStringLiteral("suppress_repeated.fr3"),
                                    clients({"Bergen", "Bergen", "Oslo", "Bergen", "Bergen"}));
    QCOMPARE(r.pages.size(), size_t(1));
    QCOMPARE(cityColumn(r.pages[0]), (QStringList{"Bergen", "", "Oslo", "Bergen", ""}));
    // The empty memo keeps its frame: the column stays ruled.
    for (const PageObject &o : r.pages[0].objects)
        QCOMPARE(o.frameSides, quint8(15));
}

void tst_PrintConditions::repeatedValueShowsAgainOnANewPage()
{
    // 277 mm of page hold 55 rows of 5 mm.
    const PreparedReport r =
        layOut(QStringLiteral("suppress_repeated.fr3"), clients(QStringList(60, "Bergen")));
    QCOMPARE(r.pages.size(), size_t(2));
    const QStringList first = cityColumn(r.pages[0]);
    QCOMPARE(first.size(), 55);
    QCOMPARE(first.first(), QStringLiteral("Bergen"));
    QCOMPARE(first.count(QString()), 54);
    QCOMPARE(cityColumn(r.pages[1]), (QStringList{"Bergen", "", "", "", ""}));
}

QTEST_MAIN(tst_PrintConditions)
#include "tst_printconditions.moc"
