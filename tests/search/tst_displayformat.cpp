/*
 * Checks that DisplayFormat writes dates and times exactly as QLocale does for the same format
 * string. The data function pairs locales with their own short and long formats and with
 * hand-written ones; the test then sends a whole set of sample values through both classes and
 * compares the texts. The Kind column decides which sample set is used and whether date() or
 * time() is called. A second, smaller test asks isTakenApart() about the formats of three locales.
 */
#include "project/SqlText.h"
#include "search/DisplayFormat.h"

#include <QtTest>

namespace {

using Kind = DisplayFormat::Kind;

// Covers each day of 2023 and 2024, so all weekdays, all months and a leap year occur. The years
// from 1 to 9999 are added because their numbers have one to four digits, which is where padded
// and two-digit years can go wrong: year 9 has to come out with the same zeros as in QLocale.
QList<QDate> sampleDates()
{
    QList<QDate> dates;
    for (QDate d(2023, 1, 1); d <= QDate(2024, 12, 31); d = d.addDays(1))
        dates.append(d);
    for (const int year : {1, 9, 10, 99, 100, 999, 1000, 1899, 1900, 2000, 2009, 2010, 9999})
        dates << QDate(year, 1, 1) << QDate(year, 12, 31);
    dates << QDate(1899, 12, 30) << QDate(2024, 2, 29);
    return dates;
}

QList<QTime> sampleTimes()
{
    QList<QTime> times;
    // The seconds step by 7, which shares no factor with 60, so one hour runs through all sixty
    // second values while each minute of the day is used once. Minute 9, for example, gives 63 %
    // 60 = 3, that is 00:09:03.
    for (int minute = 0; minute < 24 * 60; ++minute)
        times.append(QTime(minute / 60, minute % 60, (minute * 7) % 60));
    times << QTime(0, 0) << QTime(11, 59, 59) << QTime(12, 0) << QTime(12, 0, 1)
          << QTime(23, 59, 59);
    return times;
}

} // namespace

class tst_DisplayFormat : public QObject
{
    Q_OBJECT

private slots:
    void asQLocaleShowsIt_data();
    void asQLocaleShowsIt();
    void regionalFormatsAreTakenApart_data();
    void regionalFormatsAreTakenApart();
};

void tst_DisplayFormat::asQLocaleShowsIt_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<Kind>("kind");

    const QList<QLocale> locales{QLocale(QLocale::English, QLocale::UnitedStates),
                                 QLocale(QLocale::English, QLocale::UnitedKingdom),
                                 QLocale(QLocale::Russian, QLocale::Russia),
                                 QLocale(QLocale::German, QLocale::Germany),
                                 QLocale(QLocale::Turkish, QLocale::Turkey),
                                 QLocale(QLocale::Japanese, QLocale::Japan),
                                 QLocale(QLocale::Korean, QLocale::SouthKorea),
                                 QLocale(QLocale::Chinese, QLocale::China),
                                 QLocale(QLocale::Arabic, QLocale::Egypt),
                                 QLocale(QLocale::Persian, QLocale::Iran),
                                 QLocale(QLocale::Hindi, QLocale::India),
                                 QLocale(QLocale::Bulgarian, QLocale::Bulgaria),
                                 QLocale(QLocale::Hungarian, QLocale::Hungary),
                                 QLocale(QLocale::Afrikaans, QLocale::SouthAfrica),
                                 QLocale::c()};
    // Each locale gives three rows, and the formats come from the same functions that the second
    // test uses.
    for (const QLocale &locale : locales) {
        const QString name = locale.name();
        QTest::newRow(qPrintable(name + " short date"))
            << locale << ShortDateFormat(locale) << Kind::Date;
        QTest::newRow(qPrintable(name + " short time"))
            << locale << ShortTimeFormat(locale) << Kind::Time;
        QTest::newRow(qPrintable(name + " long time"))
            << locale << LongTimeFormat(locale) << Kind::Time;
    }
    // Formats as a designer's settings could hold them, read by QLocale's letter rules.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("single and triple y") << us << "y yy yyy yyyyy" << Kind::Date;
    QTest::newRow("time letters in a date") << us << "dd.MM.yyyy hh:mm a" << Kind::Date;
    QTest::newRow("date letters in a time") << us << "H:m:s d/M/y" << Kind::Time;
    QTest::newRow("lower am/pm") << us << "h:mm ap" << Kind::Time;
    // An AM/PM marker turns hh into the 12-hour clock but leaves HH at 24 hours, so 14:05 has to
    // read "14 PM 02".
    QTest::newRow("single A, 24 hours") << us << "HH A hh" << Kind::Time;
    QTest::newRow("long runs") << us << "hhh:mmm:sss" << Kind::Time;
    QTest::newRow("month names") << us << "d MMM yyyy" << Kind::Date;
    QTest::newRow("day names") << us << "dddd, d" << Kind::Date;
    // Inside and outside quotes a doubled quote stands for one quote character: nine o'clock reads
    // "09 o'clock '".
    QTest::newRow("quoted text") << us << "hh 'o''clock' ''" << Kind::Time;
    // The samples have no milliseconds and time() takes none, so zzz has to come out as zeros.
    QTest::newRow("milliseconds") << us << "HH:mm:ss.zzz z" << Kind::Time;
}

void tst_DisplayFormat::asQLocaleShowsIt()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, format);
    QFETCH(Kind, kind);

    const DisplayFormat display(format, kind, locale);
    if (kind == Kind::Date) {
        // QCOMPARE leaves the function at the first difference, so a failing row reports just the
        // earliest sample that differs.
        for (const QDate &d : sampleDates())
            QCOMPARE(display.date(d.year(), d.month(), d.day()), locale.toString(d, format));
    } else {
        for (const QTime &t : sampleTimes())
            QCOMPARE(display.time(t.hour(), t.minute(), t.second()), locale.toString(t, format));
    }
}

void tst_DisplayFormat::regionalFormatsAreTakenApart_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("ru_RU") << QLocale(QLocale::Russian, QLocale::Russia);
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
}

void tst_DisplayFormat::regionalFormatsAreTakenApart()
{
    // The comparison above would pass through QLocale alone; the usual formats must be
    // the ones made without it.
    QFETCH(QLocale, locale);
    QVERIFY(DisplayFormat(ShortDateFormat(locale), Kind::Date, locale).isTakenApart());
    QVERIFY(DisplayFormat(ShortTimeFormat(locale), Kind::Time, locale).isTakenApart());
    QVERIFY(DisplayFormat(LongTimeFormat(locale), Kind::Time, locale).isTakenApart());
}

QTEST_GUILESS_MAIN(tst_DisplayFormat)
#include "tst_displayformat.moc"
