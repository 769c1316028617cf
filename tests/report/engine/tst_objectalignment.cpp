#include "platform/WindowsFonts.h"
#include "report/engine/ReportLayout.h"
#include "report/template/TemplateReader.h"

#include <QtTest>

using namespace report;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(VANTREL_FIXTURES_DIR "/report/") + name;
}

// Where each object of the designer's file stands on the printed page, in mm: its saved
// box from the corner of its band (or of the page's printable area). Both bands print one
// after the other from the top margin.
QHash<QString, QRectF> designerPlaces()
{
    const ReportTemplate t = readTemplateFile(fixture(QStringLiteral("align_saved.fr3")));
    QHash<QString, QRectF> out;
    const auto add = [&](const ReportObject &o, double topMm) {
        out.insert(o.name, QRectF(10 + o.left / kUnitsPerMm, topMm + o.top / kUnitsPerMm,
                                  o.width / kUnitsPerMm, o.height / kUnitsPerMm));
    };
    const ReportPage &page = t.pages.front();
    for (const ReportObject &o : page.objects)
        add(o, 10);
    for (const ReportBand &b : page.bands)
        for (const ReportObject &o : b.objects)
            add(o, b.name == u"MasterData1" ? 10 : 15);
    return out;
}

bool near(const QRectF &a, const QRectF &b)
{
    return qAbs(a.x() - b.x()) < 0.01 && qAbs(a.y() - b.y()) < 0.01 &&
           qAbs(a.width() - b.width()) < 0.01 && qAbs(a.height() - b.height()) < 0.01;
}

QString boxText(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)")
        .arg(r.x(), 0, 'f', 2)
        .arg(r.y(), 0, 'f', 2)
        .arg(r.width(), 0, 'f', 2)
        .arg(r.height(), 0, 'f', 2);
}

} // namespace

// Objects with an Align take their places against their band's (or page's) edges and
// against one another, as the format's designer places them: left-aligned ones side by side
// from the left, right-aligned ones from the right, bottom-aligned ones stacked from the
// bottom, a client-aligned one in what they leave free.
class tst_ObjectAlignment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowsFonts::install(); }
    void objectsStandWhereTheDesignerPutsThem_data();
    void objectsStandWhereTheDesignerPutsThem();
    void stretchedBandKeepsItsStacks();
};

void tst_ObjectAlignment::objectsStandWhereTheDesignerPutsThem_data()
{
    QTest::addColumn<QString>("file");
    // Saved by the designer, aligning changes nothing.
    QTest::newRow("saved by the designer") << "align_saved.fr3";
    // The same objects all at the band's corner: two left-aligned memos used to print one
    // over the other at x = 0, the highlighted one's fill hiding its neighbour.
    QTest::newRow("written without places") << "align_unsaved.fr3";
}

void tst_ObjectAlignment::objectsStandWhereTheDesignerPutsThem()
{
    QFETCH(QString, file);
    const ReportTemplate t = readTemplateFile(fixture(file));
    const ReportDataSet data({QStringLiteral("n")}, {{ReportValue::fromInteger(1)}});
    ReportLayout layout(t, data, FormatSettings::english());
    PreparedReport r;
    layout.run(r);
    QCOMPARE(r.pages.size(), size_t(1));
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join(u'\n')));
    const PreparedPage &page = r.pages[0];
    const QHash<QString, QRectF> expected = designerPlaces();
    QStringList wrong;
    int seen = 0;
    for (const PageObject &o : page.objects) {
        if (o.role != ObjectRole::Text)
            continue;
        const QString name = page.text(o).trimmed();
        const QRectF got(o.x, o.y, o.w, o.h);
        ++seen;
        if (!near(got, expected.value(name)))
            wrong << QStringLiteral("%1 at %2, the designer has %3")
                         .arg(name, boxText(got), boxText(expected.value(name)));
    }
    QCOMPARE(seen, int(expected.size()));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    // The highlighted memo's fill lies beside its neighbour's, not over it.
    const QRectF client = expected.value(QStringLiteral("Client"));
    for (const PageItem &it : page.items)
        if (it.kind == ItemKind::Rect && it.fill == qRgb(255, 255, 0))
            QVERIFY(near(QRectF(it.x, it.y, it.w, it.h), client));
}

void tst_ObjectAlignment::stretchedBandKeepsItsStacks()
{
    // A memo that grows to three lines makes the band taller: the two bottom-aligned memos
    // move down with the band's bottom and stay one above the other; the client memo grows
    // with the band above them.
    const QByteArray xml = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport><Datasets><item DataSet="d" DataSetName="Report"/></Datasets>
<TfrxReportPage Name="Page1" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
<TfrxMasterData Name="M" Top="20" Width="718,1107" Height="37,7953" DataSetName="Report"
    Stretched="True">
  <TfrxMemoView Name="Long" Align="baLeft" Width="60" Height="18,89765"
      StretchMode="smActualHeight" Text="one two three four five six seven eight nine ten"/>
  <TfrxMemoView Name="Low" Align="baBottom" Left="300" Width="100" Height="18,89765"
      Text="Low"/>
  <TfrxMemoView Name="High" Align="baBottom" Left="300" Width="100" Height="18,89765"
      Text="High"/>
  <TfrxMemoView Name="Rest" Align="baClient" Width="10" Height="10" Text="Rest"/>
</TfrxMasterData></TfrxReportPage></TfrxReport>)";
    const ReportTemplate t = readTemplateData(xml, QStringLiteral("stretch.fr3"));
    const ReportDataSet data({QStringLiteral("n")}, {{ReportValue::fromInteger(1)}});
    ReportLayout layout(t, data, FormatSettings::english());
    PreparedReport r;
    layout.run(r);
    const PreparedPage &page = r.pages[0];
    QHash<QString, QRectF> boxes;
    for (const PageObject &o : page.objects)
        if (o.role == ObjectRole::Text)
            boxes.insert(page.text(o).section(u' ', 0, 0), QRectF(o.x, o.y, o.w, o.h));
    const double bottom = boxes.value(QStringLiteral("one")).bottom();
    QVERIFY2(bottom > 10 + 37.7953 / kUnitsPerMm + 1, qPrintable(QString::number(bottom)));
    QCOMPARE(qRound(boxes.value(QStringLiteral("Low")).bottom() * 100), qRound(bottom * 100));
    QCOMPARE(qRound(boxes.value(QStringLiteral("High")).bottom() * 100),
             qRound(boxes.value(QStringLiteral("Low")).top() * 100));
    const QRectF rest = boxes.value(QStringLiteral("Rest"));
    QCOMPARE(qRound(rest.left() * 100), qRound((10 + 60 / kUnitsPerMm) * 100));
    QCOMPARE(qRound(rest.top() * 100), 1000);
    QCOMPARE(qRound(rest.bottom() * 100), qRound(boxes.value(QStringLiteral("High")).top() * 100));
}

QTEST_MAIN(tst_ObjectAlignment)
#include "tst_objectalignment.moc"
