#include "controls/TdbComboBox.h"

#include <QAbstractItemView>
#include <QtTest>

// A combo box's pop-up list is made when it is first needed, yet opens in the box's font
// whatever happened before.
class TestComboPopup : public QObject
{
    Q_OBJECT
private slots:
    void listOpensInTheBoxFont_data();
    void listOpensInTheBoxFont();
};

void TestComboPopup::listOpensInTheBoxFont_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("listBeforeOpening");
    QTest::newRow("font set on a new box") << QStringList{"font"} << false;
    QTest::newRow("font set twice") << QStringList{"other font", "font"} << false;
    QTest::newRow("font set, then the list asked for") << QStringList{"font", "list"} << true;
    QTest::newRow("list asked for, then the font") << QStringList{"list", "font"} << true;
    QTest::newRow("box measured, then the font") << QStringList{"measure", "font"} << true;
    QTest::newRow("font set, then the box measured") << QStringList{"font", "measure"} << false;
    QTest::newRow("font set on a box on screen") << QStringList{"show", "font"} << false;
}

void TestComboPopup::listOpensInTheBoxFont()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, listBeforeOpening);
    const ComboRecords records{{-1, QString()},
                               {1, QStringLiteral("Paris")},
                               {2, QStringLiteral("Rome, the eternal city")}};
    const QFont font(QStringLiteral("Courier New"), 14);
    QWidget window;
    window.resize(400, 200);
    auto *combo = new TdbComboBox(&window);
    combo->setGeometry(10, 10, 150, 21);
    combo->setRecords(records);
    for (const QString &step : steps) {
        if (step == u"font")
            combo->setFont(font);
        else if (step == u"other font")
            combo->setFont(QFont(QStringLiteral("Arial"), 10));
        else if (step == u"list")
            QVERIFY(combo->view());
        else if (step == u"measure")
            QVERIFY(combo->sizeHint().isValid());
        else if (step == u"show")
            window.show();
    }
    QCOMPARE(combo->findChild<QAbstractItemView *>() != nullptr, listBeforeOpening);

    // Measured as a plain Qt combo box of the same items in the same font.
    QComboBox plain;
    for (const auto &record : records)
        plain.addItem(record.second);
    plain.setFont(font);
    QCOMPARE(combo->sizeHint(), plain.sizeHint());

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    QVERIFY(list->isVisible());
    QCOMPARE(list->font().family(), font.family());
    QCOMPARE(list->font().pointSize(), font.pointSize());
    QCOMPARE(list->window()->font().pointSize(), font.pointSize());
    combo->hidePopup();
}

QTEST_MAIN(TestComboPopup)
#include "tst_combopopup.moc"
