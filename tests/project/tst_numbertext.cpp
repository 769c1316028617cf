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
        QTest::newRow("sum with rounding error") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("smallest plain fraction") << 1e-6 << "0.000001";
        QTest::newRow("largest plain number") << 999999999999999.9 << "999999999999999.9";
        QTest::newRow("huge") << 1e20 << "1e+20";
        QTest::newRow("tiny") << 1.5e-9 << "1.5e-09";
    }
    void realText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(RealText(value), text);
        // Whatever the form, the text reads back as the very same number.
        QCOMPARE(text.toDouble(), value == 0.0 ? 0.0 : value);
    }
};

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
