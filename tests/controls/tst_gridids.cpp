#include "controls/GridIds.h"

#include <QtTest>

#include <vector>

// The ids are kept as integers, yet every reader must see what a list of their texts
// would give: the same text back, and the same numbers by QString's own reading.
class TestGridIds : public QObject
{
    Q_OBJECT
private slots:
    void entryReadsAsItsText_data();
    void entryReadsAsItsText();
    void integersAndBytesGiveTheirTexts();
    void permuteMovesTextsWithTheirEntries();
    void resizeAddsEmptyEntries();
};

void TestGridIds::entryReadsAsItsText_data()
{
    QTest::addColumn<QString>("text");
    for (const char *text :
         {"5", "0", "-3", "2147483647", "2147483648", "-2147483649", "9223372036854775807",
          "-9223372036854775808", "-9223372036854775807", "99999999999999999999", "007", "-0", "+5",
          " 5", "5 ", "1.5", "x", "", "1e3"})
        QTest::newRow(text[0] ? text : "empty") << QString::fromLatin1(text);
    QTest::newRow("non-Latin") << QStringLiteral("№12");
}

void TestGridIds::entryReadsAsItsText()
{
    QFETCH(QString, text);
    const GridIds ids(QStringList{QStringLiteral("1"), text, QStringLiteral("x")});
    QCOMPARE(ids.size(), 3);
    QCOMPARE(ids.at(1), text);
    QCOMPARE(ids.at(2), QStringLiteral("x"));

    bool textOk = false;
    const int asInt = text.toInt(&textOk, 10);
    QCOMPARE(ids.toInt(1), textOk ? asInt : -1);
    const qint64 asLong = text.toLongLong(&textOk, 10);
    bool ok = !textOk;
    QCOMPARE(ids.toLongLong(1, &ok), textOk ? asLong : 0);
    QCOMPARE(ok, textOk);

    // The same from the database's bytes.
    GridIds fromBytes;
    const QByteArray utf8 = text.toUtf8();
    fromBytes.appendUtf8(utf8.constData(), int(utf8.size()));
    QCOMPARE(fromBytes.at(0), text);
    QCOMPARE(fromBytes.toInt(0), ids.toInt(1));
    QVERIFY(fromBytes == QStringList{text});
}

void TestGridIds::integersAndBytesGiveTheirTexts()
{
    GridIds ids;
    ids.append(qint64(42));
    ids.append(std::numeric_limits<qint64>::min());
    ids.append(qint64(-7));
    ids.appendUtf8(nullptr, 0); // NULL
    QCOMPARE(ids.toStringList(), QStringList({"42", "-9223372036854775808", "-7", QString()}));
    QCOMPARE(ids.toInt(1), -1);
    QCOMPARE(ids.toInt(2), -7);
    QCOMPARE(ids.toInt(3), -1);
    QCOMPARE(ids.toInt(4), -1); // outside
    QCOMPARE(ids.at(4), QString());
    ids.clear();
    QVERIFY(ids.isEmpty());
    QVERIFY(ids == QStringList());
}

void TestGridIds::permuteMovesTextsWithTheirEntries()
{
    GridIds ids(QStringList{"10", "x", "", "007", "20"});
    ids.permute({4, 3, 0, 2, 1});
    QCOMPARE(ids.toStringList(), QStringList({"20", "007", "10", "", "x"}));
    QCOMPARE(ids.toInt(1), 7);
    QCOMPARE(ids.toInt(4), -1);
    // An order for the first entries only leaves the others where they are.
    ids.permute({1, 0});
    QCOMPARE(ids.toStringList(), QStringList({"007", "20", "10", "", "x"}));
}

void TestGridIds::resizeAddsEmptyEntries()
{
    GridIds ids(QStringList{"1", "x"});
    ids.resize(4);
    QCOMPARE(ids.toStringList(), QStringList({"1", "x", "", ""}));
    ids.resize(1);
    QCOMPARE(ids.toStringList(), QStringList({"1"}));
}

QTEST_GUILESS_MAIN(TestGridIds)
#include "tst_gridids.moc"
