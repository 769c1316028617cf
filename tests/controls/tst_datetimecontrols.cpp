#include "controls/TdbDateTimePicker.h"
#include "controls/TdbMonthCalendar.h"
#include "platform/EngineError.h"
#include "project/DateTimeText.h"
#include "project/SqlText.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QSignalSpy>
#include <QtTest>

class tst_DateTimeControls : public QObject
{
    Q_OBJECT

private slots:
    void parsing_data();
    void parsing();
    void pickerReadsFixedTexts();
    void pickerWritesDateOrTimeAlone_data();
    void pickerWritesDateOrTimeAlone();
    void pickerRaisesOnBadText();
    void calendarFallsBackToZeroDate_data();
    void calendarFallsBackToZeroDate();
    void userEditKeepsTheHiddenPart_data();
    void userEditKeepsTheHiddenPart();
    void checkBoxEnablesTheValue();
    void editorFollowsEachSetting_data();
    void editorFollowsEachSetting();
};

void tst_DateTimeControls::parsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QDateTime>("value");

    const auto at = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
    };
    QTest::newRow("date") << "2014-03-07" << true << at(2014, 3, 7);
    QTest::newRow("date and time")
        << "2014-03-07 08:05:00.250" << true << at(2014, 3, 7, 8, 5, 0, 250);
    QTest::newRow("time alone") << "08:05:00.250" << true << at(1899, 12, 30, 8, 5, 0, 250);
    QTest::newRow("stored") << "2014-03-07 23:59:59.000" << true << at(2014, 3, 7, 23, 59, 59);
    QTest::newRow("short numbers, no seconds") << "2014-3-7 8:5" << true << at(2014, 3, 7, 8, 5);
    QTest::newRow("blanks around and between")
        << "  2014-03-07   08:05:09  " << true << at(2014, 3, 7, 8, 5, 9);
    QTest::newRow("early date") << "1753-01-01" << true << at(1753, 1, 1);
    QTest::newRow("fraction of a second")
        << "2014-03-07 08:05:00.5" << true << at(2014, 3, 7, 8, 5, 0, 500);
    QTest::newRow("empty") << "" << false << QDateTime();
    QTest::newRow("words") << "no date" << false << QDateTime();
    QTest::newRow("no such day") << "2014-02-30" << false << QDateTime();
    QTest::newRow("ISO T") << "2014-03-07T08:05:00" << false << QDateTime();
    QTest::newRow("hour 25") << "25:00:00" << false << QDateTime();
    QTest::newRow("regional date") << "07.03.2014" << false << QDateTime();
    QTest::newRow("trailing text") << "2014-03-07 08:05:00 PM" << false << QDateTime();
    QTest::newRow("dangling separator") << "2014-03-07 08:05:" << false << QDateTime();
    QTest::newRow("year zero") << "0000-01-01" << false << QDateTime();
}

void tst_DateTimeControls::parsing()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QDateTime, value);

    const std::optional<QDateTime> parsed = ReadDateTimeText(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

void tst_DateTimeControls::pickerReadsFixedTexts()
{
    TdbDateTimePicker picker;
    // Regional settings with other separators change nothing in the texts.
    picker.setLocale(QLocale(QLocale::German, QLocale::Germany));
    picker.setDateTime(QDateTime(QDate(2014, 3, 7), QTime(8, 5, 0, 250)));
    QCOMPARE(picker.dbStringDateTime(), QStringLiteral("2014-03-07 08:05:00.000"));
    QCOMPARE(picker.dbGetDate(), QStringLiteral("2014-03-07 00:00:00.000"));
    QCOMPARE(picker.dbGetTime(), QStringLiteral("1899-12-30 08:05:00.000"));
}

void tst_DateTimeControls::pickerWritesDateOrTimeAlone_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("date gives midnight") << int(dtkDate) << "2014-03-07"
                                         << "2014-03-07 00:00:00.000";
    QTest::newRow("time alone on the zero date") << int(dtkDate) << "08:05:00.250"
                                                 << "1899-12-30 08:05:00.000";
    QTest::newRow("time picker keeps the date it is given")
        << int(dtkTime) << "2014-03-07 08:05:00.250"
        << "2014-03-07 08:05:00.000";
}

void tst_DateTimeControls::pickerWritesDateOrTimeAlone()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, readBack);

    TdbDateTimePicker picker;
    picker.setKind(TDateTimeKind(kind));
    QSignalSpy changed(&picker, &TdbDateTimePicker::changed);
    picker.setDbStringDateTime(text);
    QCOMPARE(picker.dbStringDateTime(), readBack);
    // The program set the value, not the user.
    QCOMPARE(changed.count(), 0);
}

void tst_DateTimeControls::pickerRaisesOnBadText()
{
    TdbDateTimePicker picker;
    picker.setDbStringDateTime(QStringLiteral("2014-03-07 08:05:00"));
    QVERIFY_THROWS_EXCEPTION(EngineError, picker.setDbStringDateTime(QStringLiteral("no date")));
    try {
        picker.setDbStringDateTime(QStringLiteral("2014-13-01"));
        QFAIL("no error");
    } catch (const EngineError &error) {
        QCOMPARE(error.message(), QStringLiteral("'2014-13-01' is not a valid date and time"));
    }
    QCOMPARE(picker.dbStringDateTime(), QStringLiteral("2014-03-07 08:05:00.000"));
}

void tst_DateTimeControls::calendarFallsBackToZeroDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("date and time keeps the date") << "2014-03-07 08:05:00.250"
                                                  << "2014-03-07 00:00:00.000";
    QTest::newRow("date") << "2014-03-07"
                          << "2014-03-07 00:00:00.000";
    QTest::newRow("no date") << "no date"
                             << "1899-12-30 00:00:00.000";
    QTest::newRow("empty") << ""
                           << "1899-12-30 00:00:00.000";
    QTest::newRow("time alone") << "08:05"
                                << "1899-12-30 00:00:00.000";
}

void tst_DateTimeControls::calendarFallsBackToZeroDate()
{
    QFETCH(QString, text);
    QFETCH(QString, readBack);

    TdbMonthCalendar calendar;
    calendar.setSelectedDate(QDate(2020, 6, 15));
    calendar.setDbStringDateTime(text);
    QCOMPARE(calendar.dbStringDateTime(), readBack);
    QCOMPARE(calendar.dbGetDate(), readBack);
}

void tst_DateTimeControls::userEditKeepsTheHiddenPart_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("afterStep");

    QTest::newRow("date picker keeps the time") << int(dtkDate) << "dd.MM.yyyy"
                                                << "2014-03-08 08:05:00.000";
    QTest::newRow("time picker keeps the date") << int(dtkTime) << "HH:mm:ss"
                                                << "2014-03-07 09:05:00.000";
}

void tst_DateTimeControls::userEditKeepsTheHiddenPart()
{
    QFETCH(int, kind);
    QFETCH(QString, format);
    QFETCH(QString, afterStep);

    TdbDateTimePicker picker;
    picker.setKind(TDateTimeKind(kind));
    picker.setFormat(format);
    picker.setDbStringDateTime(QStringLiteral("2014-03-07 08:05:00"));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QSignalSpy changed(&picker, &TdbDateTimePicker::changed);

    picker.editor()->setFocus();
    picker.editor()->setCurrentSectionIndex(0);
    QTest::keyClick(picker.editor(), Qt::Key_Up);
    QCOMPARE(picker.dbStringDateTime(), afterStep);
    QCOMPARE(changed.count(), 1);
}

void tst_DateTimeControls::checkBoxEnablesTheValue()
{
    TdbDateTimePicker picker;
    QVERIFY(!picker.checkBox()->isVisibleTo(&picker));
    QVERIFY(picker.editor()->isEnabled());

    // As the builder makes every picker: with a check box that is not ticked.
    picker.setShowCheckbox(true);
    picker.setChecked(false);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QVERIFY(picker.checkBox()->isVisible());
    QVERIFY(!picker.editor()->isEnabled());

    QSignalSpy changed(&picker, &TdbDateTimePicker::changed);
    QTest::mouseClick(picker.checkBox(), Qt::LeftButton);
    QVERIFY(picker.checked());
    QVERIFY(picker.editor()->isEnabled());
    QCOMPARE(changed.count(), 1);

    picker.setChecked(false);
    QVERIFY(!picker.checked());
    QVERIFY(!picker.checkBox()->isChecked());
    QCOMPARE(changed.count(), 1);
}

void tst_DateTimeControls::editorFollowsEachSetting_data()
{
    // Settings made one after another, as the builder and the actions make them, on a
    // picker not yet shown or on one on screen; the edit shows what the last of them says.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QString shortDate = ShortDateFormat(us);
    const QString longTime = LongTimeFormat(us);
    QTest::newRow("as the builder makes a picker")
        << QStringList{"check box", "unticked", "format none", "ticked"} << shortDate
        << QDate(2014, 3, 7).toString(shortDate);
    QTest::newRow("time kind") << QStringList{"check box", "unticked", "time"} << longTime
                               << QTime(8, 5, 9).toString(longTime);
    QTest::newRow("a format, then none again")
        << QStringList{"format dd.MM.yyyy", "format none"} << shortDate
        << QDate(2014, 3, 7).toString(shortDate);
    QTest::newRow("time kind, then a date again")
        << QStringList{"time", "date", "unticked", "ticked"} << shortDate
        << QDate(2014, 3, 7).toString(shortDate);
    QTest::newRow("a value set between the settings")
        << QStringList{"time", "value", "unticked"} << longTime
        << QTime(17, 30, 0).toString(longTime);
    QTest::newRow("on screen, a format")
        << QStringList{"show", "format dd.MM.yyyy"} << "dd'.'MM'.'yyyy"
        << "07.03.2014";
    QTest::newRow("on screen, a setting that keeps the format")
        << QStringList{"show", "check box", "unticked", "ticked"} << shortDate
        << QDate(2014, 3, 7).toString(shortDate);
}

void tst_DateTimeControls::editorFollowsEachSetting()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, format);
    QFETCH(QString, text);
    TdbDateTimePicker picker;
    picker.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    picker.setDateTime(QDateTime(QDate(2014, 3, 7), QTime(8, 5, 9)));
    for (const QString &step : steps) {
        if (step == u"check box")
            picker.setShowCheckbox(true);
        else if (step == u"unticked")
            picker.setChecked(false);
        else if (step == u"ticked")
            picker.setChecked(true);
        else if (step == u"time")
            picker.setKind(dtkTime);
        else if (step == u"date")
            picker.setKind(dtkDate);
        else if (step == u"format none")
            picker.setFormat(QString());
        else if (step.startsWith(u"format "))
            picker.setFormat(step.mid(7));
        else if (step == u"value")
            picker.setDateTime(QDateTime(QDate(2015, 1, 2), QTime(17, 30, 0)));
        else if (step == u"show")
            picker.show();
    }
    QCOMPARE(picker.editor()->displayFormat(), format);
    QCOMPARE(picker.editor()->text(), text);
    QCOMPARE(picker.editor()->dateTime(), picker.dateTime());
}

QTEST_MAIN(tst_DateTimeControls)
#include "tst_datetimecontrols.moc"
