#include "project/Lang.h"
#include "project/Schema.h"
#include "project/SqlText.h"
#include "search/CellFormat.h"

#include "TempProject.h"

#include <QtTest>

namespace {

using Type = SearchColumn::Type;

const QStringList kStoredTexts{
    "2024-05-01 00:00:00.000",
    "2024-05-01 14:05:09.000",
    "2024-05-01",
    "2024-5-1 7",
    "2024-05-01    10:11",
    "2024-05-01 10:11:12,345",
    "2024-05-01 10:",
    "2024-05-01 10:11:",
    "2024-05-01 23:59:59.999",
    "1899-12-30 08:30:00.000",
    "0099-01-01 00:00:00.000",
    "20245-01-01",
    "2024-05-01T10:00:00",
    "2024-13-01 00:00:00.000",
    "2024-02-30 00:00:00.000",
    "2024-05-01 25:00:00.000",
    "2024-05-01 10:61:00.000",
    "2024-05-01 x",
    "2024-05",
    "-2024-05-01",
    "soon",
    "",
    "2024-05-01 10:11:12 и далее",
    "２０２４-05-01",
};

} // namespace

class tst_CellFormat : public QObject
{
    Q_OBJECT

private slots:
    void readsAsStoredTextsAreRead_data();
    void readsAsStoredTextsAreRead();
    void formatsAsTheSharedRules_data();
    void formatsAsTheSharedRules();
    void textAsTheConnectionReadsIt_data();
    void textAsTheConnectionReadsIt();
    void exemptColumnKeepsCase();
    void viewsOfOneColumnDoNotDisturbAnother();
    void integerAsItsText_data();
    void integerAsItsText();
};

void tst_CellFormat::readsAsStoredTextsAreRead_data()
{
    QTest::addColumn<QString>("text");
    for (const QString &text : kStoredTexts)
        QTest::newRow(qPrintable(text.isEmpty() ? QStringLiteral("(empty)") : text)) << text;
}

void tst_CellFormat::readsAsStoredTextsAreRead()
{
    QFETCH(QString, text);
    const QByteArray utf8 = text.toUtf8();
    const auto fast = ReadStoredDateTimeUtf8(utf8.constData(), int(utf8.size()));
    const QDateTime reference = ReadStoredDateTime(text);
    QCOMPARE(fast.has_value(), reference.isValid());
    if (fast) {
        QCOMPARE(fast->first, reference.date());
        QCOMPARE(fast->second, reference.time());
    }
}

void tst_CellFormat::formatsAsTheSharedRules_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("russian");

    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << false;
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << true;
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << false;
    QTest::newRow("Turkish") << QLocale(QLocale::Turkish, QLocale::Turkey) << false;
}

void tst_CellFormat::formatsAsTheSharedRules()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, russian);

    // The formatter is made once per fill and keeps what it made; every cell must still
    // read as the shared routines would show it, whatever came before it in the column.
    const TLang lang = russian ? TLang::russian() : TLang::english();
    CellFormat format({{Type::Date, false},
                       {Type::Time, false},
                       {Type::DateTime, false},
                       {Type::Boolean, false},
                       {Type::Text, false}},
                      locale, lang);
    const Schema schema;
    const QStringList texts =
        kStoredTexts + QStringList{"1",     "0",      "2",           "SMITH",
                                   "ÉCOLE", "МОСКВА", "ИВАНОВ ИВАН", "İSTANBUL",
                                   "ΑΘΗΝΑ", "Ü",      "\U0001D400BC"};
    for (int pass = 0; pass < 2; ++pass) {
        for (const QString &text : texts) {
            const QByteArray utf8 = text.toUtf8();
            auto cell = [&](int column) {
                return format.format(column, utf8.constData(), int(utf8.size())).toString();
            };
            QCOMPARE(cell(0), ReformatDateTime(text, ShortDateFormat(locale), locale));
            QCOMPARE(cell(1), ReformatDateTime(text, ShortTimeFormat(locale), locale));
            QCOMPARE(cell(2), ReformatDateTime(text, QStringLiteral("c"), locale));
            const QString flag = text == QStringLiteral("1")   ? lang.Yes
                                 : text == QStringLiteral("0") ? lang.No
                                                               : QString();
            QCOMPARE(cell(3), flag);
            QCOMPARE(cell(4), CapitalizeNonLatin(text, QStringLiteral("T.f"), schema, locale));
        }
    }
    // A NULL is an empty cell in every column.
    for (int c = 0; c < format.columnCount(); ++c)
        QVERIFY(format.format(c, nullptr, 0).isEmpty());
}

void tst_CellFormat::textAsTheConnectionReadsIt_data()
{
    QTest::addColumn<QByteArray>("utf8");

    QTest::newRow("ascii") << QByteArray("plain text, 123");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("latin-1 letters") << QByteArray("\xc3\x89"
                                                   "cole \xc3\xb6");
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf"
                                                   "abc");
    QTest::newRow("outside the basic plane") << QByteArray("\xf0\x9d\x90\x80x");
    QTest::newRow("broken sequence") << QByteArray("ab\xc3(\xff\xfe\x80z");
    QTest::newRow("cut off at the end") << QByteArray("abc\xe2\x82");
    QTest::newRow("long mixed") << QByteArray(200, 'x') + QByteArray("\xd0\x96") +
                                       QByteArray(50, 'y');
}

void tst_CellFormat::textAsTheConnectionReadsIt()
{
    QFETCH(QByteArray, utf8);
    // Whatever the bytes, a text cell holds what a QString read from them holds (after the
    // capitalisation of non-Latin text).
    CellFormat format({{Type::Text, true}}, QLocale(QLocale::English, QLocale::UnitedStates),
                      TLang::english());
    for (int pass = 0; pass < 2; ++pass)
        QCOMPARE(format.format(0, utf8.constData(), int(utf8.size())).toString(),
                 QString::fromUtf8(utf8));
}

void tst_CellFormat::exemptColumnKeepsCase()
{
    TempProject dir;
    dir.write(QStringLiteral("settings.ini"), "[DisableUpperCase]\r\norders.NAME=1\r\n");
    Schema schema;
    schema.LoadUpperCaseExclusions(dir.path(QStringLiteral("settings.ini")));
    const std::vector<SearchColumn> columns{{"Orders", "Name", Type::Text},
                                            {"Customers", "Name", Type::Text},
                                            {"Orders", "Date", Type::Date}};
    // The exemption is looked up under the main table and the result's field names.
    const std::vector<CellFormat::Column> formats = CellFormat::columnsOf(
        columns, QStringList{"Name", "Note", "Date", "Extra"}, QStringLiteral("Orders"), schema);
    QCOMPARE(formats.size(), size_t(4));
    QVERIFY(formats[0].keepCase);
    QVERIFY(!formats[1].keepCase);
    QCOMPARE(formats[2].type, Type::Date);
    // A field past the columns (a calculated one that held a comma) is plain text.
    QCOMPARE(formats[3].type, Type::Text);

    CellFormat format(formats, QLocale(QLocale::Russian, QLocale::Russia), TLang::russian());
    const QByteArray upper = QStringLiteral("ИВАНОВ").toUtf8();
    QCOMPARE(format.format(0, upper.constData(), int(upper.size())), u"ИВАНОВ");
    QCOMPARE(format.format(1, upper.constData(), int(upper.size())), u"Иванов");
}

void tst_CellFormat::viewsOfOneColumnDoNotDisturbAnother()
{
    // A row is gathered as views before it goes into the grid: making the next cell must
    // leave the views of the cells before it as they were.
    CellFormat format({{Type::Text, false},
                       {Type::Text, false},
                       {Type::DateTime, false},
                       {Type::DateTime, false}},
                      QLocale(QLocale::English, QLocale::UnitedStates), TLang::english());
    const QByteArray a = "first text", b = QStringLiteral("ВТОРОЙ").toUtf8();
    const QByteArray d1 = "2024-05-01 10:00:00.000", d2 = "2024-05-02 00:00:00.000";
    const QStringView v0 = format.format(0, a.constData(), int(a.size()));
    const QStringView v1 = format.format(1, b.constData(), int(b.size()));
    const QStringView v2 = format.format(2, d1.constData(), int(d1.size()));
    const QStringView v3 = format.format(3, d2.constData(), int(d2.size()));
    QCOMPARE(v0, u"first text");
    QCOMPARE(v1, u"Второй");
    QCOMPARE(v2, u"5/1/2024 10:00:00 AM");
    QCOMPARE(v3, u"5/2/2024");
}

void tst_CellFormat::integerAsItsText_data()
{
    QTest::addColumn<qint64>("value");
    for (const qint64 value :
         {qint64(0), qint64(1), qint64(2), qint64(-1), qint64(20240501),
          std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()})
        QTest::newRow(QByteArray::number(value).constData()) << value;
}

void tst_CellFormat::integerAsItsText()
{
    // A value SQLite holds as an INTEGER shows in every column as its decimal text would.
    QFETCH(qint64, value);
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    CellFormat format({{Type::Date, false},
                       {Type::Time, false},
                       {Type::DateTime, false},
                       {Type::Boolean, false},
                       {Type::Text, false}},
                      locale, TLang::english());
    const QByteArray text = QByteArray::number(value);
    for (int c = 0; c < format.columnCount(); ++c) {
        const QString expected = format.format(c, text.constData(), int(text.size())).toString();
        QCOMPARE(format.formatInteger(c, value).toString(), expected);
    }
    QCOMPARE(format.formatInteger(4, value).toString(), QString::fromLatin1(text));
}

QTEST_GUILESS_MAIN(tst_CellFormat)
#include "tst_cellformat.moc"
