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

PreparedReport layOut(const QString &fixture, const ReportDataSet &data)
{
    const ReportTemplate t =
        readTemplateFile(QStringLiteral(VANTREL_FIXTURES_DIR "/report/") + fixture);
    ReportLayout layout(t, data, FormatSettings::english());
    PreparedReport out;
    layout.run(out);
    return out;
}

const PageObject *objectOf(const PreparedPage &page, const QString &text)
{
    for (const PageObject &o : page.objects)
        if (page.text(o) == text)
            return &o;
    return nullptr;
}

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
    const PageObject *last = objectOf(p, QStringLiteral("item %1").arg(rows));
    const PageObject *thanks = objectOf(p, QStringLiteral("Thank you"));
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
    const PageObject *ruled = objectOf(p, QStringLiteral("Complaint:\r\nthe parcel came open"));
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
    QVERIFY(rules(p, *objectOf(p, QStringLiteral("no rules"))).isEmpty());
}

QTEST_MAIN(tst_PageGrowth)
#include "tst_pagegrowth.moc"
