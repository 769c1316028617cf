#include "ReportFixtures.h"

#include "platform/WindowsFonts.h"
#include "report/engine/ReportLayout.h"
#include "report/render/ReportWriters.h"
#include "report/template/TemplateReader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

ReportDataSet items(int count)
{
    std::vector<std::vector<ReportValue>> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({ReportValue::fromText(QStringLiteral("item %1").arg(i))});
    return ReportDataSet({QStringLiteral("name")}, std::move(rows));
}

using ReportFixtures::layOut;
using ReportFixtures::objectWithText;

// The rules drawn in an object's box: their heights from the page's top.
QList<double> rules(const PreparedPage &page, const PageObject &o)
{
    QList<double> out;
    for (qint32 i = o.firstItem; i < o.firstItem + o.itemCount; ++i) {
        const PageItem &it = page.items[size_t(i)];
        if (it.kind == ItemKind::Line)
            out << it.y;
    }
    return out;
}

} // namespace

// What a page holds beyond its lines of text: a page that grows with its content
// (EndlessHeight, EndlessWidth) and a memo ruled like writing paper (Underlines).
class tst_PageGrowth : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowsFonts::install(); }
    void endlessPageHoldsEveryRow_data();
    void endlessPageHoldsEveryRow();
    void pdfPageHasTheGrownSize();
    void underlinesRuleTheMemo();
    void textFlowsIntoTheNextMemo();
};

void tst_PageGrowth::endlessPageHoldsEveryRow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("height");
    // Top margin 10, header 10, rows of 5, footer 5, bottom margin 10: never less than A4.
    QTest::newRow("short receipt") << 3 << 297.0;
    QTest::newRow("long receipt") << 100 << 10 + 10 + 500 + 5 + 10.0;
}

void tst_PageGrowth::endlessPageHoldsEveryRow()
{
    QFETCH(int, rows);
    QFETCH(double, height);
    const PreparedReport r = layOut(QStringLiteral("endless_page.fr3"), items(rows));
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join(u'\n')));
    QCOMPARE(r.pages.size(), size_t(1));
    const PreparedPage &p = r.pages[0];
    QVERIFY2(qAbs(p.sizeMm.height() - height) < 0.01,
             qPrintable(QString::number(p.sizeMm.height())));
    // Wide enough for the header's far memo: 10 + 250 + 20 and the right margin.
    QVERIFY2(qAbs(p.sizeMm.width() - 290) < 0.01, qPrintable(QString::number(p.sizeMm.width())));
    const PageObject *last = objectWithText(p, QStringLiteral("item %1").arg(rows));
    const PageObject *thanks = objectWithText(p, QStringLiteral("Thank you"));
    QVERIFY(last && thanks);
    QVERIFY(qAbs(last->y - (20 + 5 * (rows - 1))) < 0.01);
    // The footer follows the last row.
    QVERIFY2(qAbs(thanks->y - (last->y + 5)) < 0.01, qPrintable(QString::number(thanks->y)));
}

void tst_PageGrowth::pdfPageHasTheGrownSize()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
    writePdf(layOut(QStringLiteral("endless_page.fr3"), items(100)), pdf);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(60000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
    QVERIFY2(m.hasMatch(), qPrintable(out));
    QVERIFY(qAbs(m.captured(1).toDouble() - 290 / 25.4 * 72) < 1);
    QVERIFY(qAbs(m.captured(2).toDouble() - 535 / 25.4 * 72) < 1);
    QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(out));
}

void tst_PageGrowth::underlinesRuleTheMemo()
{
    const PreparedReport r = layOut(QStringLiteral("underlines.fr3"), items(0));
    const PreparedPage &p = r.pages[0];
    const PageObject *ruled =
        objectWithText(p, QStringLiteral("Complaint:\r\nthe parcel came open"));
    QVERIFY(ruled);
    const QList<double> ys = rules(p, *ruled);
    // A 30 mm memo of 10 pt lines: a rule under each of its lines and on down the box.
    QVERIFY2(ys.size() >= 5 && ys.size() <= 7, qPrintable(QString::number(ys.size())));
    std::vector<const PageItem *> lines;
    for (qint32 i = ruled->firstItem; i < ruled->firstItem + ruled->itemCount; ++i)
        if (p.items[size_t(i)].kind == ItemKind::Text)
            lines.push_back(&p.items[size_t(i)]);
    QCOMPARE(lines.size(), size_t(2));
    // Each line of text stands on its rule: below its baseline, above the next line.
    QVERIFY(ys[0] > lines[0]->y && ys[0] < lines[1]->y - lines[1]->extra + 0.3);
    QVERIFY(ys[1] > lines[1]->y);
    const double step = ys[1] - ys[0];
    for (qsizetype i = 1; i < ys.size(); ++i)
        QVERIFY(qAbs(ys[i] - ys[i - 1] - step) < 0.01);
    QVERIFY(ys.last() <= ruled->y + ruled->h + 0.01);
    for (qint32 i = ruled->firstItem; i < ruled->firstItem + ruled->itemCount; ++i) {
        const PageItem &it = p.items[size_t(i)];
        if (it.kind != ItemKind::Line)
            continue;
        QCOMPARE(it.x, ruled->x);
        QCOMPARE(it.w, ruled->w);
        QCOMPARE(r.strokes[it.stroke].color, QRgb(0xffff0000)); // the frame's colour
    }
    QVERIFY(rules(p, *objectWithText(p, QStringLiteral("no rules"))).isEmpty());
}

// FlowTo: what does not fit in a memo goes on in the memo it names, in place of that
// memo's own text; a memo whose text fits leaves the other one as it is.
void tst_PageGrowth::textFlowsIntoTheNextMemo()
{
    const PreparedReport r = layOut(QStringLiteral("flow_to.fr3"), items(0));
    const PreparedPage &p = r.pages[0];
    QString first, second;
    for (const PageObject &o : p.objects) {
        if (qAbs(o.x - 10) < 0.01 && qAbs(o.y - 10) < 0.01)
            first = p.text(o);
        else if (qAbs(o.x - 80) < 0.01 && qAbs(o.y - 10) < 0.01)
            second = p.text(o);
    }
    // The first memo holds three lines; the rest, both paragraphs' words, follow on.
    QCOMPARE(first.count(u'\n'), 2);
    QVERIFY(first.startsWith(QStringLiteral("The parcel was")));
    QVERIFY(!second.isEmpty());
    QVERIFY(!second.contains(QStringLiteral("own text")));
    const QString whole = QStringLiteral(
        "The parcel was handed over at the depot on Monday morning and reached the customer "
        "two days later with its seal broken. The customer asks for a replacement of the "
        "damaged goods and for the delivery costs to be refunded in full.");
    QCOMPARE((first + u' ' + second).simplified(), whole);
    // The second paragraph still starts a line of its own.
    QVERIFY2(second.contains(QStringLiteral("\r\nThe customer")) ||
                 first.endsWith(QStringLiteral("broken.")),
             qPrintable(second));
    // Every line of the first memo is inside its box.
    const PageObject &column1 = *objectWithText(p, first);
    for (qint32 i = column1.firstItem; i < column1.firstItem + column1.itemCount; ++i)
        if (p.items[size_t(i)].kind == ItemKind::Text)
            QVERIFY(p.items[size_t(i)].y <= column1.y + column1.h);
    QVERIFY(objectWithText(p, QStringLiteral("Fits")));
    QVERIFY(objectWithText(p, QStringLiteral("Spare line")));
}

QTEST_MAIN(tst_PageGrowth)
#include "tst_pagegrowth.moc"
