#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbMonthCalendar.h"
#include "controls/TdbStringGridEx.h"
#include "forms/FormEvents.h"
#include "forms/LoadForms.h"
#include "forms/TdbForm.h"
#include "platform/EngineError.h"
#include "project/DatabaseCreation.h"
#include "search/Dictionaries.h"
#include "search/IncrementalSearch.h"
#include "search/SearchExecutor.h"

#include "SearchFixture.h"
#include "TestApplication.h"
#include "TestProject.h"

#include <QApplication>
#include <QCheckBox>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QByteArray kTables = "[Status]\r\nisdictionary=1\r\n-Name=TEXT\r\n"
                           "[Customers]\r\n-Name=TEXT\r\n_Vip=BOOLEAN\r\n_Since=DATE\r\n"
                           ">id_Status=INTEGER\r\n";

const char *const kRows =
    "INSERT INTO Status (id, Name) VALUES (1, 'New'), (2, 'Regular');"
    "INSERT INTO Customers (id, Name, Vip, id_Status) VALUES (1, 'Abbott', 1, 1),"
    " (2, 'Abel', 0, 2), (3, 'Abcott', 1, 2), (4, 'Baker', 0, 1), (5, 'Cable', 1, 1);";

// Every kind of filter control, and one button of each kind that a control may name. The
// search button lists the customers whose name the edit filters.
const char *const kControls =
    "<TdbEdit Name=\"edName\" dbTable=\"Customers\" dbField=\"Name\" dbFilter=\"%s%\" "
    "FontStyle=\"1\"/>"
    "<TdbCheckBox Name=\"cbVip\" dbTable=\"Customers\" dbField=\"Vip\" AllowGrayed=\"True\"/>"
    "<TdbDateTimePicker Name=\"dtSince\" dbTable=\"Customers\" dbField=\"Since\" "
    "Kind=\"dtkDate\"/>"
    "<TdbMonthCalendar Name=\"mcSince\" dbTable=\"Customers\" dbField=\"Since\"/>"
    "<TdbStringGrid Name=\"gridPick\" Width=\"300\" Height=\"200\" dbGeneralTable=\"Status\" "
    "dbListFields=\"Status.Name\"/>"
    "<TdbComboBox Name=\"cbStatus\" dbForeignKey=\"Customers.id_Status\" dbField=\"Name\"/>"
    "<TdbLabel Name=\"lblNote\" Caption=\"Note\"/>"
    "<TdbButton Name=\"btnSearch\" dbActionType=\"adbSearch\" dbResultControl=\"gridResult\" "
    "dbGeneralTable=\"Customers\" dbListFields=\"Customers.Name\" dbListControls=\"edName\" "
    "dbSortField=\"Customers.Name\" dbSortAsc=\"True\"/>"
    "<TdbButton Name=\"btnSql\" dbActionType=\"adbSQL\"/>"
    "<TdbButton Name=\"btnShow\" dbActionType=\"adbShowRecord\"/>"
    "<TdbButton Name=\"btnNew\" dbActionType=\"adbNewRecord\"/>"
    "<TdbStringGrid Name=\"gridResult\"/>";

struct Fixture : SearchFixture
{
    Fixture()
    {
        load(kTables, kRows,
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                            "\n<main><frmMain Width=\"800\" Height=\"600\">%1</frmMain></main>")
                 .arg(QLatin1String(kControls)));
        search::FillDictionaries(*test.project, QString());
        grid("gridPick")->dbExecute();
        main.show();
    }

    template <typename T = QWidget> T *get(const QString &name)
    {
        return main.findComponentAs<T>(name);
    }
    TdbStringGridEx *grid(const QString &name) { return get<TdbStringGridEx>(name); }
};

// A change of the control's value as the user makes it.
void userChanges(Fixture &f, const QString &control)
{
    if (control == u"edName") {
        QTest::keyClicks(f.get<TdbEdit>(control), QStringLiteral("x"));
    } else if (control == u"cbVip") {
        QTest::mouseClick(f.get<TdbCheckBox>(control), Qt::LeftButton);
    } else if (control == u"dtSince") {
        f.get<TdbDateTimePicker>(control)->checkBox()->click();
    } else if (control == u"mcSince") {
        auto *calendar = f.get<TdbMonthCalendar>(control);
        emit calendar->clicked(calendar->selectedDate());
    } else if (control == u"gridPick") {
        TdbStringGridEx *grid = f.grid(control);
        const QModelIndex second = grid->model()->index(1, 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(second).center());
    } else if (control == u"cbStatus") {
        QTest::keyClick(f.get<TdbComboBox>(control), Qt::Key_Down);
    }
}

void setIncremSearch(Fixture &f, const QString &control, const QString &button)
{
    QObject *c = f.main.findComponent(control);
    if (auto *e = qobject_cast<TdbEdit *>(c))
        e->dbIncremSearch = button;
    else if (auto *b = qobject_cast<TdbCheckBox *>(c))
        b->dbIncremSearch = button;
    else if (auto *p = qobject_cast<TdbDateTimePicker *>(c))
        p->dbIncremSearch = button;
    else if (auto *m = qobject_cast<TdbMonthCalendar *>(c))
        m->dbIncremSearch = button;
    else if (auto *g = qobject_cast<TdbStringGridEx *>(c))
        g->dbIncremSearch = button;
    else if (auto *x = qobject_cast<TdbComboBox *>(c))
        x->dbIncremSearch = button;
}

} // namespace

class tst_IncrementalSearch : public QObject
{
    Q_OBJECT

private slots:
    void controlClicksItsButton_data();
    void controlClicksItsButton();
    void hiddenOrDisabledButtonIsClicked_data();
    void hiddenOrDisabledButtonIsClicked();
    void typingSearchesThroughTheProgram();
    void comboSearchesAfterItsChainIsRefilled();
    void webAddressLook_data();
    void webAddressLook();
    void deletingTheFirstCharacterRemovesEveryStyle();
    void editIsNeverLeftModified();
};

void tst_IncrementalSearch::controlClicksItsButton_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("clicks");

    const struct
    {
        const char *control;
        bool sql;
    } controls[] = {{"edName", false}, {"cbVip", true},    {"dtSince", true},
                    {"mcSince", true}, {"gridPick", true}, {"cbStatus", true}};
    for (const auto &c : controls) {
        const QByteArray name(c.control);
        QTest::newRow(name + " > search") << c.control << "btnSearch" << true;
        QTest::newRow(name + " > SQL") << c.control << "btnSql" << c.sql;
        QTest::newRow(name + " > show record") << c.control << "btnShow" << false;
        QTest::newRow(name + " > new record") << c.control << "btnNew" << false;
    }
    QTest::newRow("name in other case") << "cbVip"
                                        << "BTNSQL" << true;
    QTest::newRow("no such component") << "cbVip"
                                       << "btnMissing" << false;
    QTest::newRow("a label") << "edName"
                             << "lblNote" << false;
    QTest::newRow("a control that is no button") << "cbVip"
                                                 << "edName" << false;
    QTest::newRow("empty name") << "cbVip"
                                << "" << false;
}

void tst_IncrementalSearch::controlClicksItsButton()
{
    QFETCH(QString, control);
    QFETCH(QString, button);
    QFETCH(bool, clicks);

    Fixture f;
    setIncremSearch(f, control, button);
    userChanges(f, control);
    QVERIFY2(f.events.error.isEmpty(), qPrintable(f.events.error));
    const QString target =
        f.main.findComponent(button) ? f.main.findComponent(button)->objectName() : QString();
    QCOMPARE(f.events.clicked, clicks ? QStringList{target} : QStringList{});
}

void tst_IncrementalSearch::hiddenOrDisabledButtonIsClicked_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("hidden") << false << true;
    QTest::newRow("disabled") << true << false;
    QTest::newRow("hidden and disabled") << false << false;
}

void tst_IncrementalSearch::hiddenOrDisabledButtonIsClicked()
{
    QFETCH(bool, visible);
    QFETCH(bool, enabled);
    Fixture f;
    auto *button = f.get<TdbButton>("btnSql");
    button->setVisible(visible);
    button->setEnabled(enabled);
    QSignalSpy clicked(button, &QPushButton::clicked);
    setIncremSearch(f, "cbVip", "btnSql");
    userChanges(f, "cbVip");
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(f.events.clicked, QStringList{"btnSql"});
}

void tst_IncrementalSearch::typingSearchesThroughTheProgram()
{
    // The whole program: the edit's event reaches the main window, which clicks the search
    // button, whose action searches into the grid.
    TestApplication app;
    app.dir.write("tables.ini", kTables);
    app.dir.writeText("forms.xml", QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                                  "\n<main><frmMain Width=\"800\" "
                                                  "Height=\"600\">%1</frmMain></main>")
                                       .arg(QLatin1String(kControls)));
    QVERIFY(app.start());
    app.project->connection().execute(QString::fromUtf8(kRows));
    auto *edit = app.main->findComponentAs<TdbEdit>("edName");
    auto *grid = app.main->findComponentAs<TdbStringGridEx>("gridResult");
    edit->dbIncremSearch = QStringLiteral("btnSearch");
    auto names = [grid] {
        QStringList cells;
        for (int r = 1; r < grid->RowCount(); ++r)
            cells.append(grid->cell(0, r));
        return cells;
    };

    QSignalSpy clicks(app.main->findComponentAs<TdbButton>("btnSearch"), &QPushButton::clicked);
    QTest::keyClick(edit, 'a');
    QCOMPARE(names(), (QStringList{"Abbott", "Abcott", "Abel", "Baker", "Cable"}));
    QTest::keyClick(edit, 'b');
    QCOMPARE(names(), (QStringList{"Abbott", "Abcott", "Abel", "Cable"}));
    QTest::keyClick(edit, 'c');
    QCOMPARE(names(), QStringList{"Abcott"});
    QCOMPARE(clicks.count(), 3);

    // Emptying the edit searches once more, now without its condition.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(clicks.count(), 4);
    QCOMPARE(names(), (QStringList{"Abbott", "Abcott", "Abel", "Baker", "Cable"}));
    QVERIFY2(app.dialogs.shown.isEmpty(), qPrintable(app.dialogs.errors().join(u'\n')));
}

void tst_IncrementalSearch::comboSearchesAfterItsChainIsRefilled()
{
    // The search button runs with the combo's pick already made: the clicked button sees
    // the new selection, and a child combo that is refilled before the click.
    Fixture f;
    auto *status = f.get<TdbComboBox>("cbStatus");
    status->dbIncremSearch = QStringLiteral("btnSearch");
    auto *child = new TdbComboBox(&f.main);
    child->setObjectName(QStringLiteral("cbChild"));
    child->dbForeignKey = QStringLiteral("Orders.id_Customers");
    child->dbField = QStringLiteral("Name");
    child->dbParentCombo = QStringLiteral("cbStatus");
    f.main.addComponent(child);

    qint64 statusAtClick = 0;
    QStringList childAtClick;
    QObject::connect(f.get<TdbButton>("btnSearch"), &QPushButton::clicked, &f.main, [&] {
        statusAtClick = status->dbItemID();
        for (int i = 0; i < child->count(); ++i)
            childAtClick.append(child->itemText(i));
    });
    QTest::keyClick(status, Qt::Key_Down);
    QCOMPARE(statusAtClick, 1);
    QCOMPARE(childAtClick, (QStringList{"Abbott", "Baker", "Cable"}));
    QCOMPARE(f.events.clicked, QStringList{"btnSearch"});
}

void tst_IncrementalSearch::webAddressLook_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("address");
    QTest::newRow("web address") << "http://example.org" << true;
    QTest::newRow("just the scheme") << "http://" << true;
    QTest::newRow("secure address is plain") << "https://example.org" << false;
    QTest::newRow("scheme in capitals") << "HTTP://example.org" << false;
    QTest::newRow("blank in front") << " http://example.org" << false;
    QTest::newRow("plain text") << "Smith" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_IncrementalSearch::webAddressLook()
{
    QFETCH(QString, text);
    QFETCH(bool, address);
    Fixture f;
    auto *edit = f.get<TdbEdit>("edName");
    // Bold and italic from the form's file, and a text that changes into this one.
    QFont styled = edit->font();
    styled.setItalic(true);
    edit->setFont(styled);
    edit->setDbText(QStringLiteral("start"));
    edit->setDbText(text);

    const QPalette system = QApplication::palette(edit);
    const QColor expected = address ? system.color(QPalette::Active, QPalette::Link)
                                    : system.color(QPalette::Active, QPalette::Text);
    QVERIFY(system.color(QPalette::Link) != system.color(QPalette::Text));
    QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Text), expected);
    QCOMPARE(edit->palette().color(QPalette::Inactive, QPalette::Text), expected);
    QCOMPARE(edit->cursor().shape(), address ? Qt::PointingHandCursor : Qt::IBeamCursor);
    QCOMPARE(edit->font().underline(), address);
    QVERIFY(!edit->font().bold());
    QVERIFY(!edit->font().italic());
    QVERIFY(!edit->font().strikeOut());
}

void tst_IncrementalSearch::deletingTheFirstCharacterRemovesEveryStyle()
{
    Fixture f;
    auto *edit = f.get<TdbEdit>("edName");
    QVERIFY(edit->font().bold());
    const QPalette system = QApplication::palette(edit);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("http:/"));
    QVERIFY(!edit->font().underline());
    QTest::keyClicks(edit, QStringLiteral("/x"));
    QVERIFY(edit->font().underline());
    QCOMPARE(edit->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(edit->palette().color(QPalette::Text), system.color(QPalette::Link));

    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->dbText(), QStringLiteral("ttp://x"));
    QVERIFY(!edit->font().underline());
    QVERIFY(!edit->font().bold());
    QCOMPARE(edit->cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(edit->palette().color(QPalette::Text), system.color(QPalette::Text));
}

void tst_IncrementalSearch::editIsNeverLeftModified()
{
    Fixture f;
    auto *edit = f.get<TdbEdit>("edName");
    edit->setEditMask(QStringLiteral("000-000;1;_"));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, QStringLiteral("12"));
    QCOMPARE(edit->dbText(), QStringLiteral("12 -   "));
    QVERIFY(!edit->isModified());
}

QTEST_MAIN(tst_IncrementalSearch)
#include "tst_incrementalsearch.moc"
