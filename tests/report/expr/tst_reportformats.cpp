#include "platform/EngineError.h"
#include "report/expr/DelphiFormat.h"
#include "report/expr/ValueText.h"

#include <QTest>

#include <limits>

#include "ReportValues.h"

using namespace report;

using namespace reporttest;

namespace {

FormatSettings lang(const QString &name)
{
    return name == u"ru" ? FormatSettings::russian() : FormatSettings::english();
}

// 2024-03-05 14:07:09.045, a Tuesday.
double sampleMoment()
{
    return delphiDays(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45), Qt::UTC));
}

} // namespace

class TestReportFormats : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void formatRefusesWhatDelphiRefuses_data();
    void formatRefusesWhatDelphiRefuses();
    void formatFloatPictures_data();
    void formatFloatPictures();
    void formatDateTimePictures_data();
    void formatDateTimePictures();
    void floatToStrAndRound_data();
    void floatToStrAndRound();
    void displayFormats_data();
    void displayFormats();
    void userLocales_data();
    void userLocales();
    void localesWithWindowsTables();
};

void TestReportFormats::format_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<ReportValue>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("f two decimals") << "en"
                                    << "%2.2f" << real(3.14159) << "3.14";
    QTest::newRow("f tie away from zero") << "en"
                                          << "%.2f" << real(2.675) << "2.68";
    QTest::newRow("f exact tie 0.125") << "en"
                                       << "%.2f" << real(0.125) << "0.13";
    QTest::newRow("f negative tie") << "en"
                                    << "%.1f" << real(-0.25) << "-0.3";
    QTest::newRow("f rounds to zero, no sign") << "en"
                                               << "%.1f" << real(-0.04) << "0.0";
    QTest::newRow("f Russian comma") << "ru"
                                     << "%2.2f" << real(1234.5) << "1234,50";
    QTest::newRow("f width pads left") << "en"
                                       << "%8.2f" << real(3.5) << "    3.50";
    QTest::newRow("f minus pads right") << "en"
                                        << "%-6.1f|" << real(3.5) << "3.5   |";
    QTest::newRow("f integer argument") << "en"
                                        << "%2.2f" << integer(7) << "7.00";
    QTest::newRow("n thousands English") << "en"
                                         << "%2.2n" << real(1234567.891) << "1,234,567.89";
    QTest::newRow("n thousands Russian")
        << "ru"
        << "%2.2n" << real(1234567.891) << QString::fromUtf8("1\u00a0234\u00a0567,89");
    QTest::newRow("n small") << "en"
                             << "%.0n" << real(999.5) << "1,000";
    QTest::newRow("m English") << "en"
                               << "%2.2m" << real(1234.5) << "$1,234.50";
    QTest::newRow("m English negative") << "en"
                                        << "%2.2m" << real(-5) << "($5.00)";
    QTest::newRow("m Russian") << "ru"
                               << "%2.2m" << real(1234.5) << QString::fromUtf8("1\u00a0234,50 ₽");
    QTest::newRow("m Russian negative") << "ru"
                                        << "%m" << real(-5) << QString::fromUtf8("-5,00 ₽");
    QTest::newRow("d integer") << "en"
                               << "%d" << integer(42) << "42";
    QTest::newRow("d precision pads zeros") << "en"
                                            << "%.4d" << integer(-42) << "-0042";
    QTest::newRow("d width") << "en"
                             << "%5d" << integer(42) << "   42";
    QTest::newRow("d of a real rounds") << "en"
                                        << "%d" << real(2.5) << "3";
    QTest::newRow("d of a negative real") << "en"
                                          << "%d" << real(-2.5) << "-3";
    QTest::newRow("d of a real beyond 64 bits") << "en"
                                                << "%d" << real(1e20) << "100000000000000000000";
    QTest::newRow("d of the most negative integer")
        << "en"
        << "%d" << integer(std::numeric_limits<qint64>::min()) << "-9223372036854775808";
    QTest::newRow("g shortest") << "en"
                                << "%g" << real(0.1) << "0.1";
    QTest::newRow("g whole") << "en"
                             << "%g" << real(100) << "100";
    QTest::newRow("g large goes scientific") << "en"
                                             << "%g" << real(1e20) << "1E20";
    QTest::newRow("g tiny goes scientific") << "en"
                                            << "%g" << real(0.000001) << "1E-6";
    QTest::newRow("g precision") << "en"
                                 << "%.3g" << real(3.14159) << "3.14";
    QTest::newRow("g Russian") << "ru"
                               << "%g" << real(2.5) << "2,5";
    QTest::newRow("e scientific") << "en"
                                  << "%.3e" << real(1234.5) << "1.23E+003";
    QTest::newRow("x hexadecimal") << "en"
                                   << "%x" << integer(255) << "FF";
    QTest::newRow("s text") << "en"
                            << "<%s>" << text("abc") << "<abc>";
    QTest::newRow("s precision cuts") << "en"
                                      << "%.2s" << text("abc") << "ab";
    QTest::newRow("percent sign") << "en"
                                  << "%d%%" << integer(5) << "5%";
    QTest::newRow("index") << "en"
                           << "%0:s-%0:s" << text("x") << "x-x";
}

void TestReportFormats::format()
{
    QFETCH(QString, language);
    QFETCH(QString, picture);
    QFETCH(ReportValue, value);
    QFETCH(QString, expected);
    QCOMPARE(delphiFormat(picture, {value}, lang(language)), expected);
}

void TestReportFormats::formatRefusesWhatDelphiRefuses_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<ReportValue>("value");
    QTest::newRow("text under d") << "%d" << text("abc");
    QTest::newRow("text under f") << "%2.2f" << text("12");
    QTest::newRow("unknown letter") << "%q" << integer(1);
    QTest::newRow("too few arguments") << "%d %d" << integer(1);
    QTest::newRow("unfinished") << "%2." << integer(1);
}

void TestReportFormats::formatRefusesWhatDelphiRefuses()
{
    QFETCH(QString, picture);
    QFETCH(ReportValue, value);
    QVERIFY_THROWS_EXCEPTION(EngineError,
                             delphiFormat(picture, {value}, FormatSettings::english()));
}

void TestReportFormats::formatFloatPictures_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("tie 0.25") << "en"
                              << "0.0" << 0.25 << "0.3";
    QTest::newRow("tie 0.35") << "en"
                              << "0.0" << 0.35 << "0.4";
    QTest::newRow("0.15 from its 15 digits") << "en"
                                             << "0.0" << 0.15 << "0.2";
    QTest::newRow("1.005 from its 15 digits") << "en"
                                              << "0.00" << 1.005 << "1.01";
    QTest::newRow("negative tie") << "en"
                                  << "0.0" << -0.25 << "-0.3";
    QTest::newRow("thousands") << "en"
                               << "#,##0.00" << 1234567.5 << "1,234,567.50";
    QTest::newRow("thousands Russian")
        << "ru"
        << "#,##0.00" << 1234.5 << QString::fromUtf8("1\u00a0234,50");
    QTest::newRow("negative thousands") << "en"
                                        << "#,##0.00" << -1234.5 << "-1,234.50";
    QTest::newRow("small under thousands") << "en"
                                           << "#,##0" << 12.0 << "12";
    QTest::newRow("optional digits") << "en"
                                     << "#.##" << 1.5 << "1.5";
    QTest::newRow("optional digits drop the point") << "en"
                                                    << "#.##" << 2.0 << "2";
    QTest::newRow("no integer zero") << "en"
                                     << "#.00" << 0.5 << ".50";
    QTest::newRow("padding zeros") << "en"
                                   << "000" << 7.0 << "007";
    QTest::newRow("more digits than places") << "en"
                                             << "00" << 12345.0 << "12345";
    QTest::newRow("literal text") << "en"
                                  << "0.00 'kg'" << 3.0 << "3.00 kg";
    QTest::newRow("quoted with a section mark") << "en"
                                                << "0\";\"0" << 12.0 << "1;2";
    QTest::newRow("negative section") << "en"
                                      << "0.0;(0.0)" << -2.5 << "(2.5)";
    QTest::newRow("zero section") << "en"
                                  << "0.0;-0.0;'nil'" << 0.0 << "nil";
    QTest::newRow("rounded to zero takes zero section") << "en"
                                                        << "0;-0;'nil'" << 0.2 << "nil";
    QTest::newRow("rounds to zero without sign") << "en"
                                                 << "0.0" << -0.04 << "0.0";
    QTest::newRow("scientific") << "en"
                                << "0.00E+00" << 12345.0 << "1.23E+04";
    QTest::newRow("scientific small") << "en"
                                      << "0.0E-0" << 0.00125 << "1.3E-3";
    QTest::newRow("scientific carry") << "en"
                                      << "0.0E+0" << 9.99 << "1.0E+1";
    QTest::newRow("Russian decimal") << "ru"
                                     << "0.00" << 3.14159 << "3,14";
    QTest::newRow("empty picture is FloatToStr") << "en"
                                                 << "" << 2.5 << "2.5";
    QTest::newRow("large value") << "en"
                                 << "0" << 1e15 << "1000000000000000";
}

void TestReportFormats::formatFloatPictures()
{
    QFETCH(QString, language);
    QFETCH(QString, picture);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(formatFloat(picture, value, lang(language)), expected);
}

void TestReportFormats::formatDateTimePictures_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("expected");

    QTest::newRow("dd.mm.yyyy") << "en"
                                << "dd.mm.yyyy"
                                << "05.03.2024";
    QTest::newRow("yyyy-mm-dd") << "en"
                                << "yyyy-mm-dd"
                                << "2024-03-05";
    QTest::newRow("d/m/yy separators") << "en"
                                       << "d/m/yy"
                                       << "5/3/24";
    QTest::newRow("Russian date separator") << "ru"
                                            << "d/m/yy"
                                            << "5.3.24";
    QTest::newRow("hh:nn") << "en"
                           << "hh:nn"
                           << "14:07";
    QTest::newRow("mm after hh is minutes") << "en"
                                            << "hh:mm"
                                            << "14:07";
    QTest::newRow("mm after h with text") << "en"
                                          << "h 'h' mm"
                                          << "14 h 07";
    QTest::newRow("mm elsewhere is month") << "en"
                                           << "mm hh"
                                           << "03 14";
    QTest::newRow("seconds and milliseconds") << "en"
                                              << "ss.zzz"
                                              << "09.045";
    QTest::newRow("am/pm") << "en"
                           << "h:nn am/pm"
                           << "2:07 pm";
    QTest::newRow("AMPM of the language") << "en"
                                          << "hh:nn ampm"
                                          << "02:07 PM";
    QTest::newRow("month names English") << "en"
                                         << "mmm mmmm"
                                         << "Mar March";
    QTest::newRow("month names Russian") << "ru"
                                         << "mmm mmmm"
                                         << "мар Март";
    QTest::newRow("day names English") << "en"
                                       << "ddd dddd"
                                       << "Tue Tuesday";
    QTest::newRow("day names Russian") << "ru"
                                       << "ddd dddd"
                                       << "Вт вторник";
    QTest::newRow("short date English") << "en"
                                        << "ddddd"
                                        << "3/5/2024";
    QTest::newRow("short date Russian") << "ru"
                                        << "ddddd"
                                        << "05.03.2024";
    QTest::newRow("c English") << "en"
                               << "c"
                               << "3/5/2024 2:07:09 PM";
    QTest::newRow("c Russian") << "ru"
                               << "c"
                               << "05.03.2024 14:07:09";
    QTest::newRow("t and tt Russian") << "ru"
                                      << "t|tt"
                                      << "14:07|14:07:09";
    QTest::newRow("quoted letters") << "en"
                                    << "\"day\" d"
                                    << "day 5";
    QTest::newRow("upper case letters") << "en"
                                        << "DD.MM.YYYY"
                                        << "05.03.2024";
}

void TestReportFormats::formatDateTimePictures()
{
    QFETCH(QString, language);
    QFETCH(QString, picture);
    QFETCH(QString, expected);
    QCOMPARE(formatDateTime(picture, sampleMoment(), lang(language)), expected);
}

void TestReportFormats::floatToStrAndRound_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("floatToStr");
    QTest::addColumn<double>("rounded");

    QTest::newRow("half to even down") << "en" << 2.5 << "2.5" << 2.0;
    QTest::newRow("half to even up") << "en" << 3.5 << "3.5" << 4.0;
    QTest::newRow("negative half") << "en" << -2.5 << "-2.5" << -2.0;
    QTest::newRow("not a half") << "en" << 2.51 << "2.51" << 3.0;
    QTest::newRow("tenth") << "en" << 0.1 << "0.1" << 0.0;
    QTest::newRow("sum that is not exact") << "en" << 0.1 + 0.2 << "0.3" << 0.0;
    QTest::newRow("Russian comma") << "ru" << 61.5 << "61,5" << 62.0;
    QTest::newRow("fifteen digits") << "en" << 1.0 / 3 << "0.333333333333333" << 0.0;
    QTest::newRow("exponent large") << "en" << 1e20 << "1E20" << 1e20;
    QTest::newRow("exponent small") << "en" << 1.5e-7 << "1.5E-7" << 0.0;
    QTest::newRow("zero") << "en" << 0.0 << "0" << 0.0;
}

void TestReportFormats::floatToStrAndRound()
{
    QFETCH(QString, language);
    QFETCH(double, value);
    QFETCH(QString, floatToStr);
    QFETCH(double, rounded);
    QCOMPARE(report::floatToStr(value, lang(language)), floatToStr);
    QCOMPARE(delphiRound(value), rounded);
}

void TestReportFormats::displayFormats_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("formatStr");
    QTest::addColumn<QString>("decimalSeparator");
    QTest::addColumn<ReportValue>("value");
    QTest::addColumn<QString>("expected");

    const int numeric = int(FormatKind::Numeric), date = int(FormatKind::DateTime),
              boolean = int(FormatKind::Boolean), plain = int(FormatKind::Text);
    QTest::newRow("numeric Format") << "en" << numeric << "%2.2f"
                                    << "" << real(1.005) << "1.01";
    QTest::newRow("numeric own separator") << "en" << numeric << "%2.2f"
                                           << "," << real(2.5) << "2,50";
    QTest::newRow("Russian with point separator")
        << "ru" << numeric << "%2.2n"
        << "." << real(1234.5) << QString::fromUtf8("1\u00a0234.50");
    QTest::newRow("numeric FormatFloat") << "en" << numeric << "#,##0.0"
                                         << "" << integer(1234) << "1,234.0";
    QTest::newRow("text under numeric as it is") << "en" << numeric << "%2.2f"
                                                 << "" << text("n/a") << "n/a";
    QTest::newRow("number text under numeric stays text") << "en" << numeric << "%2.2f"
                                                          << "" << text("12") << "12";
    QTest::newRow("null prints empty") << "en" << numeric << "%2.2f"
                                       << "" << ReportValue() << "";
    QTest::newRow("stored date text") << "en" << date << "dd.mm.yyyy"
                                      << "" << text("2024-03-05 00:00:00.000") << "05.03.2024";
    QTest::newRow("date value") << "en" << date << "yyyy"
                                << "" << ReportValue::fromDateTime(sampleMoment()) << "2024";
    QTest::newRow("text that is not a date") << "en" << date << "yyyy"
                                             << "" << text("soon") << "soon";
    QTest::newRow("boolean") << "en" << boolean << "No,Yes"
                             << "" << integer(1) << "Yes";
    QTest::newRow("boolean false") << "en" << boolean << "No,Yes"
                                   << "" << ReportValue::fromBoolean(false) << "No";
    QTest::newRow("text kind ignores picture") << "en" << plain << "%2.2f"
                                               << "" << real(2.5) << "2.5";
    QTest::newRow("empty picture") << "ru" << numeric << ""
                                   << "" << real(2.5) << "2,5";
    QTest::newRow("date without format") << "ru" << plain << ""
                                         << "" << ReportValue::fromDateTime(45356) << "05.03.2024";
    QTest::newRow("date and time without format")
        << "en" << plain << ""
        << "" << ReportValue::fromDateTime(45356.75) << "3/5/2024 6:00:00 PM";
    QTest::newRow("time alone without format")
        << "ru" << plain << ""
        << "" << ReportValue::fromDateTime(0.75) << "18:00:00";
    QTest::newRow("bad picture prints the value") << "en" << numeric << "%q"
                                                  << "" << real(2.5) << "2.5";
}

void TestReportFormats::displayFormats()
{
    QFETCH(QString, language);
    QFETCH(int, kind);
    QFETCH(QString, formatStr);
    QFETCH(QString, decimalSeparator);
    QFETCH(ReportValue, value);
    QFETCH(QString, expected);
    ReportDisplayFormat f;
    f.kind = FormatKind(kind);
    f.formatStr = formatStr;
    f.decimalSeparator = decimalSeparator;
    QCOMPARE(formatValue(value, f, lang(language)), expected);
}

void TestReportFormats::userLocales_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("what"); // a Format or FormatDateTime picture, or DateToStr
    QTest::addColumn<QString>("expected");
    const QChar narrow(0x202F);
    // Money, grouping and names as the user's locale has them: before, every locale that did
    // not read Russian printed "$1,234.50" and "January".
    QTest::newRow("Brazil: money") << "pt_BR"
                                   << "%2.2m"
                                   << "R$ 1.234,50";
    QTest::newRow("Brazil: negative money") << "pt_BR"
                                            << "-%2.2m"
                                            << "R$ -1.234,50";
    QTest::newRow("Brazil: grouped") << "pt_BR"
                                     << "%2.2n"
                                     << "1.234,50";
    QTest::newRow("Brazil: month") << "pt_BR"
                                   << "d 'de' mmmm 'de' yyyy"
                                   << "5 de março de 2024";
    QTest::newRow("Brazil: weekday") << "pt_BR"
                                     << "dddd"
                                     << "terça-feira";
    QTest::newRow("Brazil: short date") << "pt_BR"
                                        << "DateToStr"
                                        << "05/03/2024";
    QTest::newRow("Brazil: time") << "pt_BR"
                                  << "TimeToStr"
                                  << "14:07:09";
    QTest::newRow("Germany: money") << "de_DE"
                                    << "%2.2m"
                                    << "1.234,50 €";
    QTest::newRow("Germany: month") << "de_DE"
                                    << "mmmm"
                                    << "März";
    // The locale writes "dd.MM.yy"; the year keeps its four digits, as Windows gives it.
    QTest::newRow("Germany: short date") << "de_DE"
                                         << "DateToStr"
                                         << "05.03.2024";
    QTest::newRow("France: grouped") << "fr_FR"
                                     << "%2.2n" << QString("1") + narrow + "234,50";
    QTest::newRow("France: money") << "fr_FR"
                                   << "%2.2m" << QString("1") + narrow + "234,50 €";
    QTest::newRow("Britain: money") << "en_GB"
                                    << "%2.2m"
                                    << "£1,234.50";
    QTest::newRow("Britain: short date") << "en_GB"
                                         << "DateToStr"
                                         << "05/03/2024";
    QTest::newRow("Japan: money without decimals") << "ja_JP"
                                                   << "%m"
                                                   << "￥1,235";
    QTest::newRow("Ukraine: month") << "uk_UA"
                                    << "mmmm"
                                    << "березень";
    QTest::newRow("United States: 12-hour time") << "en_US"
                                                 << "TimeToStr"
                                                 << "2:07:09 PM";
}

void TestReportFormats::userLocales()
{
    QFETCH(QString, locale);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    const FormatSettings s = FormatSettings::forLocale(QLocale(locale));
    QString got;
    if (what == u"DateToStr")
        got = dateToStr(sampleMoment(), s);
    else if (what == u"TimeToStr")
        got = timeToStr(sampleMoment(), s);
    else if (what.contains(u'%'))
        got = delphiFormat(what.startsWith(u'-') ? what.mid(1) : what,
                           {real(what.startsWith(u'-') ? -1234.5 : 1234.5)}, s);
    else
        got = formatDateTime(what, sampleMoment(), s);
    QCOMPARE(got, expected);
}

void TestReportFormats::localesWithWindowsTables()
{
    // Where Windows' own tables are known, they are used as they are.
    const auto same = [](const FormatSettings &a, const FormatSettings &b) {
        return a.decimalSeparator == b.decimalSeparator &&
               a.thousandSeparator == b.thousandSeparator && a.currencyString == b.currencyString &&
               a.currencyFormat == b.currencyFormat && a.negCurrFormat == b.negCurrFormat &&
               a.shortDateFormat == b.shortDateFormat && a.longDateFormat == b.longDateFormat &&
               a.longTimeFormat == b.longTimeFormat && a.longMonthNames == b.longMonthNames &&
               a.longDayNames == b.longDayNames;
    };
    QVERIFY(same(FormatSettings::forLocale(QLocale(QStringLiteral("en_US"))),
                 FormatSettings::english()));
    QVERIFY(same(FormatSettings::forLocale(QLocale::c()), FormatSettings::english()));
    QVERIFY(same(FormatSettings::forLocale(QLocale(QStringLiteral("ru_RU"))),
                 FormatSettings::russian()));
    // The C locale names no region: the interface language decides.
    if (QLocale::system().language() == QLocale::C) {
        QVERIFY(same(FormatSettings::forUser(0x0419), FormatSettings::russian()));
        QVERIFY(same(FormatSettings::forUser(0x0409), FormatSettings::english()));
    }
}

QTEST_APPLESS_MAIN(TestReportFormats)
#include "tst_reportformats.moc"
