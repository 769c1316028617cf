#include "platform/Anchors.h"

#include <QWidget>
#include <QtTest>

class tst_Anchors : public QObject
{
    Q_OBJECT

private slots:
    void resize_data();
    void resize();
    void boundsSetAfterAnchorsAreTheDesign();
    void nestedContainersFollow();
};

void tst_Anchors::resize_data()
{
    QTest::addColumn<Anchors>("anchors");
    QTest::addColumn<QRect>("expected");
    // A 100 x 50 control at 20,10 in a 400 x 300 container that grows to 600 x 500.
    QTest::newRow("left top stays") << Anchors{true, true, false, false} << QRect(20, 10, 100, 50);
    QTest::newRow("all four stretch") << Anchors{true, true, true, true} << QRect(20, 10, 300, 250);
    QTest::newRow("right bottom move")
        << Anchors{false, false, true, true} << QRect(220, 210, 100, 50);
    QTest::newRow("left right stretch, top")
        << Anchors{true, true, true, false} << QRect(20, 10, 300, 50);
    // Centre 70,35 scaled by 1.5 and 5/3: 105,58 less half the size.
    QTest::newRow("none keeps centre proportional")
        << Anchors{false, false, false, false} << QRect(55, 33, 100, 50);
}

void tst_Anchors::resize()
{
    QFETCH(Anchors, anchors);
    QFETCH(QRect, expected);
    QWidget container;
    container.resize(400, 300);
    auto *control = new QWidget(&container);
    control->setGeometry(20, 10, 100, 50);
    AnchorLayout::setAnchors(control, anchors);
    container.show();
    container.resize(600, 500);
    QCOMPARE(control->geometry(), expected);
    // Shrinking back restores the design, whatever the rule.
    container.resize(400, 300);
    QCOMPARE(control->geometry(), QRect(20, 10, 100, 50));
}

void tst_Anchors::boundsSetAfterAnchorsAreTheDesign()
{
    // A control placed by hand after its anchors were set keeps its new place as the design.
    QWidget container;
    container.resize(400, 300);
    auto *control = new QWidget(&container);
    container.show();
    AnchorLayout::setAnchors(control, Anchors{false, false, true, true});
    control->setGeometry(300, 250, 80, 30);
    container.resize(500, 400);
    QCOMPARE(control->geometry(), QRect(400, 350, 80, 30));
}

void tst_Anchors::nestedContainersFollow()
{
    QWidget form;
    form.resize(400, 300);
    auto *panel = new QWidget(&form);
    panel->setGeometry(10, 10, 380, 280);
    AnchorLayout::setAnchors(panel, Anchors{true, true, true, true});
    auto *button = new QWidget(panel);
    button->setGeometry(300, 250, 70, 20);
    AnchorLayout::setAnchors(button, Anchors{false, false, true, true});
    form.show();
    form.resize(500, 350);
    QCOMPARE(panel->geometry(), QRect(10, 10, 480, 330));
    QCOMPARE(button->geometry(), QRect(400, 300, 70, 20));
}

QTEST_MAIN(tst_Anchors)
#include "tst_anchors.moc"
