#include "actions/SqlSubstitution.h"
#include "platform/SqlConnection.h"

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
    QTest::newRow("quotes in the value") << "x=\"{edQuote}\"" << qint64(5)
                                         << "x='O''Brien \"Bob\"'";
    QTest::newRow("inside single quotes") << "x='%{edQuote}%'" << qint64(5)
                                          << "x='%O''Brien \"Bob\"%'";
    QTest::newRow("bare number stays bare") << "id={edNumber} OR v={edNeg}" << qint64(5)
                                            << "id=42 OR v=-1.5";
    QTest::newRow("bare text becomes a literal") << "id={edInject}" << qint64(5) << "id='1 OR 1=1'";
    QTest::newRow("a value is never scanned again") << "x=\"{edSneaky}\" AND y=$id" << qint64(5)
                                                    << "x='{edName} and $id' AND y=5";
    QTest::newRow("$id in any case") << "WHERE id=$ID" << qint64(12) << "WHERE id=12";
    QTest::newRow("$id left alone for no record") << "WHERE id=$id" << qint64(-1)
                                                  << "WHERE id=$id";
    QTest::newRow("engine values as they are")
        << "c={cbCity} AND p={chkPaid} AND d>{dtFrom} AND n={dtNone}" << qint64(5)
        << "c=-1 AND p=NULL AND d>\"2014-03-07 00:00:00.000\" AND n=NULL";
    QTest::newRow("unknown placeholder stays") << "x={nobody}" << qint64(5) << "x={nobody}";
    QTest::newRow("double-quoted literal without typed text")
        << "x=\"plain\" AND [a b]=1" << qint64(5) << "x=\"plain\" AND [a b]=1";
    QTest::newRow("bracketed name loses ]") << "SELECT [{edQuote}]" << qint64(5)
                                            << "SELECT [O'Brien \"Bob\"]";
    QTest::newRow("comments copied") << "-- {edName}\nSELECT 1 /* {edName} */" << qint64(5)
                                     << "-- {edName}\nSELECT 1 /* {edName} */";
}

void tst_SqlSubstitution::substitution()
{
    QFETCH(QString, sql);
    QFETCH(qint64, id);
    QFETCH(QString, expected);
    QCOMPARE(SubstitutePlaceholders(sql, values(), id), expected);
}

void tst_SqlSubstitution::valueEqualToAColumnStaysText()
{
    // A typed "name" inside the designer's double quotes would be the column in SQLite.
    SqlConnection db;
    db.open(":memory:");
    db.execute("CREATE TABLE T (id INTEGER PRIMARY KEY, name TEXT); "
               "INSERT INTO T (name) VALUES ('name'), ('other')");
    const QString sql = SubstitutePlaceholders("SELECT count(*) FROM T WHERE name=\"{edColumn}\"",
                                               values(), -1);
    QCOMPARE(db.query(sql)->asInteger(0), 1);
}

QTEST_GUILESS_MAIN(tst_SqlSubstitution)
#include "tst_sqlsubstitution.moc"
