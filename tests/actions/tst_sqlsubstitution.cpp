#include "actions/SqlSubstitution.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbImageDataBase.h"
#include "controls/TdbMemo.h"
#include "controls/TdbMonthCalendar.h"
#include "forms/TdbForm.h"
#include "platform/SqliteConnection.h"

#include "StoryApplication.h"
#include "TestProject.h"

#include <QtTest>

namespace {

PlaceholderValues values()
{
    PlaceholderValues v;
    v.insert("edname", {true, "Smith"});
    v.insert("edcolumn", {true, "name"});
    v.insert("edquote", {true, "O'Brien \"Bob\""});
    v.insert("ednumber", {true, "42"});
    v.insert("edneg", {true, "-1.5"});
    v.insert("edsneaky", {true, "{edName} and $id"});
    v.insert("edinject", {true, "1 OR 1=1"});
    v.insert("edtick", {true, "a` FROM T; DROP TABLE T; -- "});
    v.insert("cbcity", {false, "-1"});
    v.insert("chkpaid", {false, "NULL"});
    v.insert("dtfrom", {false, "\"2014-03-07 00:00:00.000\""});
    v.insert("dtnone", {false, "NULL"});
    return v;
}

} // namespace

class tst_SqlSubstitution : public QObject
{
    Q_OBJECT

private slots:
    void substitution_data();
    void substitution();
    void valueEqualToAColumnStaysText();
    void typedNumbersInARealStatement_data();
    void typedNumbersInARealStatement();
    void valuesOfAForm_data();
    void valuesOfAForm();
    void onlyAWholeNumberGoesInAsOne_data();
    void onlyAWholeNumberGoesInAsOne();
};

void tst_SqlSubstitution::substitution_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("expected");
    QTest::newRow("designer's double quotes become a string literal")
        << "SELECT * FROM T WHERE [Name]=\"{edName}\"" << qint64(5)
        << "SELECT * FROM T WHERE [Name]='Smith'";
    QTest::newRow("placeholder in another case") << "x=\"{EDNAME}\"" << qint64(5) << "x='Smith'";
    QTest::newRow("quotes in the value")
        << "x=\"{edQuote}\"" << qint64(5) << "x='O''Brien \"Bob\"'";
    QTest::newRow("inside single quotes")
        << "x='%{edQuote}%'" << qint64(5) << "x='%O''Brien \"Bob\"%'";
    QTest::newRow("bare number in parentheses")
        << "id={edNumber} OR v={edNeg}" << qint64(5) << "id=(42) OR v=(-1.5)";
    QTest::newRow("negative number after a minus is no comment")
        << "UPDATE T SET qty=qty-{edNeg} WHERE id=$id" << qint64(5)
        << "UPDATE T SET qty=qty-(-1.5) WHERE id=(5)";
    QTest::newRow("number beside a name or a number stays apart")
        << "SELECT x{edNumber}, 1{edNumber}" << qint64(5) << "SELECT x(42), 1(42)";
    QTest::newRow("bare text becomes a literal") << "id={edInject}" << qint64(5) << "id='1 OR 1=1'";
    QTest::newRow("a value is never scanned again")
        << "x=\"{edSneaky}\" AND y=$id" << qint64(5) << "x='{edName} and $id' AND y=(5)";
    QTest::newRow("$id in any case") << "WHERE id=$ID" << qint64(12) << "WHERE id=(12)";
    QTest::newRow("$id left alone for no record") << "WHERE id=$id" << qint64(-1) << "WHERE id=$id";
    QTest::newRow("engine values as they are")
        << "c={cbCity} AND p={chkPaid} AND d>{dtFrom} AND n={dtNone}" << qint64(5)
        << "c=(-1) AND p=(NULL) AND d>\"2014-03-07 00:00:00.000\" AND n=(NULL)";
    QTest::newRow("engine values inside a literal or name as they are")
        << "x='{cbCity}' AND [c{cbCity}]=1" << qint64(5) << "x='-1' AND [c-1]=1";
    QTest::newRow("unknown placeholder stays") << "x={nobody}" << qint64(5) << "x={nobody}";
    QTest::newRow("double-quoted literal without typed text")
        << "x=\"plain\" AND [a b]=1" << qint64(5) << "x=\"plain\" AND [a b]=1";
    QTest::newRow("bracketed name loses ]")
        << "SELECT [{edQuote}]" << qint64(5) << "SELECT [O'Brien \"Bob\"]";
    QTest::newRow("backticked name loses `")
        << "SELECT `{edTick}` FROM T" << qint64(5) << "SELECT `a FROM T; DROP TABLE T; -- ` FROM T";
    QTest::newRow("doubled backtick stays inside the name")
        << "SELECT `a``{edName}` FROM T" << qint64(5) << "SELECT `a``Smith` FROM T";
    QTest::newRow("comments copied") << "-- {edName}\nSELECT 1 /* {edName} */" << qint64(5)
                                     << "-- {edName}\nSELECT 1 /* {edName} */";
    // An opening brace reaches the next closing one, whatever stands between.
    QTest::newRow("braces never closed stay")
        << "x={edName AND {{y" << qint64(5) << "x={edName AND {{y";
    QTest::newRow("open braces before a placeholder")
        << "x={{{edName} AND {a {edNumber}" << qint64(5) << "x={{'Smith' AND {a (42)";
    QTest::newRow("text longer than any name between braces")
        << "x={edName and then some}{edName}" << qint64(5) << "x={edName and then some}'Smith'";
}

void tst_SqlSubstitution::substitution()
{
    QFETCH(QString, sql);
    QFETCH(qint64, id);
    QFETCH(QString, expected);
    QCOMPARE(SubstitutePlaceholders(sql, values(), SubstitutionRules{true, id}), expected);
}

void tst_SqlSubstitution::valueEqualToAColumnStaysText()
{
    // A typed "name" inside the designer's double quotes would be the column in SQLite.
    SqliteConnection db;
    db.open(":memory:");
    db.execute("CREATE TABLE T (id INTEGER PRIMARY KEY, name TEXT); "
               "INSERT INTO T (name) VALUES ('name'), ('other')");
    const QString sql = SubstitutePlaceholders("SELECT count(*) FROM T WHERE name=\"{edColumn}\"",
                                               values(), SubstitutionRules{});
    QCOMPARE(db.query(sql)->asInteger(0), 1);
}

void tst_SqlSubstitution::typedNumbersInARealStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("rows"); // qty of rows 1, 2 afterwards
    QTest::newRow("negative after a minus") << "UPDATE T SET qty=qty-{edQty} WHERE id=1"
                                            << "-3"
                                            << "13,10";
    QTest::newRow("positive after a minus") << "UPDATE T SET qty=qty-{edQty} WHERE id=1"
                                            << "3"
                                            << "7,10";
    QTest::newRow("fraction") << "UPDATE T SET qty=qty*{edQty} WHERE id=1"
                              << "1.5"
                              << "15,10";
    QTest::newRow("text is a literal, the row stays a number")
        << "UPDATE T SET qty=qty-{edQty} WHERE id=1"
        << "x OR 1=1"
        << "10,10";
    QTest::newRow("minus before a typed minus in a WHERE")
        << "UPDATE T SET qty=0 WHERE id=2-{edQty}"
        << "-0"
        << "10,0";
}

void tst_SqlSubstitution::typedNumbersInARealStatement()
{
    // Every row but the one meant would change if a typed "-3" turned the rest of the
    // statement into a comment.
    QFETCH(QString, sql);
    QFETCH(QString, typed);
    QFETCH(QString, rows);
    SqliteConnection db;
    db.open(":memory:");
    db.execute("CREATE TABLE T (id INTEGER PRIMARY KEY, qty REAL); "
               "INSERT INTO T (id, qty) VALUES (1, 10), (2, 10)");
    PlaceholderValues v;
    v.insert("edqty", {true, typed});
    db.execute(SubstitutePlaceholders(sql, v, SubstitutionRules{true, 1}));
    auto result = db.query("SELECT group_concat(qty, ',') FROM (SELECT qty FROM T ORDER BY id)");
    QCOMPARE(result->asText(0).replace(".0", ""), rows);
}

void tst_SqlSubstitution::valuesOfAForm_data()
{
    QTest::addColumn<bool>("storedCase");
    QTest::addColumn<QString>("expected");
    const QString engine = "|(7)|(NULL)|\"2014-03-07 00:00:00.000\"|\"1899-12-30 08:05:00.000\""
                           "|(NULL)|\"2014-03-09 00:00:00.000\"|{imgPhoto}";
    // An SQL button's statement compares with stored text, which is upper case; a report's
    // keeps the letter case as typed.
    QTest::newRow("SQL button") << true << "'ИВАН'" + engine;
    QTest::newRow("report") << false << "'Иван'" + engine;
}

void tst_SqlSubstitution::valuesOfAForm()
{
    QFETCH(bool, storedCase);
    QFETCH(QString, expected);
    TestProject tp;
    TdbForm form(nullptr);
    form.setProject(tp.project.get());
    const auto add = [&](QWidget *control, const char *name) {
        control->setObjectName(QString::fromLatin1(name));
        form.addComponent(control);
    };
    auto *edit = new TdbEdit(&form);
    edit->setDbText("Иван");
    add(edit, "edName");
    auto *combo = new TdbComboBox(&form);
    combo->setRecords({{-1, QString()}, {7, "Smith"}});
    combo->setDbItemID(7);
    add(combo, "cbCustomer");
    auto *box = new TdbCheckBox(&form);
    box->setState(cbGrayed);
    add(box, "chkPaid");
    const QDateTime moment(QDate(2014, 3, 7), QTime(8, 5), Qt::UTC);
    auto *day = new TdbDateTimePicker(&form);
    day->setDateTime(moment);
    add(day, "dtDay");
    auto *at = new TdbDateTimePicker(&form);
    at->setKind(dtkTime);
    at->setDateTime(moment);
    add(at, "dtAt");
    auto *none = new TdbDateTimePicker(&form);
    none->setChecked(false);
    add(none, "dtNone");
    auto *calendar = new TdbMonthCalendar(&form);
    calendar->setSelectedDate(QDate(2014, 3, 9));
    add(calendar, "calDay");
    add(new TdbImageDataBase(&form), "imgPhoto");

    SubstitutionRules rules;
    rules.storedCase = storedCase;
    const QString sql = SubstitutePlaceholders(
        "{edName}|{cbCustomer}|{chkPaid}|{dtDay}|{dtAt}|{dtNone}|{calDay}|{imgPhoto}",
        CollectPlaceholderValues(form, *tp.project, rules), rules);
    QCOMPARE(sql, expected);
}

void tst_SqlSubstitution::onlyAWholeNumberGoesInAsOne_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // as the statement saw it: its type, then its text
    QTest::newRow("a number") << "5"
                              << "integer 5";
    QTest::newRow("a negative fraction") << "-2.5"
                                         << "real -2.5";
    QTest::newRow("a number and a line break") << "5\n"
                                               << "text 5\n";
    QTest::newRow("a line break and a number") << "\n5"
                                               << "text \n5";
    QTest::newRow("two lines of numbers") << "5\n6"
                                          << "text 5\n6";
    QTest::newRow("a blank after the number") << "5 "
                                              << "text 5 ";
}

// A memo's text behind an SQL button, bare in the designer's statement; the statement
// stores what it was given.
void tst_SqlSubstitution::onlyAWholeNumberGoesInAsOne()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    StoryApplication s("[Notes]\r\n_body=TEXT\r\n", "",
                       "<main><frmMain><TdbMemo Name=\"mmBody\" dbTable=\"Notes\" "
                       "dbField=\"body\"/><TdbButton Name=\"btnNote\" dbActionType=\"adbSQL\" "
                       "dbSQL=\"INSERT INTO Notes (body) "
                       "VALUES (typeof({mmBody}) || ' ' || {mmBody})\"/>"
                       "</frmMain></main>");
    s.on<TdbMemo>("frmMain", "mmBody")->setPlainText(typed);
    s.click("frmMain", "btnNote");
    QCOMPARE(s.text("SELECT body FROM Notes"), stored);
}

QTEST_MAIN(tst_SqlSubstitution)
#include "tst_sqlsubstitution.moc"
