// Bands laid out across the page: a hand-made template of clients as columns (a vertical
// header, a column per row of the data, a vertical footer) crossed by a title, a header
// row, a row of amounts and a summary row; every cell checked where the report designer
// draws it.

#include "platform/WindowsFonts.h"
#include "report/engine/ReportLayout.h"
#include "report/template/TemplateReader.h"

#include <QFile>
#include <QtTest>

using namespace report;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(VANTREL_FIXTURES_DIR "/report/") + name;
}

// Clients and their amounts, the first `count` of six.
ReportDataSet clients(int count)
{
    const QStringList names = {QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cy"),
                               QStringLiteral("Dee"), QStringLiteral("Eve"), QStringLiteral("Fay")};
    const double amounts[] = {10, 20.5, 7, 3, 12, 9};
    std::vector<std::vector<ReportValue>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({ReportValue::fromText(names[i]), ReportValue::fromReal(amounts[i])});
    return ReportDataSet({QStringLiteral("name"), QStringLiteral("amount")}, std::move(rows));
}

QByteArray fixtureText()
{
    QFile f(fixture(QStringLiteral("vertical_bands.fr3")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every text object of a page as "text@x,y wxh" in whole tenths of a mm, in drawing order.
QStringList cells(const PreparedPage &page)
{
    QStringList out;
    for (const PageObject &o : page.objects) {
        if (o.role != ObjectRole::Text)
            continue;
        out << QStringLiteral("%1@%2,%3 %4x%5")
                   .arg(page.allText.mid(o.textRef, o.textLength).trimmed())
                   .arg(qRound(o.x * 10))
                   .arg(qRound(o.y * 10))
                   .arg(qRound(o.w * 10))
                   .arg(qRound(o.h * 10));
    }
    return out;
}

PreparedReport layOut(const QByteArray &text, const ReportDataSet &data)
{
    const ReportTemplate t = readTemplateData(text, QStringLiteral("vertical_bands.fr3"));
    ReportLayout layout(t, data, FormatSettings::english());
    PreparedReport out;
    layout.run(out);
    return out;
}

} // namespace

class tst_VerticalBands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowsFonts::install(); }
    void cellsStandWhereTheDesignerPutsThem_data();
    void cellsStandWhereTheDesignerPutsThem();
    void columnsBeyondTheMarginAreCutAndTold();
};

void tst_VerticalBands::cellsStandWhereTheDesignerPutsThem_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");

    // The page's left margin is 10 mm; the captions take 30 mm, the vertical header 20 mm
    // (from 40 mm), each client 25 mm (from 60 mm), the footer 20 mm after the last client.
    // Rows: title at 10 mm (10 mm high), header row at 20, amounts at 25, summary at 30.
    QTest::newRow("three clients")
        << 3 << QString()
        << QStringList{
               QStringLiteral("Sales@100,100 300x100"), QStringLiteral("Client@100,200 300x50"),
               QStringLiteral("No.@400,200 200x50"),    QStringLiteral("Ann@600,200 250x50"),
               QStringLiteral("Bob@850,200 250x50"),    QStringLiteral("Cy@1100,200 250x50"),
               QStringLiteral("Total@1350,200 200x50"), QStringLiteral("Amount@100,250 300x50"),
               QStringLiteral("10@600,250 250x50"),     QStringLiteral("20.5@850,250 250x50"),
               QStringLiteral("7@1100,250 250x50"),     QStringLiteral("Column@100,300 300x50"),
               QStringLiteral("1@600,300 250x50"),      QStringLiteral("2@850,300 250x50"),
               QStringLiteral("3@1100,300 250x50")};
    // A filter on the vertical data band keeps its columns together and numbers them anew.
    QTest::newRow("filtered")
        << 4 << QStringLiteral("&lt;Report.&#34;amount&#34;&gt; &gt; 8")
        << QStringList{
               QStringLiteral("Sales@100,100 300x100"), QStringLiteral("Client@100,200 300x50"),
               QStringLiteral("No.@400,200 200x50"),    QStringLiteral("Ann@600,200 250x50"),
               QStringLiteral("Bob@850,200 250x50"),    QStringLiteral("Total@1100,200 200x50"),
               QStringLiteral("Amount@100,250 300x50"), QStringLiteral("10@600,250 250x50"),
               QStringLiteral("20.5@850,250 250x50"),   QStringLiteral("Column@100,300 300x50"),
               QStringLiteral("1@600,300 250x50"),      QStringLiteral("2@850,300 250x50")};
    // No rows: the header and footer columns stand side by side.
    QTest::newRow("no rows") << 0 << QString()
                             << QStringList{QStringLiteral("Sales@100,100 300x100"),
                                            QStringLiteral("Client@100,200 300x50"),
                                            QStringLiteral("No.@400,200 200x50"),
                                            QStringLiteral("Total@600,200 200x50"),
                                            QStringLiteral("Amount@100,250 300x50"),
                                            QStringLiteral("Column@100,300 300x50")};
}

void tst_VerticalBands::cellsStandWhereTheDesignerPutsThem()
{
    QFETCH(int, rows);
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QByteArray text = fixtureText();
    QVERIFY(!text.isEmpty());
    if (!filter.isEmpty())
        text.replace("DataSetName=\"Report\" Vertical=\"True\"",
                     "DataSetName=\"Report\" Vertical=\"True\" Filter=\"" + filter.toUtf8() + "\"");
    const PreparedReport out = layOut(text, clients(rows));
    QCOMPARE(out.pages.size(), size_t(1));
    QCOMPARE(cells(out.pages[0]), expected);
    QVERIFY2(out.notes.filter(QStringLiteral("not printed")).isEmpty(),
             qPrintable(out.notes.join(u'\n')));
}

void tst_VerticalBands::columnsBeyondTheMarginAreCutAndTold()
{
    // Six clients need 60 + 6 x 25 + 20 mm; the printable width ends at 200 mm: five
    // clients fit, the sixth and the footer do not.
    const PreparedReport out = layOut(fixtureText(), clients(6));
    const QStringList got = cells(out.pages[0]);
    QVERIFY(got.contains(QStringLiteral("Eve@1600,200 250x50")));
    QVERIFY(got.filter(QStringLiteral("Fay")).isEmpty());
    QVERIFY(got.filter(QStringLiteral("Total")).isEmpty());
    QCOMPARE(out.notes.filter(QStringLiteral("Clients beyond the right margin of Page1")).size(),
             1);
}

QTEST_MAIN(tst_VerticalBands)
#include "tst_verticalbands.moc"
