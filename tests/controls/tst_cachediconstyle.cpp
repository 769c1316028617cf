#include "controls/CachedIconStyle.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QToolButton>
#include <QtTest>

// The application's style with its standard icons made once: the same icon each time, and
// the widgets that ask for them drawn as before.
class TestCachedIconStyle : public QObject
{
    Q_OBJECT
private slots:
    void iconsAreMadeOnce();
};

void TestCachedIconStyle::iconsAreMadeOnce()
{
    const QString before = QApplication::style()->name();
    const QIcon plain = QApplication::style()->standardIcon(QStyle::SP_ArrowLeft);
    CachedIconStyle::install();
    CachedIconStyle::install(); // the second time changes nothing
    auto *style = qobject_cast<CachedIconStyle *>(QApplication::style());
    QVERIFY(style);
    QVERIFY(!qobject_cast<CachedIconStyle *>(style->baseStyle()));
    QCOMPARE(style->baseStyle()->name(), before);

    const QIcon first = style->standardIcon(QStyle::SP_ArrowLeft);
    const QIcon again = style->standardIcon(QStyle::SP_ArrowLeft);
    QCOMPARE(again.cacheKey(), first.cacheKey());
    QVERIFY(style->standardIcon(QStyle::SP_ArrowRight).cacheKey() != first.cacheKey());
    // The same pictures the style itself makes.
    QCOMPARE(first.pixmap(16).toImage(), plain.pixmap(16).toImage());

    // Two calendars show the one icon on their month buttons.
    QCalendarWidget a;
    QCalendarWidget b;
    const auto buttons = [](const QCalendarWidget &calendar) {
        return calendar.findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth"));
    };
    QVERIFY(buttons(a) && buttons(b));
    QCOMPARE(buttons(a)->icon().cacheKey(), buttons(b)->icon().cacheKey());
}

QTEST_MAIN(TestCachedIconStyle)
#include "tst_cachediconstyle.moc"
