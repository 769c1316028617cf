// A stored REAL shows as the same text wherever the user meets it: a result grid, a grid
// filled by SQL, a dictionary combo box and the edit boxes of the record's form.

#include "ModalDriver.h"
#include "StoryApplication.h"
#include "actions/ActionDispatcher.h"
#include "app/TfrmMainVantrel.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbEdit.h"
#include "controls/TdbMemo.h"
#include "controls/TdbStringGridEx.h"

#include <QDialog>
#include <QtTest>

namespace {

// Order lines of a quantity at a price; the total is worked out by the database.
const QByteArray kTables = "[Lines]\r\n-name=TEXT\r\n_qty=INTEGER\r\n_price=REAL\r\n"
                           "%total=qty*price\r\n"
                           "[Parcels]\r\n>id_Lines=INTEGER\r\n";

const QByteArray kForms =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main><frmMain Width=\"600\" Height=\"400\">"
    "<TdbStringGrid Name=\"gridLines\" Width=\"300\" Height=\"100\" dbGeneralTable=\"Lines\" "
    "dbListFields=\"Lines.price,Lines.total\" dbAutoExecute=\"True\"/>"
    "<TdbStringGrid Name=\"gridSql\" Width=\"300\" Height=\"100\"/>"
    "<TdbButton Name=\"btnSql\" dbActionType=\"adbSQL\" dbResultControl=\"gridSql\" "
    "dbSQL=\"SELECT price, qty*price FROM Lines\"/>"
    "<TdbComboBox Name=\"cbLine\" dbForeignKey=\"Parcels.id_Lines\" dbField=\"{price} x\"/>"
    "<TdbComboBox Name=\"cbTotal\" dbForeignKey=\"Parcels.id_Lines2\" dbField=\"total\"/>"
    "<TdbButton Name=\"btnOpen\" dbActionType=\"adbShowRecord\" dbResultControl=\"gridLines\" "
    "dbFormName=\"frmLine\" dbGeneralTable=\"Lines\"/>"
    "</frmMain>"
    "<frmLine Width=\"300\" Height=\"200\">"
    "<TdbEdit Name=\"edPrice\" dbTable=\"Lines\" dbField=\"price\"/>"
    "<TdbEdit Name=\"edTotal\" dbTable=\"Lines\" dbField=\"total\"/>"
    "<TdbMemo Name=\"mmTotal\" dbTable=\"Lines\" dbField=\"total\"/>"
    "</frmLine></main>\n";

} // namespace

class tst_ShownNumbers : public QObject
{
    Q_OBJECT

private slots:
    void everywhereTheSame_data();
    void everywhereTheSame();
};

void tst_ShownNumbers::everywhereTheSame_data()
{
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("price"); // as SQL computes it
    QTest::addColumn<QString>("priceText");
    QTest::addColumn<QString>("totalText");

    QTest::newRow("three at 4.20") << "3"
                                   << "4.2"
                                   << "4.2"
                                   << "12.6";
    QTest::newRow("a sum with a binary remainder") << "1"
                                                   << "0.1 + 0.2"
                                                   << "0.3"
                                                   << "0.3";
    QTest::newRow("fifteen significant digits") << "1"
                                                << "123456789.1234567"
                                                << "123456789.123457"
                                                << "123456789.123457";
    QTest::newRow("whole amounts") << "2"
                                   << "35.0"
                                   << "35"
                                   << "70";
    QTest::newRow("a negative remainder") << "-1"
                                          << "0.1 + 0.2"
                                          << "0.3"
                                          << "-0.3";
}

void tst_ShownNumbers::everywhereTheSame()
{
    QFETCH(QString, qty);
    QFETCH(QString, price);
    QFETCH(QString, priceText);
    QFETCH(QString, totalText);
    const QByteArray rows = QStringLiteral("INSERT INTO Lines (id, name, qty, price) VALUES "
                                           "(1, 'Bolt', %1, %2);")
                                .arg(qty, price)
                                .toUtf8();
    StoryApplication s(kTables, rows.constData(), kForms);

    auto *grid = s.on<TdbStringGridEx>("frmMain", "gridLines");
    QCOMPARE(grid->cell(0, 1), priceText);
    QCOMPARE(grid->cell(1, 1), totalText);

    s.click("frmMain", "btnSql");
    auto *sqlGrid = s.on<TdbStringGridEx>("frmMain", "gridSql");
    QCOMPARE(sqlGrid->cell(0, 1), priceText);
    QCOMPARE(sqlGrid->cell(1, 1), totalText);

    // The empty first item, then the line.
    QCOMPARE(s.on<TdbComboBox>("frmMain", "cbLine")->itemText(1), priceText + QStringLiteral(" x"));
    QCOMPARE(s.on<TdbComboBox>("frmMain", "cbTotal")->itemText(1), totalText);

    FormBase *form = s.form("frmLine");
    QString shownPrice, shownTotal, memoTotal;
    whenModalShown<QDialog>([&](QDialog *d) {
        shownPrice = form->findComponentAs<TdbEdit>(QStringLiteral("edPrice"))->dbText();
        shownTotal = form->findComponentAs<TdbEdit>(QStringLiteral("edTotal"))->dbText();
        memoTotal = form->findComponentAs<TdbMemo>(QStringLiteral("mmTotal"))->toPlainText();
        d->reject();
    });
    grid->setRow(1);
    s.click("frmMain", "btnOpen");
    QCOMPARE(shownPrice, priceText);
    QCOMPARE(shownTotal, totalText);
    QCOMPARE(memoTotal, totalText);
}

QTEST_MAIN(tst_ShownNumbers)
#include "tst_shownnumbers.moc"
