/*
 * Checks the translation of Windows picker patterns into Qt display formats, first as plain
 * strings and then through a live date picker. Each data function feeds rows to the test of the
 * same name, which Qt Test runs once per row. The translation rows carry the expected Qt pattern
 * and the text it produces, so a pattern that looks right but displays wrongly also fails. The
 * fallback rows hold patterns that must give no translation and so lead to the caller's default.
 * The last test drives the widget through changes of format and kind in one sequence, where each
 * step builds on the state before it.
 */
#include "controls/PickerFormat.h"
#include "controls/TdbDateTimePicker.h"

#include <QDateTimeEdit>
#include <QtTest>

class tst_PickerFormat : public QObject
{
    Q_OBJECT

private slots:
    void translation_data();
    void translation();
    void fallback_data();
    void fallback();
    void pickerShowsTranslatedFormat();
};

void tst_PickerFormat::translation_data()
{
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QString>("qt");
    // What a Qt edit shows for 7 March 2014 08:05:09 with the translation, in English.
    QTest::addColumn<QString>("shown");

    // Literals come out in quotes even where Qt would take them bare, so a separator can never be
    // read as a format letter.
    QTest::newRow("numeric date") << "dd.MM.yyyy"
                                  << "dd'.'MM'.'yyyy"
                                  << "07.03.2014";
    QTest::newRow("short numbers") << "d/M/yy"
                                   << "d'/'M'/'yy"
                                   << "7/3/14";
    QTest::newRow("names") << "dddd, d MMMM yyyy"
                           << "dddd', 'd' 'MMMM' 'yyyy"
                           << "Friday, 7 March 2014";
    QTest::newRow("short names") << "ddd d MMM"
                                 << "ddd' 'd' 'MMM"
                                 << "Fri 7 Mar";
    // Qt has no one-digit year, so a single y widens to yy and 2014 shows as 14, not as 4.
    QTest::newRow("one-digit year shows two") << "y"
                                              << "yy"
                                              << "14";
    QTest::newRow("three-letter year is the full year") << "yyy"
                                                        << "yyyy"
                                                        << "2014";
    QTest::newRow("24-hour time") << "HH:mm:ss"
                                  << "HH':'mm':'ss"
                                  << "08:05:09";
    QTest::newRow("12-hour time with marker") << "h:mm tt"
                                              << "h':'mm' 'AP"
                                              << "8:05 AM";
    // Both t and tt become AP, so the one-letter marker still shows the two letters AM.
    QTest::newRow("one-letter marker") << "hh:mm t"
                                       << "hh':'mm' 'AP"
                                       << "08:05 AM";
    QTest::newRow("short minutes and seconds") << "H:m:s"
                                               << "H':'m':'s"
                                               << "8:5:9";
    // The quoted word and the space after it are joined into one literal, giving 'Day ' with the
    // space inside the quotes.
    QTest::newRow("quoted text") << "'Day' d"
                                 << "'Day 'd"
                                 << "Day 7";
    QTest::newRow("quoted format letters stay text") << "'at' HH 'hours'"
                                                     << "'at 'HH' hours'"
                                                     << "at 08 hours";
    // A doubled quote inside a literal stands for one quote character. It must stay doubled in the
    // Qt pattern, or the literal would end after the o.
    QTest::newRow("quote inside quotes") << "'o''clock' H"
                                         << "'o''clock 'H"
                                         << "o'clock 8";
    QTest::newRow("doubled quote outside quotes") << "H''"
                                                  << "H''"
                                                  << "8'";
    // Three quotes in a row follow the H: one opens the text and the next two are a quote
    // character. The last quote in the pattern closes it, so 8 is followed by 's.
    QTest::newRow("text beginning with a quote") << "H'''s'"
                                                 << "H'''s'"
                                                 << "8's";
    QTest::newRow("quote between texts") << "'a''b' d"
                                         << "'a''b 'd"
                                         << "a'b 7";
    QTest::newRow("Qt letters outside the language are quoted") << "yyyy-MM-dd"
                                                                << "yyyy'-'MM'-'dd"
                                                                << "2014-03-07";
    QTest::newRow("non-Latin literal") << "d MMMM yyyy г."
                                       << "d' 'MMMM' 'yyyy' г.'"
                                       << "7 March 2014 г.";
}

void tst_PickerFormat::translation()
{
    QFETCH(QString, windows);
    QFETCH(QString, qt);
    QFETCH(QString, shown);

    // The result is an optional, so it is checked before it is dereferenced in the comparisons
    // below.
    const std::optional<QString> translated = TranslatePickerFormat(windows);
    QVERIFY(translated.has_value());
    QCOMPARE(*translated, qt);
    // A fixed locale keeps the day names, month names and AM marker the same on every machine. 7
    // March 2014 is a Friday, and its one-digit day and hour tell d from dd and h from hh.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QCOMPARE(english.toString(QDateTime(QDate(2014, 3, 7), QTime(8, 5, 9)), *translated), shown);
}

void tst_PickerFormat::fallback_data()
{
    QTest::addColumn<QString>("windows");

    // The rows refuse a pattern for different reasons: no content, a field Qt cannot show, too
    // many repeated letters, a literal left open, or no date or time field at all.
    QTest::newRow("empty") << "";
    QTest::newRow("era") << "gg yyyy";
    QTest::newRow("callback field") << "XX dd";
    QTest::newRow("Qt time zone letter") << "HH:mm z";
    QTest::newRow("five-letter day") << "ddddd";
    QTest::newRow("five-letter year") << "yyyyy";
    QTest::newRow("three-letter minutes") << "HH:mmm";
    QTest::newRow("open quote") << "dd 'text";
    QTest::newRow("literals only") << "'date' -";
}

void tst_PickerFormat::fallback()
{
    QFETCH(QString, windows);

    // The two functions must agree: where the translation yields nothing, the display format is
    // the default passed as second argument, unchanged.
    QVERIFY(!TranslatePickerFormat(windows).has_value());
    QCOMPARE(PickerDisplayFormat(windows, QStringLiteral("M/d/yyyy")), QStringLiteral("M/d/yyyy"));
}

void tst_PickerFormat::pickerShowsTranslatedFormat()
{
    TdbDateTimePicker picker;
    // The locale is set before the first text is read, so that the built-in display compared later
    // is the US English one.
    picker.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    picker.setDateTime(QDateTime(QDate(2014, 3, 7), QTime(8, 5, 9)));
    picker.setFormat(QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(picker.editor()->text(), QStringLiteral("07.03.2014"));

    // An unusable format shows the kind's built-in display.
    picker.setFormat(QStringLiteral("gg"));
    // The text shown for the unusable pattern is kept and compared with that for an empty one, so
    // the test need not spell out the built-in short date.
    const QString shortDate = picker.editor()->text();
    picker.setFormat(QString());
    QCOMPARE(picker.editor()->text(), shortDate);
    QVERIFY(shortDate.contains(QStringLiteral("2014")));
    // The format is still empty here, so the change of kind alone must switch the display from
    // date to time.
    picker.setKind(dtkTime);
    // Just the beginning is compared, which leaves open how the marker after the seconds is spaced
    // and written.
    QVERIFY2(picker.editor()->text().startsWith(QStringLiteral("8:05:09")),
             qPrintable(picker.editor()->text()));
}

QTEST_MAIN(tst_PickerFormat)
#include "tst_pickerformat.moc"
