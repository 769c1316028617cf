#include "project/NumberText.h"

#include <QRandomGenerator>
#include <QTest>

#include <charconv>
#include <cmath>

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

    // Texts of amounts compared with the shortest plain text that reads back as the value
    // (std::to_chars in fixed form): the same whenever that has at most fifteen digits.
    void realTextIsTheShortestPlainText_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<qint64>("largest");
        QTest::newRow("whole numbers") << 0 << qint64(999999999999999);
        QTest::newRow("cents") << 2 << qint64(99999999999999);
        QTest::newRow("small cents") << 2 << qint64(1000);
        QTest::newRow("one decimal, large") << 1 << qint64(999999999999999);
        QTest::newRow("four decimals") << 4 << qint64(99999999999);
        QTest::newRow("five decimals") << 5 << qint64(9999999);
        QTest::newRow("seven decimals") << 7 << qint64(99999999);
    }
    void realTextIsTheShortestPlainText()
    {
        QFETCH(int, decimals);
        QFETCH(qint64, largest);
        QRandomGenerator random(quint32(decimals * 1000 + largest % 1000));
        for (int i = 0; i < 20000; ++i) {
            const qint64 whole = random.bounded(largest) + 1;
            const double divided = double(whole) / std::pow(10.0, decimals);
            // The same amount reached by a product, often a double beside the quotient.
            const double multiplied = double(whole) * std::pow(10.0, -decimals);
            for (double value : {divided, -divided, multiplied, divided + 0.01, divided * 3}) {
                if (std::fabs(value) < 1e-6)
                    continue;
                char text[400];
                const char *end =
                    std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
                const QString shortest = QString::fromLatin1(text, end - text);
                QString digits = shortest;
                digits.remove(u'-').remove(u'.');
                while (digits.startsWith(u'0'))
                    digits.remove(0, 1);
                if (digits.size() > RealDigits::Most)
                    continue;
                QCOMPARE(RealText(value), shortest);
            }
        }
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
