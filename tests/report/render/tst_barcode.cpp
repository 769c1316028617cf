#include "report/barcode/Barcode.h"

#include <QtTest>

using namespace report;

class tst_Barcode : public QObject
{
    Q_OBJECT

private slots:
    void encodes_data();
    void encodes();
    void namesFromTemplates_data();
    void namesFromTemplates();
};

void tst_Barcode::encodes_data()
{
    QTest::addColumn<BarcodeKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("label"); // the human-readable text, all labels joined
    QTest::newRow("EAN-13 with check digit")
        << BarcodeKind::Ean13 << "4006381333931" << true << "4006381333931";
    QTest::newRow("EAN-13 check digit added")
        << BarcodeKind::Ean13 << "400638133393" << true << "4006381333931";
    QTest::newRow("EAN-13 wrong check digit")
        << BarcodeKind::Ean13 << "4006381333932" << false << "";
    QTest::newRow("EAN-13 letter") << BarcodeKind::Ean13 << "40063813339A" << false << "";
    // Fewer than twelve digits are the number with leading zeros.
    QTest::newRow("EAN-13 short, zeros in front")
        << BarcodeKind::Ean13 << "12345" << true << "0000000123457";
    QTest::newRow("EAN-13 of one digit") << BarcodeKind::Ean13 << "7" << true << "0000000000079";
    QTest::newRow("EAN-13 too long") << BarcodeKind::Ean13 << "40063813339310" << false << "";
    QTest::newRow("EAN-8") << BarcodeKind::Ean8 << "9638507" << true << "96385074";
    QTest::newRow("UPC-A") << BarcodeKind::UpcA << "03600029145" << true << "036000291452";
    QTest::newRow("Code 128 B text")
        << BarcodeKind::Code128B << "Vantrel-12" << true << "Vantrel-12";
    QTest::newRow("Code 128 C digits") << BarcodeKind::Code128C << "123456" << true << "123456";
    QTest::newRow("Code 128 C odd digits") << BarcodeKind::Code128C << "12345" << false << "";
    QTest::newRow("Code 39") << BarcodeKind::Code39 << "ABC-123" << true << "*ABC-123*";
    QTest::newRow("Code 39 refuses lower case marks")
        << BarcodeKind::Code39 << "a~b" << false << "";
    QTest::newRow("2 of 5 interleaved") << BarcodeKind::Interleaved2of5 << "1234" << true << "1234";
    QTest::newRow("QR") << BarcodeKind::Qr << "https://example.org/" << true << "";
    QTest::newRow("empty text") << BarcodeKind::Code128B << "" << false << "";
}

void tst_Barcode::encodes()
{
    QFETCH(BarcodeKind, kind);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, label);
    const BarcodeSymbol s = encodeBarcode(kind, text, true);
    QCOMPARE(s.ok(), ok);
    if (!ok) {
        QVERIFY(s.bars.empty());
        return;
    }
    QVERIFY(!s.bars.empty());
    QVERIFY(s.size.width() > 0 && s.size.height() > 0);
    for (const QRectF &bar : s.bars)
        QVERIFY(QRectF(QPointF(0, 0), s.size).contains(bar.adjusted(0.01, 0.01, -0.01, -0.01)));
    QString joined;
    for (const auto &l : s.labels)
        joined += l.text;
    QCOMPARE(joined.remove(QLatin1Char(' ')), label);
    // Without ShowText the same bars come, and no text.
    QVERIFY(encodeBarcode(kind, text, false).labels.empty());
}

void tst_Barcode::namesFromTemplates_data()
{
    QTest::addColumn<QString>("barType");
    QTest::addColumn<BarcodeKind>("kind");
    QTest::newRow("EAN-13") << "bcCodeEAN13" << BarcodeKind::Ean13;
    QTest::newRow("ignoring case") << "BCCODEEAN8" << BarcodeKind::Ean8;
    QTest::newRow("128 C") << "bcCode128C" << BarcodeKind::Code128C;
    QTest::newRow("2 of 5") << "bcCode_2_5_interleaved" << BarcodeKind::Interleaved2of5;
    QTest::newRow("UPC-A") << "bcCodeUPC_A" << BarcodeKind::UpcA;
    QTest::newRow("unknown") << "bcCodePostNet" << BarcodeKind::Unknown;
}

void tst_Barcode::namesFromTemplates()
{
    QFETCH(QString, barType);
    QFETCH(BarcodeKind, kind);
    QCOMPARE(barcodeKind(barType), kind);
}

QTEST_MAIN(tst_Barcode)
#include "tst_barcode.moc"
