#include "platform/EngineError.h"
#include "platform/SqliteConnection.h"
#include "project/RecordQueries.h"
#include "project/Schema.h"
#include "project/SqlText.h"

#include "TempProject.h"

#include <QtTest>

class tst_SqlText : public QObject
{
    Q_OBJECT

private slots:
    void storedForms_data();
    void storedForms();
    void storedFormsIgnoreRegionalSeparators();
    void readStoredDateTime_data();
    void readStoredDateTime();
    void reformatDateTime_data();
    void reformatDateTime();
    void caseRules_data();
    void caseRules();
    void sqlStringLiteralStaysText_data();
    void sqlStringLiteralStaysText();
    void qualifiedNames_data();
    void qualifiedNames();
    void lastInsertIdAndRecordCount();

private:
    static Schema schemaWithExclusions(const QString &settings);
};

void tst_SqlText::storedForms_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date-time") << "datetime"
                               << "2014-03-07 08:05:09.000";
    QTest::newRow("date") << "date"
                          << "2014-03-07 00:00:00.000";
    QTest::newRow("time") << "time"
                          << "1899-12-30 08:05:09.000";
}

void tst_SqlText::storedForms()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    const QDateTime value(QDate(2014, 3, 7), QTime(8, 5, 9, 250));
    QString text;
    if (kind == u"datetime")
        text = StoredDateTimeText(value);
    else if (kind == u"date")
        text = StoredDateText(value.date());
    else
        text = StoredTimeText(value.time());
    QCOMPARE(text, expected);
}

void tst_SqlText::storedFormsIgnoreRegionalSeparators()
{
    // A locale whose time separator is "." and whose dates use "/" must not leak in.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    const QString text = StoredDateTimeText(QDateTime(QDate(2020, 1, 2), QTime(17, 4, 9)));
    QLocale::setDefault(saved);
    QCOMPARE(text, QStringLiteral("2020-01-02 17:04:09.000"));
}

void tst_SqlText::readStoredDateTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    const QDate d(2014, 3, 5);
    QTest::newRow("stored") << "2014-03-05 17:04:09.000" << QDateTime(d, QTime(17, 4, 9));
    QTest::newRow("comma fraction") << "2014-03-05 17:04:09,250" << QDateTime(d, QTime(17, 4, 9));
    QTest::newRow("date only") << "2014-03-05" << QDateTime(d, QTime(0, 0));
    QTest::newRow("hours and minutes") << "2014-03-05 17:04" << QDateTime(d, QTime(17, 4));
    QTest::newRow("single digits") << "2014-3-5 7:4:9" << QDateTime(d, QTime(7, 4, 9));
    QTest::newRow("time-only date")
        << "1899-12-30 08:05:00.000" << QDateTime(QDate(1899, 12, 30), QTime(8, 5));
    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("garbage") << "yesterday" << QDateTime();
    QTest::newRow("no such day") << "2014-02-30 00:00:00.000" << QDateTime();
    QTest::newRow("not a time after the date") << "2014-03-05 noon" << QDateTime();
    QTest::newRow("hour 25") << "2014-03-05 25:00:00.000" << QDateTime();
    // The rules of the date controls' texts, which are the same.
    QTest::newRow("time alone") << "08:05:00" << QDateTime(QDate(1899, 12, 30), QTime(8, 5));
    QTest::newRow("words after the time") << "2014-03-05 17:04:09 PM" << QDateTime();
    QTest::newRow("dangling separator") << "2014-03-05 17:04:" << QDateTime();
}

void tst_SqlText::readStoredDateTime()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    QCOMPARE(ReadStoredDateTime(text), expected);
}

void tst_SqlText::reformatDateTime_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    const QLocale de(QLocale::German, QLocale::Germany);
    QTest::newRow("c midnight, US") << us << "2014-03-05 00:00:00.000"
                                    << "c"
                                    << "3/5/2014";
    QTest::newRow("c with time, US") << us << "2014-03-05 17:04:09.000"
                                     << "c"
                                     << "3/5/2014 5:04:09\u202fPM";
    QTest::newRow("c with time, Russia") << ru << "2014-03-05 17:04:09.000"
                                         << "c"
                                         << "05.03.2014 17:04:09";
    QTest::newRow("comma decimal separator") << de << "2014-03-05 17:04:09.000"
                                             << "c"
                                             << "05.03.2014 17:04:09";
    QTest::newRow("short date, US")
        << us << "2014-03-05 00:00:00.000" << ShortDateFormat(us) << "3/5/2014";
    QTest::newRow("short time, Russia")
        << ru << "1899-12-30 08:05:00.000" << ShortTimeFormat(ru) << "08:05";
    QTest::newRow("not a date") << us << "abc"
                                << "c"
                                << "";
    QTest::newRow("empty") << us << ""
                           << "c"
                           << "";
}

void tst_SqlText::reformatDateTime()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QString shown = ReformatDateTime(text, format, locale);
    // Qt versions differ in the blank before AM/PM; the user sees a blank either way.
    shown.replace(QChar(0x202f), u' ');
    expected.replace(QChar(0x202f), u' ');
    QCOMPARE(shown, expected);
}

Schema tst_SqlText::schemaWithExclusions(const QString &settings)
{
    TempProject dir;
    dir.writeText(QStringLiteral("settings.ini"), settings);
    Schema schema;
    schema.LoadUpperCaseExclusions(dir.path(QStringLiteral("settings.ini")));
    return schema;
}

void tst_SqlText::caseRules_data()
{
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    QTest::newRow("capitalize Latin unchanged") << "capitalize"
                                                << "SMITH"
                                                << "T.f"
                                                << "SMITH";
    QTest::newRow("capitalize Latin-1 below U+00F7") << "capitalize"
                                                     << "ÉCOLE"
                                                     << "T.f"
                                                     << "ÉCOLE";
    QTest::newRow("capitalize Cyrillic") << "capitalize"
                                         << "МОСКВА"
                                         << "T.f"
                                         << "Москва";
    QTest::newRow("capitalize two words") << "capitalize"
                                          << "ИВАНОВ ИВАН"
                                          << "T.f"
                                          << "Иванов иван";
    QTest::newRow("capitalize excluded, other case") << "capitalize"
                                                     << "МОСКВА"
                                                     << "Orders.Name"
                                                     << "МОСКВА";
    QTest::newRow("upper Cyrillic") << "upper"
                                    << "Москва"
                                    << "T.f"
                                    << "МОСКВА";
    QTest::newRow("upper Latin unchanged") << "upper"
                                           << "Smith"
                                           << "T.f"
                                           << "Smith";
    QTest::newRow("upper excluded") << "upper"
                                    << "Москва"
                                    << "ORDERS.NAME"
                                    << "Москва";
    QTest::newRow("quote Cyrillic") << "quote"
                                    << "Москва \"центр\""
                                    << "T.f"
                                    << "МОСКВА \"\"ЦЕНТР\"\"";
    QTest::newRow("quote excluded still doubles") << "quote"
                                                  << "a\"b"
                                                  << "Orders.Name"
                                                  << "a\"\"b";
    QTest::newRow("search value upper-cases Latin") << "search"
                                                    << "smith"
                                                    << "T.f"
                                                    << "SMITH";
    QTest::newRow("search value exact exclusion") << "search"
                                                  << "smith"
                                                  << "orders.name"
                                                  << "smith";
    QTest::newRow("search value other case not exempt") << "search"
                                                        << "smith"
                                                        << "Orders.name"
                                                        << "SMITH";
}

void tst_SqlText::caseRules()
{
    QFETCH(QString, routine);
    QFETCH(QString, value);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    const Schema schema =
        schemaWithExclusions(QStringLiteral("[DisableUpperCase]\norders.name=1\n"));
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    QString result;
    if (routine == u"capitalize")
        result = CapitalizeNonLatin(value, field, schema, ru);
    else if (routine == u"upper")
        result = UpperNonLatin(value, field, schema, ru);
    else if (routine == u"quote")
        result = UpperQuoteValue(value, field, schema, ru);
    else
        result = UpperValue(value, field, schema, ru);
    QCOMPARE(result, expected);
}

void tst_SqlText::sqlStringLiteralStaysText_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("apostrophe") << "O'Brien";
    QTest::newRow("column name") << "name";
    QTest::newRow("double quotes") << "say \"hi\"";
    QTest::newRow("injection attempt") << "x'; DROP TABLE T; --";
    QTest::newRow("empty") << "";
}

void tst_SqlText::sqlStringLiteralStaysText()
{
    QFETCH(QString, value);
    SqliteConnection db;
    db.open(QStringLiteral(":memory:"));
    db.execute(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY, name TEXT)"));
    db.execute(QStringLiteral("INSERT INTO T (name) VALUES ('other')"));
    auto r = db.query(QStringLiteral("SELECT ") + SqlStringLiteral(value) +
                      QStringLiteral(", count(*) FROM T"));
    QCOMPARE(r->asText(0), value);
    QCOMPARE(r->asInteger(1), 1);
}

void tst_SqlText::qualifiedNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::newRow("one digit") << "Orders.id_Customers2"
                               << "Customers"
                               << "id_Customers2";
    QTest::newRow("two digits") << "Orders.id_Customers12"
                                << "Customers"
                                << "id_Customers12";
    QTest::newRow("zero kept") << "Orders.id_Customers10"
                               << "Customers10"
                               << "id_Customers10";
    QTest::newRow("plain link") << "Orders.id_Customers"
                                << "Customers"
                                << "id_Customers";
    QTest::newRow("no point") << "Customers"
                              << "Customers"
                              << "Customers";
    QTest::newRow("three digits") << "A.id_B123"
                                  << "B1"
                                  << "id_B123";
}

void tst_SqlText::qualifiedNames()
{
    QFETCH(QString, text);
    QFETCH(QString, table);
    QFETCH(QString, field);
    QCOMPARE(LinkedTableOfQualifiedName(text), table);
    QCOMPARE(FieldOfQualifiedName(text), field);
}

void tst_SqlText::lastInsertIdAndRecordCount()
{
    SqliteConnection db;
    db.open(QStringLiteral(":memory:"));
    db.execute(
        QStringLiteral("CREATE TABLE [T] (id INTEGER PRIMARY KEY ASC, [record_count] INTEGER)"));
    QCOMPARE(LastInsertId(db, QStringLiteral("T")), -1);
    QCOMPARE(NextRecordCount(db, QStringLiteral("T"), 100), 100);
    QCOMPARE(NextRecordCount(db, QStringLiteral("T"), 0), 1);
    db.execute(QStringLiteral("INSERT INTO [T] (record_count) VALUES (120)"));
    db.execute(QStringLiteral("INSERT INTO [T] (record_count) VALUES (NULL)"));
    QCOMPARE(LastInsertId(db, QStringLiteral("T")), 2);
    QCOMPARE(NextRecordCount(db, QStringLiteral("T"), 100), 121);
    QCOMPARE(NextRecordCount(db, QStringLiteral("T"), 500), 500);
    // Counters that are no whole number (typed text, an empty text from an older save, a
    // fraction) do not take part: they would outrank every number in max().
    db.execute(QStringLiteral("INSERT INTO [T] (record_count) VALUES ('x7'), (''), (900.5)"));
    QCOMPARE(NextRecordCount(db, QStringLiteral("T"), 100), 121);
    QVERIFY_THROWS_EXCEPTION(EngineError, LastInsertId(db, QStringLiteral("Missing")));
}

QTEST_GUILESS_MAIN(tst_SqlText)
#include "tst_sqltext.moc"
