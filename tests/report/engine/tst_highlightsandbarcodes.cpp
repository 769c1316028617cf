#include "platform/WindowsFonts.h"
#include "report/engine/ReportLayout.h"
#include "report/template/TemplateReader.h"

#include <QtTest>

using namespace report;

namespace {

PreparedReport layOut(const std::vector<std::pair<qint64, QString>> &rows)
{
    const ReportTemplate t =
        readTemplateFile(QStringLiteral(VANTREL_FIXTURES_DIR "/report/highlights_barcodes.fr3"));
    std::vector<std::vector<ReportValue>> values;
    for (const auto &[amount, ean] : rows)
        values.push_back({ReportValue::fromInteger(amount), ReportValue::fromText(ean)});
    const ReportDataSet data({QStringLiteral("amount"), QStringLiteral("ean")}, std::move(values));
    ReportLayout layout(t, data, FormatSettings::english());
    PreparedReport r;
    layout.run(r);
    return r;
}

const QRgb kBlack = 0xff000000, kRed = 0xffff0000, kYellow = 0xffffff00, kWhite = 0xffffffff;

} // namespace

// A highlight changes only what it is told to apply; barcodes print the text they hold,
// short EAN-13 numbers included, with their caption in the barcode's own font.
class tst_HighlightsAndBarcodes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowsFonts::install(); }
    void highlightAppliesWhatItSays_data();
    void highlightAppliesWhatItSays();
    void barcodesPrintTheirText();
};

void tst_HighlightsAndBarcodes::highlightAppliesWhatItSays_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QRgb>("fillOnlyFill");
    QTest::addColumn<QRgb>("fontOnlyColor");
    QTest::addColumn<bool>("fontOnlyBold");
    QTest::newRow("not highlighted") << qint64(50) << QRgb(0) << kBlack << false;
    // The first memo's highlight fills and keeps the font (it changed to bold red before);
    // the second's sets the font and keeps the white fill.
    QTest::newRow("highlighted") << qint64(250) << kYellow << kRed << true;
}

void tst_HighlightsAndBarcodes::highlightAppliesWhatItSays()
{
    QFETCH(qint64, amount);
    QFETCH(QRgb, fillOnlyFill);
    QFETCH(QRgb, fontOnlyColor);
    QFETCH(bool, fontOnlyBold);
    const PreparedReport r = layOut({{amount, QStringLiteral("4006381333931")}});
    QCOMPARE(r.pages.size(), size_t(1));
    const std::vector<PageObject> &objects = r.pages[0].objects;
    QCOMPARE(objects.size(), size_t(4));
    const PageObject &fillOnly = objects[0], &fontOnly = objects[1];
    QCOMPARE(r.pages[0].text(fillOnly), QString::number(amount));
    QCOMPARE(QColor::fromRgba(fillOnly.fill).alpha() ? fillOnly.fill : QRgb(0), fillOnlyFill);
    QCOMPARE(fillOnly.color, kBlack);
    QVERIFY(!r.fonts[fillOnly.font].bold());
    QCOMPARE(fontOnly.fill, kWhite);
    QCOMPARE(fontOnly.color, fontOnlyColor);
    QCOMPARE(r.fonts[fontOnly.font].bold(), fontOnlyBold);
}

void tst_HighlightsAndBarcodes::barcodesPrintTheirText()
{
    // Five digits are the twelve of an EAN-13 number with seven leading zeros, and its
    // check digit follows.
    const PreparedReport r = layOut({{1, QStringLiteral("12345")}});
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join(u'\n')));
    const PreparedPage &page = r.pages.at(0);
    QCOMPARE(page.objects.size(), size_t(4));
    const PageObject &card = page.objects[2], &ean = page.objects[3];
    QCOMPARE(card.role, ObjectRole::Picture);
    int cardBars = 0;
    for (int i = card.firstItem; i < card.firstItem + card.itemCount; ++i)
        cardBars += page.items[size_t(i)].kind == ItemKind::Rect;
    QVERIFY2(cardBars > 50, qPrintable(QString::number(cardBars)));

    QString caption;
    const double boxBottom = ean.y + ean.h;
    for (int i = ean.firstItem; i < ean.firstItem + ean.itemCount; ++i) {
        const PageItem &it = page.items[size_t(i)];
        if (it.kind != ItemKind::Text)
            continue;
        caption += page.text(it);
        const QFont &font = r.fonts[it.font];
        QCOMPARE(font.pointSizeF(), 12.0); // Font.Height -16
        QVERIFY2(it.y <= boxBottom + 0.01, qPrintable(QString::number(it.y)));
        // The digits stand below the bars, not over them; only the guards, longer than
        // the others, reach down between the groups.
        double barsEnd = boxBottom;
        for (int j = ean.firstItem; j < ean.firstItem + ean.itemCount; ++j) {
            const PageItem &bar = page.items[size_t(j)];
            if (bar.kind == ItemKind::Rect)
                barsEnd = std::min(barsEnd, double(bar.y + bar.h));
        }
        QVERIFY2(barsEnd <= it.y - it.extra + 0.01,
                 qPrintable(QStringLiteral("%1 > %2").arg(barsEnd).arg(it.y - it.extra)));
    }
    QCOMPARE(caption.remove(u' '), QStringLiteral("0000000123457"));
}

QTEST_MAIN(tst_HighlightsAndBarcodes)
#include "tst_highlightsandbarcodes.moc"
