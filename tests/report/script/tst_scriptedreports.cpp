#include "../expr/ReportValues.h"
#include "report/data/ReportDataSet.h"
#include "report/engine/ReportLayout.h"
#include "report/render/PageRenderer.h"
#include "report/template/TemplateReader.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace report;
using namespace reporttest;

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(VANTREL_FIXTURES_DIR "/report/") + QLatin1String(name);
}

ReportDataSet patients()
{
    return ReportDataSet(
        {QStringLiteral("name"), QStringLiteral("weight"), QStringLiteral("photo")},
        {{text(QStringLiteral("Ann")), integer(82), text(QStringLiteral("ann.png"))},
         {text(QStringLiteral("Bob")), integer(64), text(QStringLiteral("bob.png"))},
         {text(QStringLiteral("Cid")), integer(91), text(QStringLiteral("ann.png"))}});
}

PreparedReport layOut(const ReportTemplate &t, const ReportDataSet &data)
{
    ReportLayout layout(t, data, FormatSettings::english());
    PreparedReport out;
    layout.run(out);
    // Pages to look at: VANTREL_REPORT_SHOTS=folder.
    const QString shots = qEnvironmentVariable("VANTREL_REPORT_SHOTS");
    if (!shots.isEmpty())
        for (size_t i = 0; i < out.pages.size(); ++i)
            PageRenderer(out)
                .image(int(i), 96)
                .save(QStringLiteral("%1/%2-%3.png")
                          .arg(shots, QFileInfo(t.fileName).baseName())
                          .arg(i));
    return out;
}

const PageItem *findText(const PreparedReport &r, const QString &text)
{
    for (const PreparedPage &p : r.pages)
        for (const PageItem &it : p.items)
            if (it.kind == ItemKind::Text && p.text(it).trimmed() == text)
                return &it;
    return nullptr;
}

QStringList texts(const PreparedReport &r)
{
    QStringList out;
    for (const PreparedPage &p : r.pages)
        for (const PageItem &it : p.items)
            if (it.kind == ItemKind::Text)
                out << p.text(it).trimmed();
    return out;
}

} // namespace

class TestScriptedReports : public QObject
{
    Q_OBJECT

private slots:
    void mainBlockSetsABarcodesText();
    void totalsKeptInVariablesOnTheFinalPass();
    void objectsHiddenAndColouredPerRow();
    void aPictureLoadedPerRow();
};

void TestScriptedReports::mainBlockSetsABarcodesText()
{
    const PreparedReport r = layOut(readTemplateFile(fixture("script_barcode.fr3")), patients());
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join('\n')));
    QVERIFY(findText(r, "Article 400638133393"));
    // The symbol of the script's number, check digit added: its digits print under it.
    QVERIFY2(texts(r).join(QString()).contains("4006381333931"), qPrintable(texts(r).join('|')));
    int bars = 0;
    for (const PageItem &it : r.pages[0].items)
        bars += it.kind == ItemKind::Rect ? 1 : 0;
    QVERIFY(bars > 20);
}

void TestScriptedReports::totalsKeptInVariablesOnTheFinalPass()
{
    // Page of pages makes two passes: the handler sums on the last one only.
    const PreparedReport r = layOut(readTemplateFile(fixture("script_totals.fr3")), patients());
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join('\n')));
    QVERIFY2(findText(r, "Total 237, heavy 2"), qPrintable(texts(r).join('|')));
    QVERIFY(findText(r, "Page 1 of 1"));
}

void TestScriptedReports::objectsHiddenAndColouredPerRow()
{
    const PreparedReport r = layOut(readTemplateFile(fixture("script_hidden.fr3")), patients());
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join('\n')));
    const PreparedPage &p = r.pages[0];
    std::vector<float> warned;
    QStringList warnings;
    for (const PageItem &it : p.items)
        if (it.kind == ItemKind::Text && p.text(it).startsWith("check the diet")) {
            warned.push_back(it.y);
            warnings << p.text(it);
        }
    // Ann and Cid, not Bob, each with the text the handler gave it on that row.
    QCOMPARE(warnings, (QStringList{"check the diet of Ann", "check the diet of Cid"}));
    const PageItem *ann = findText(r, "82"), *bob = findText(r, "64"), *cid = findText(r, "91");
    QVERIFY(ann && bob && cid);
    QVERIFY(std::abs(warned[0] - ann->y) < 0.01f && std::abs(warned[1] - cid->y) < 0.01f);
    // Red and bold for the heavy ones, and back to black for the next row.
    QCOMPARE(QColor::fromRgba(ann->fill), QColor(Qt::red));
    QVERIFY(r.fonts[ann->font].bold());
    QCOMPARE(QColor::fromRgba(bob->fill), QColor(Qt::black));
    QVERIFY(!r.fonts[bob->font].bold());
    QCOMPARE(QColor::fromRgba(cid->fill), QColor(Qt::red));
}

void TestScriptedReports::aPictureLoadedPerRow()
{
    QTemporaryDir project;
    QVERIFY(QDir(project.path()).mkpath("Report") && QDir(project.path()).mkpath("photos"));
    QVERIFY(QFile::copy(fixture("script_pictures.fr3"), project.filePath("Report/p.fr3")));
    QImage red(8, 8, QImage::Format_RGB32), blue(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    QVERIFY(red.save(project.filePath("photos/ann.png")) &&
            blue.save(project.filePath("photos/bob.png")));
    const PreparedReport r = layOut(readTemplateFile(project.filePath("Report/p.fr3")), patients());
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join('\n')));
    QList<QRgb> shown;
    for (const PageItem &it : r.pages[0].items)
        if (it.kind == ItemKind::Picture)
            shown << r.pictures[size_t(it.ref)].pixel(0, 0);
    QCOMPARE(shown,
             (QList<QRgb>{QColor(Qt::red).rgb(), QColor(Qt::blue).rgb(), QColor(Qt::red).rgb()}));

    // A row whose file is missing stops the script, once; the rest of the rows still print.
    ReportDataSet data = patients();
    data = ReportDataSet(data.columnNames(), {{text("Ann"), integer(82), text("ann.png")},
                                              {text("Eve"), integer(50), text("none.png")},
                                              {text("Bob"), integer(64), text("bob.png")}});
    const PreparedReport cut = layOut(readTemplateFile(project.filePath("Report/p.fr3")), data);
    QCOMPARE(cut.notes, QStringList{"The script of p.fr3 stopped (line 3: the picture "
                                    "Photos\\none.png is not there); the rest of the report "
                                    "prints without it"});
    QVERIFY(findText(cut, "Bob"));
}

QTEST_MAIN(TestScriptedReports)
#include "tst_scriptedreports.moc"
