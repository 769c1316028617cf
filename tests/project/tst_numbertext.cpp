#include "project/NumberText.h"

#include <QTest>

class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void realText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 70.0 << "70";
        QTest::newRow("one decimal") << 61.5 << "61.5";
        QTest::newRow("binary fraction") << 0.1 << "0.1";
        QTest::newRow("negative") << -3.25 << "-3.25";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("million") << 1000000.0 << "1000000";
        QTest::newRow("sum with a binary remainder") << 0.1 + 0.2 << "0.3";
        QTest::newRow("product with a binary remainder") << 3 * 4.2 << "12.6";
        QTest::newRow("negative remainder") << -(0.1 + 0.2) << "-0.3";
        QTest::newRow("fifteen digits kept, the rest rounded")
            << 123456789.1234567 << "123456789.123457";
        QTest::newRow("rounding carries into a new digit") << 0.99999999999999994 << "1";
        QTest::newRow("smallest plain fraction") << 1e-6 << "0.000001";
        QTest::newRow("largest plain number") << 999999999999999.0 << "999999999999999";
        QTest::newRow("rounded past fifteen integer digits") << 999999999999999.9 << "1e+15";
        QTest::newRow("huge") << 1e20 << "1e+20";
        QTest::newRow("huge with digits") << -1.2345678901234567e300 << "-1.23456789012346e+300";
        QTest::newRow("tiny") << 1.5e-9 << "1.5e-09";
    }
    void realText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(RealText(value), text);
        // Whatever the form, the text reads back as the number to fifteen digits.
        QCOMPARE(QString::number(text.toDouble(), 'g', 15), QString::number(value, 'g', 15));
    }

    void plainNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        QTest::newRow("digits") << "42" << true;
        QTest::newRow("leading zeros") << "007" << true;
        QTest::newRow("negative fraction") << "-1.5" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a minus alone") << "-" << false;
        QTest::newRow("a point without digits after it") << "5." << false;
        QTest::newRow("a point without digits before it") << ".5" << false;
        QTest::newRow("a plus") << "+5" << false;
        QTest::newRow("a decimal comma") << "5,5" << false;
        QTest::newRow("an exponent") << "1e5" << false;
        QTest::newRow("a final line break") << "5\n" << false;
        QTest::newRow("a blank before") << " 5" << false;
    }
    void plainNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, plain);
        QCOMPARE(IsPlainNumber(text), plain);
    }
};

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
