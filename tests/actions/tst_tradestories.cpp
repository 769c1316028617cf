#include "controls/TdbComboBox.h"
#include "controls/TdbEdit.h"
#include "controls/TdbMemo.h"
#include "controls/TdbStringGridEx.h"
#include "platform/SqliteConnection.h"

#include "FormDriver.h"
#include "StatementRecorder.h"
#include "StoryApplication.h"

#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QtTest>

// The trade office of examples/trade as a new user meets it in the first hour: customers
// opened and saved, products and cities added from beside their combo boxes, new records
// typed in, forms closed with and without changes.

namespace {

struct Trade : StoryApplication
{
    explicit Trade(const char *changesSql = nullptr)
        : StoryApplication(QStringLiteral("trade"), changesSql)
    {
    }
    // Opens a customer from the main grid and acts on the customer form while it is shown.
    bool openCustomer(int id, const std::function<void()> &act)
    {
        on<TdbStringGridEx>("frmMain", "gridCustomers")->setDbItemID(id);
        return whileShown(
            "frmCustomer", [&] { click("frmMain", "btnOpen"); }, act);
    }
    // Acts on a form that the click opens, while it is shown. A form the story left open
    // (an assertion failed half way) is put away unasked, so the story ends.
    bool whileShown(const char *formName, const std::function<void()> &click,
                    const std::function<void()> &act)
    {
        bool opened = false;
        whenFormShown(
            QString::fromLatin1(formName),
            [&](QWidget *w) {
                act();
                if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible())
                    dialog->reject();
            },
            &opened);
        click();
        return opened;
    }
    bool visible(const char *formName) { return form(formName)->widget()->isVisible(); }
    QStringList errors() const { return app.dialogs.errors(); }
};

// The control that has the keyboard focus; a control's inner parts answer for it.
QString focusName()
{
    QWidget *w = QApplication::focusWidget();
    while (w && (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))))
        w = w->parentWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

} // namespace

class tst_TradeStories : public QObject
{
    Q_OBJECT

private slots:
    void storedPhoneOutsideItsMaskIsKept();
    void examplePhonesFitTheirMask();
    void plusBesideProductAddsAProduct();
    void plusBesideCityAddsACity();
    void refusedSaveIsToldInWords();
    void newRecordOpensOnItsFirstTabAndField();
    void closingWithChanges_data();
    void closingWithChanges();
};

void tst_TradeStories::storedPhoneOutsideItsMaskIsKept()
{
    // Written by an older program: one digit short of the mask's third group.
    Trade t("UPDATE Customers SET phone='+33 (145) 67-89-00' WHERE id=4");
    StatementRecorder recorder(t.db());
    QString shown;
    QVERIFY(t.openCustomer(4, [&] {
        shown = t.on<TdbEdit>("frmCustomer", "edPhone")->displayText();
        t.click("frmCustomer", "btnSaveCustomer");
    }));
    QCOMPARE(shown, QStringLiteral("+33 (145) 67-89-00"));
    QVERIFY2(recorder.starting("UPDATE").value(0).contains("[phone]='+33 (145) 67-89-00',"),
             qPrintable(recorder.starting("UPDATE").value(0)));
    QCOMPARE(t.text("SELECT phone FROM Customers WHERE id=4"),
             QStringLiteral("+33 (145) 67-89-00"));
}

void tst_TradeStories::examplePhonesFitTheirMask()
{
    Trade t;
    auto *phone = t.on<TdbEdit>("frmCustomer", "edPhone");
    const auto rows = t.db().query("SELECT name, phone FROM Customers WHERE phone IS NOT NULL");
    int checked = 0;
    for (; !rows->eof(); rows->next(), ++checked) {
        phone->setDbText(rows->asText(1));
        // Shown through the mask, and read back as stored.
        QVERIFY2(!phone->inputMask().isEmpty(), qPrintable(rows->asText(0)));
        QCOMPARE(phone->dbText(), rows->asText(1));
    }
    QVERIFY(checked > 0);
}

void tst_TradeStories::plusBesideProductAddsAProduct()
{
    Trade t;
    const qint64 ordersBefore = t.count("SELECT count(*) FROM Orders");
    StatementRecorder recorder(t.db());
    qint64 chosen = -2;
    QVERIFY(t.openCustomer(1, [&] {
        QVERIFY(t.whileShown(
            "frmOrder", [&] { t.click("frmCustomer", "btnNewOrder"); },
            [&] {
                QVERIFY(t.whileShown(
                    "frmProduct", [&] { t.click("frmOrder", "btnNewProduct"); },
                    [&] {
                        t.on<TdbEdit>("frmProduct", "edProductName")->setDbText("Stapler");
                        t.on<TdbEdit>("frmProduct", "edProductPrice")->setDbText("7.5");
                        t.click("frmProduct", "btnSaveProduct");
                        if (t.visible("frmProduct"))
                            t.click("frmProduct", "btnCloseProduct");
                    }));
                chosen = t.on<TdbComboBox>("frmOrder", "cbProduct")->dbItemID();
                t.on<TdbEdit>("frmOrder", "edQty")->setDbText("3");
                t.click("frmOrder", "btnSaveOrder");
                if (t.visible("frmOrder"))
                    t.click("frmOrder", "btnCloseOrder");
            }));
        t.click("frmCustomer", "btnCloseCustomer");
    }));
    QVERIFY2(t.errors().isEmpty(), qPrintable(t.errors().join(u'\n')));
    // The product is a dictionary entry of its own, chosen in the combo box that added it.
    QCOMPARE(recorder.starting("INSERT").value(0),
             QStringLiteral("INSERT INTO [Products] ([name],[price]) VALUES ('Stapler',7.5);"));
    const qint64 stapler = t.count("SELECT id FROM Products WHERE name='Stapler'");
    QCOMPARE(qint64(chosen), stapler);
    // One order, saved when the user saved it, for Baker and the stapler.
    QCOMPARE(t.count("SELECT count(*) FROM Orders"), ordersBefore + 1);
    QCOMPARE(t.text("SELECT id_Customers || ' ' || id_Products || ' ' || qty FROM Orders "
                    "ORDER BY id DESC LIMIT 1"),
             QStringLiteral("1 %1 3").arg(stapler));
}

void tst_TradeStories::plusBesideCityAddsACity()
{
    Trade t;
    const qint64 customersBefore = t.count("SELECT count(*) FROM Customers");
    QVERIFY(t.whileShown(
        "frmCustomer", [&] { t.click("frmMain", "btnNew"); },
        [&] {
            t.on<TdbEdit>("frmCustomer", "edCustName")->setDbText("Lefèvre SARL");
            QVERIFY(t.whileShown(
                "frmCity", [&] { t.click("frmCustomer", "btnNewCity"); },
                [&] {
                    t.on<TdbEdit>("frmCity", "edCityName")->setDbText("Lille");
                    t.on<TdbComboBox>("frmCity", "cbCountry")->setDbItemID(2); // France
                    t.click("frmCity", "btnSaveCity");
                    if (t.visible("frmCity"))
                        t.click("frmCity", "btnCloseCity");
                }));
            // Nothing of the customer was stored meanwhile.
            QCOMPARE(t.count("SELECT count(*) FROM Customers"), customersBefore);
            t.click("frmCustomer", "btnSaveCustomer");
            if (t.visible("frmCustomer"))
                t.click("frmCustomer", "btnCloseCustomer");
        }));
    QVERIFY2(t.errors().isEmpty(), qPrintable(t.errors().join(u'\n')));
    QCOMPARE(t.text("SELECT id_Countries FROM Cities WHERE name='Lille'"), QStringLiteral("2"));
    QCOMPARE(t.count("SELECT count(*) FROM Customers"), customersBefore + 1);
    QCOMPARE(t.text("SELECT Cities.name FROM Customers JOIN Cities ON Cities.id=id_Cities "
                    "WHERE Customers.name='Lefèvre SARL'"),
             QStringLiteral("Lille"));
}

void tst_TradeStories::refusedSaveIsToldInWords()
{
    Trade t;
    QStringList errors;
    QVERIFY(t.openCustomer(3, [&] {
        QVERIFY(t.whileShown(
            "frmOrder", [&] { t.click("frmCustomer", "btnNewOrder"); },
            [&] {
                // Another user deletes the customer while the order is being typed.
                SqliteConnection other;
                other.open(t.app.dir.path("sqlite.db"));
                other.execute("DELETE FROM Customers WHERE id=3");
                t.on<TdbComboBox>("frmOrder", "cbProduct")->setDbItemID(2);
                t.click("frmOrder", "btnSaveOrder");
                errors = t.errors();
                if (t.visible("frmOrder"))
                    t.click("frmOrder", "btnCloseOrder");
            }));
        t.click("frmCustomer", "btnCloseCustomer");
    }));
    QCOMPARE(errors, QStringList{"The record of the table Orders refers to a record that no "
                                 "longer exists, or other records still refer to it."});
    QCOMPARE(t.count("SELECT count(*) FROM Orders WHERE id_Customers=3"), 0);
}

void tst_TradeStories::newRecordOpensOnItsFirstTabAndField()
{
    Trade t;
    // The last customer was left on the notes, with the focus in them.
    QVERIFY(t.openCustomer(1, [&] {
        t.on<QTabWidget>("frmCustomer", "pcCustomer")->setCurrentIndex(2);
        t.on<TdbMemo>("frmCustomer", "mmNotes")->setFocus();
        t.click("frmCustomer", "btnCloseCustomer");
    }));
    int page = -1;
    QString focused;
    QVERIFY(t.whileShown(
        "frmCustomer", [&] { t.click("frmMain", "btnNew"); },
        [&] {
            page = t.on<QTabWidget>("frmCustomer", "pcCustomer")->currentIndex();
            focused = focusName();
            // What the user types goes into the first field.
            if (QWidget *typing = QApplication::focusWidget())
                QTest::keyClicks(typing, QStringLiteral("Martin"));
            t.click("frmCustomer", "btnSaveCustomer");
            if (t.visible("frmCustomer"))
                t.click("frmCustomer", "btnCloseCustomer");
        }));
    QCOMPARE(page, 0);
    QCOMPARE(focused, QStringLiteral("edCustName"));
    QCOMPARE(t.count("SELECT count(*) FROM Customers WHERE name='Martin' AND notes IS NULL"), 1);
}

void tst_TradeStories::closingWithChanges_data()
{
    QTest::addColumn<bool>("newRecord");  // a new customer, or Baker opened
    QTest::addColumn<QString>("typed");   // into the name; empty: nothing
    QTest::addColumn<QString>("how");     // "Esc", "close box" or "Close button"
    QTest::addColumn<int>("answer");      // the button chosen; -1: no question expected
    QTest::addColumn<QString>("stored");  // Baker's name and any new customer's afterwards
    QTest::addColumn<bool>("stayedOpen"); // after the answer

    QTest::newRow("nothing changed") << false << ""
                                     << "Esc" << -1 << "Baker & Sons" << false;
    QTest::newRow("changed and changed back") << false << "Baker & Sons"
                                              << "close box" << -1 << "Baker & Sons" << false;
    QTest::newRow("changed, saved") << false << "Baker Brothers"
                                    << "Esc" << 0 << "Baker Brothers" << false;
    QTest::newRow("changed, discarded") << false << "Baker Brothers"
                                        << "close box" << 1 << "Baker & Sons" << false;
    QTest::newRow("changed, cancelled") << false << "Baker Brothers"
                                        << "Close button" << 2 << "Baker & Sons" << true;
    QTest::newRow("new record untouched") << true << ""
                                          << "Esc" << -1 << "Baker & Sons" << false;
    QTest::newRow("new record typed, saved") << true << "Newman"
                                             << "Esc" << 0 << "Baker & Sons,Newman" << false;
}

void tst_TradeStories::closingWithChanges()
{
    QFETCH(bool, newRecord);
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(QString, stored);
    QFETCH(bool, stayedOpen);
    Trade t;
    if (answer >= 0)
        t.app.dialogs.choiceAnswers = {answer};
    bool open = false;
    const auto act = [&] {
        auto *name = t.on<TdbEdit>("frmCustomer", "edCustName");
        if (!typed.isEmpty()) {
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, typed);
        }
        if (how == u"Esc")
            QTest::keyClick(name, Qt::Key_Escape);
        else if (how == u"close box")
            t.form("frmCustomer")->widget()->close();
        else
            t.click("frmCustomer", "btnCloseCustomer");
        open = t.visible("frmCustomer");
        if (open) {
            t.app.dialogs.choiceAnswers = {1};
            t.click("frmCustomer", "btnCloseCustomer");
        }
    };
    if (newRecord)
        QVERIFY(t.whileShown(
            "frmCustomer", [&] { t.click("frmMain", "btnNew"); }, act));
    else
        QVERIFY(t.openCustomer(1, act));
    QCOMPARE(open, stayedOpen);
    if (answer < 0) {
        QVERIFY(t.app.dialogs.shown.isEmpty());
    } else {
        QCOMPARE(t.app.dialogs.choices().value(0), QStringLiteral("Save changes?"));
        const auto &question = t.app.dialogs.shown.first();
        QCOMPARE(question.caption, QStringLiteral("Confirm"));
        QCOMPARE(question.choices, (QStringList{"Save", "Discard", "Cancel"}));
    }
    QCOMPARE(t.text("SELECT group_concat(name) FROM (SELECT name FROM Customers "
                    "WHERE id=1 OR id>6 ORDER BY id)"),
             stored);
    // The main list shows what was stored.
    auto *grid = t.on<TdbStringGridEx>("frmMain", "gridCustomers");
    QStringList listed;
    for (int row = 1; row < grid->RowCount(); ++row)
        listed.append(grid->cell(0, row));
    for (const QString &name : stored.split(u','))
        QVERIFY2(listed.contains(name), qPrintable(listed.join(u'|')));
}

QTEST_MAIN(tst_TradeStories)
#include "tst_tradestories.moc"
