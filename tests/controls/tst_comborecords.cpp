#include "controls/TdbComboBox.h"

#include <QtTest>

#include <memory>

// Combo boxes of one dictionary share one list of records; each must still behave as if
// it had its own.
class TestComboRecords : public QObject
{
    Q_OBJECT
private slots:
    void sharedListChangesForOneComboOnly_data();
    void sharedListChangesForOneComboOnly();
    void itemWithoutIdReadsAsNone();
};

namespace {

QStringList textsOf(const TdbComboBox &combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts.append(combo.itemText(i));
    return texts;
}

} // namespace

void TestComboRecords::sharedListChangesForOneComboOnly_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a record added") << "add";
    QTest::newRow("cleared") << "clear";
    QTest::newRow("an item removed") << "remove";
    QTest::newRow("a text set") << "text";
}

void TestComboRecords::sharedListChangesForOneComboOnly()
{
    QFETCH(QString, change);
    const auto records = std::make_shared<const ComboRecords>(
        ComboRecords{{-1, QString()}, {7, QStringLiteral("Paris")}, {9, QStringLiteral("Rome")}});
    TdbComboBox first;
    TdbComboBox second;
    first.setRecords(records);
    second.setRecords(records);
    QCOMPARE(first.currentIndex(), -1);
    second.setDbItemID(9);
    QCOMPARE(second.dbItemID(), 9);
    QCOMPARE(second.currentText(), QStringLiteral("Rome"));

    if (change == u"add")
        first.AddRecord(12, QStringLiteral("Oslo"));
    else if (change == u"clear")
        first.Clear();
    else if (change == u"remove")
        first.removeItem(1);
    else
        first.setItemText(1, QStringLiteral("Lyon"));

    const QStringList expected = change == u"add"      ? QStringList{"", "Paris", "Rome", "Oslo"}
                                 : change == u"clear"  ? QStringList{}
                                 : change == u"remove" ? QStringList{"", "Rome"}
                                                       : QStringList{"", "Lyon", "Rome"};
    QCOMPARE(textsOf(first), expected);
    if (change == u"add")
        QCOMPARE(first.itemID(3), 12);
    // The other combo and the shared list are as they were.
    QCOMPARE(textsOf(second), QStringList({"", "Paris", "Rome"}));
    QCOMPARE(second.itemIDs(), QStringList({"-1", "7", "9"}));
    QCOMPARE(second.dbItemID(), 9);
    QCOMPARE(records->size(), size_t(3));
    QCOMPARE(records->at(1).second, QStringLiteral("Paris"));
}

void TestComboRecords::itemWithoutIdReadsAsNone()
{
    TdbComboBox combo;
    combo.setRecords(ComboRecords{{-1, QString()}, {4, QStringLiteral("Kyiv")}});
    combo.addItem(QStringLiteral("no id"));
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.itemID(2), -1);
    QVERIFY(!combo.itemData(2, Qt::UserRole).isValid());
    // -1 is the empty first item's id, not the id of an item that has none.
    combo.setCurrentIndex(2);
    combo.setDbItemID(-1);
    QCOMPARE(combo.currentIndex(), 0);
    combo.setDbItemID(4);
    QCOMPARE(combo.currentText(), QStringLiteral("Kyiv"));
}

QTEST_MAIN(TestComboRecords)
#include "tst_comborecords.moc"
