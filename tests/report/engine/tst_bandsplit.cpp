#include "ReportFixtures.h"

#include "platform/WindowsFonts.h"
#include "report/engine/ReportLayout.h"
#include "report/template/TemplateReader.h"

#include <QtTest>

using namespace report;

namespace {

// One row: notes of `lines` lines ("line 1" ...) and the doctor who signed them.
ReportDataSet notes(int lines)
{
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << QStringLiteral("line %1").arg(i);
    return ReportDataSet({QStringLiteral("notes"), QStringLiteral("doctor")},
                         {{ReportValue::fromText(text.join(QStringLiteral("\r\n"))),
                           ReportValue::fromText(QStringLiteral("Dr Holm"))}});
}

PreparedReport layOut(int lines, bool allowSplit)
{
    ReportTemplate t = readTemplateFile(ReportFixtures::path(QStringLiteral("split_memo.fr3")));
    t.pages[0].bands[1].allowSplit = allowSplit;
    return ReportFixtures::layOut(t, notes(lines));
}

struct Printed
{
    int page;
    QString text;
    const PageItem *item;
};

std::vector<Printed> texts(const PreparedReport &r)
{
    std::vector<Printed> out;
    for (size_t p = 0; p < r.pages.size(); ++p)
        for (const PageItem &it : r.pages[p].items)
            if (it.kind == ItemKind::Text)
                out.push_back({int(p) + 1, r.pages[p].text(it), &it});
    return out;
}

const PageObject *notesPart(const PreparedPage &page)
{
    for (const PageObject &o : page.objects)
        if (page.text(o).startsWith(QStringLiteral("line ")))
            return &o;
    return nullptr;
}

} // namespace

// A band that may split, taller than what is left of the page: its memo prints the lines
// that fit down to the page's end and goes on at the top of the next page, the objects
// below it after it there.
class tst_BandSplit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowsFonts::install(); }
    void memoGoesOnOnTheNextPage_data();
    void memoGoesOnOnTheNextPage();
    void withoutSplitTheBandMovesWhole();
    void tableGoesOnRowByRow();
};

void tst_BandSplit::memoGoesOnOnTheNextPage_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    // 77 mm are left below the 200 mm title: some 16 lines of 10 pt.
    QTest::newRow("onto a second page") << 40 << 2;
    QTest::newRow("over three pages") << 90 << 3;
}

void tst_BandSplit::memoGoesOnOnTheNextPage()
{
    QFETCH(int, lines);
    QFETCH(int, pages);
    const PreparedReport r = layOut(lines, true);
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join(u'\n')));
    QCOMPARE(int(r.pages.size()), pages);
    // Every line once, in order, none below a page's bottom margin.
    int expected = 1;
    int lastPage = 1;
    for (const Printed &p : texts(r)) {
        if (!p.text.startsWith(QStringLiteral("line ")))
            continue;
        QCOMPARE(p.text, QStringLiteral("line %1").arg(expected++));
        QVERIFY(p.item->y - p.item->extra + p.item->h <= 287 + 0.01);
        lastPage = p.page;
    }
    QCOMPARE(expected, lines + 1);
    QCOMPARE(lastPage, pages);
    // The first part starts below the title and reaches the page's end; each further part
    // starts at the top margin.
    const PageObject *first = notesPart(r.pages[0]);
    QVERIFY(first);
    QVERIFY(qAbs(first->y - 210) < 0.01);
    QVERIFY(qAbs(first->x - 20) < 0.01);
    QVERIFY2(first->y + first->h <= 287 + 0.01 && first->y + first->h > 280,
             qPrintable(QString::number(first->y + first->h)));
    for (int p = 1; p < pages; ++p) {
        const PageObject *part = notesPart(r.pages[size_t(p)]);
        QVERIFY(part);
        QVERIFY(qAbs(part->y - 10) < 0.01);
        QCOMPARE(part->frameSides, quint8(15));
    }
    // The signature follows the notes, 3 mm below their end as in the band (8 mm under a
    // 5 mm memo), on the last page.
    const PageObject *last = notesPart(r.pages.back());
    const Printed *signed_ = nullptr;
    const auto all = texts(r);
    for (const Printed &p : all)
        if (p.text == QStringLiteral("Signed: Dr Holm"))
            signed_ = &p;
    QVERIFY(signed_);
    QCOMPARE(signed_->page, pages);
    const double signedTop = signed_->item->y - signed_->item->extra - 1 / kUnitsPerMm;
    QVERIFY2(qAbs(signedTop - (last->y + last->h + 3)) < 0.05,
             qPrintable(QStringLiteral("%1 after %2").arg(signedTop).arg(last->y + last->h)));
}

void tst_BandSplit::withoutSplitTheBandMovesWhole()
{
    // The same band that may not split never goes on on another page.
    const PreparedReport r = layOut(40, false);
    QSet<int> pages;
    for (const Printed &p : texts(r))
        if (p.text.startsWith(QStringLiteral("line ")))
            pages.insert(p.page);
    QCOMPARE(pages.size(), 1);
}

// A table of 30 rows of 5 mm below a 200 mm title: 15 rows fit on the first page, the
// others go on at the top of the second.
void tst_BandSplit::tableGoesOnRowByRow()
{
    const PreparedReport r =
        ReportFixtures::layOut(QStringLiteral("split_table.fr3"), ReportDataSet());
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join(u'\n')));
    QCOMPARE(r.pages.size(), size_t(2));
    for (int row = 1; row <= 30; ++row) {
        const int page = row <= 15 ? 0 : 1;
        const double top = row <= 15 ? 210 + 5 * (row - 1) : 10 + 5 * (row - 16);
        for (const QString &text : {QStringLiteral("r%1").arg(row), QString::number(row * 10)}) {
            const PageObject *o = ReportFixtures::objectWithText(r.pages[size_t(page)], text);
            QVERIFY2(o, qPrintable(text));
            QVERIFY2(qAbs(o->y - top) < 0.01 && qAbs(o->h - 5) < 0.01,
                     qPrintable(QStringLiteral("%1 at %2").arg(text).arg(o->y)));
            QVERIFY(!ReportFixtures::objectWithText(r.pages[size_t(1 - page)], text));
        }
    }
}

QTEST_MAIN(tst_BandSplit)
#include "tst_bandsplit.moc"
