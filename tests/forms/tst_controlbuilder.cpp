#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbEditCount.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbImage.h"
#include "controls/TdbMemo.h"
#include "controls/TdbMonthCalendar.h"
#include "controls/TdbPanel.h"
#include "controls/TdbStringGridEx.h"
#include "forms/LoadForms.h"
#include "forms/TdbForm.h"
#include "platform/EngineError.h"

#include "RecordingEvents.h"
#include "TestProject.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>
#include <private/qaccessiblecache_p.h>

namespace {

// forms.xml with one main form holding the given controls, loaded onto a plain form.
struct Built
{
    TestProject test;
    RecordingEvents events;
    TdbForm main{&events};
    QString error;

    explicit Built(const QString &controls, const QString &formAttributes = QString(),
                   const QString &moreForms = QString())
    {
        main.setProject(test.project.get());
        test.project->addForm(&main);
        test.dir.writeText("forms.xml",
                           QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>"
                                          "<frmMain Width=\"600\" Height=\"400\" %1>%2</frmMain>"
                                          "%3</main>")
                               .arg(formAttributes, controls, moreForms));
        try {
            LoadForms(main, test.dir.path("forms.xml"), *test.project, events);
        } catch (const EngineError &e) {
            error = e.message();
        }
    }
    ~Built() { test.project->removeForm(&main); }
    template <typename T = QWidget> T *get(const QString &name) const
    {
        auto *control = dynamic_cast<T *>(main.findComponent(name));
        if (!control)
            qWarning("no %s named %s", typeid(T).name(), qPrintable(name));
        return control;
    }
};

} // namespace

class tst_ControlBuilder : public QObject
{
    Q_OBJECT

private slots:
    void button_data();
    void button();
    void saveAndCloseButtonsTakeEnterAndEsc();
    void operatorTranslation_data();
    void operatorTranslation();
    void inputControls();
    void malformedAttributes_data();
    void malformedAttributes();
    void checkBoxGrayedWithoutAllowGrayed();
    void picker();
    void grid();
    void fonts_data();
    void fonts();
    void labelSizesToItsText();
    void labelMeasuredInItsOwnFont_data();
    void labelMeasuredInItsOwnFont();
    void tabSheets_data();
    void tabSheets();
    void tabSheetContentsKeepTheirPlace();
    void tabOrder();
    void anchorsAfterResize_data();
    void anchorsAfterResize();
    void naming_data();
    void naming();
    void nestingFindsContainerIgnoringCase();
    void unknownTagCreatesNothing();
    void eventsReachTheHandlers();
    void accessibleNames();
    void labelCaptionsDrawnAsOnWindows_data();
    void labelCaptionsDrawnAsOnWindows();
    void aLabelTakesNoLetterFromAButton();
    void fileFieldKeepsItsHeight();
};

void tst_ControlBuilder::button_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("sortAsc");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("generalTableId");
    QTest::newRow("defaults") << "" << int(adbSearch) << false << "" << 0;
    QTest::newRow("action name in other case keeps the search")
        << "dbActionType=\"adbsearch\"" << int(adbSearch) << false << "" << 0;
    QTest::newRow("show record") << "dbActionType=\"adbShowRecord\" dbSortAsc=\"True\""
                                 << int(adbShowRecord) << true << "" << 0;
    QTest::newRow("Booleans only True")
        << "dbSortAsc=\"true\"" << int(adbSearch) << false << "" << 0;
    QTest::newRow("report resets its id")
        << "dbActionType=\"adbReport\"" << int(adbReport) << false << "" << -1;
    QTest::newRow("SQL line breaks")
        << "dbActionType=\"adbSQL\" dbSQL=\"DELETE FROM A;\\r\\nDELETE FROM B\"" << int(adbSQL)
        << false << "DELETE FROM A;\r\nDELETE FROM B" << 0;
}

void tst_ControlBuilder::button()
{
    QFETCH(QString, attributes);
    QFETCH(int, action);
    QFETCH(bool, sortAsc);
    QFETCH(QString, sql);
    QFETCH(int, generalTableId);
    Built b(
        QStringLiteral("<TdbButton Name=\"btn\" Caption=\"Go\" Left=\"5\" Top=\"6\" Width=\"70\" "
                       "Height=\"25\" dbGeneralTable=\"Orders\" dbListFields=\"Orders.date\" "
                       "dbResultControl=\"grid\" dbFormName=\"frmOrder\" dbIconName=\"Search\" "
                       "dbReportOpenIn=\"rpoPDF\" %1/>")
            .arg(attributes));
    auto *button = b.get<TdbButton>("btn");
    QVERIFY(button);
    QCOMPARE(int(button->dbActionType), action);
    QCOMPARE(button->dbSortAsc, sortAsc);
    QCOMPARE(button->dbSQL, sql);
    QCOMPARE(button->dbGeneralTableId, generalTableId);
    QCOMPARE(button->text(), QStringLiteral("Go"));
    QCOMPARE(button->geometry(), QRect(5, 6, 70, 25));
    QCOMPARE(button->dbGeneralTable, QStringLiteral("Orders"));
    QCOMPARE(button->dbResultControl, QStringLiteral("grid"));
    QCOMPARE(button->dbFormName, QStringLiteral("frmOrder"));
    QCOMPARE(button->imageIndex(), 5);
    QCOMPARE(int(button->dbReportOpenIn), int(rpoPDF));
    // Never read from the file.
    QCOMPARE(button->dbParentTableId, -1);
    QVERIFY(button->dbDoCloseForm);
}

void tst_ControlBuilder::saveAndCloseButtonsTakeEnterAndEsc()
{
    Built b(QString(), QString(),
            QStringLiteral("<frmEdit><TdbEdit Name=\"ed\" TabStop=\"True\"/>"
                           "<TdbButton Name=\"save\" dbActionType=\"adbSaveRecord\"/>"
                           "<TdbButton Name=\"close\" dbActionType=\"adbCloseForm\"/></frmEdit>"));
    FormBase *form = b.test.project->findForm("frmEdit");
    QVERIFY(form);
    auto *save = form->findComponentAs<TdbButton>("save");
    auto *close = form->findComponentAs<TdbButton>("close");
    QSignalSpy saved(save, &QPushButton::clicked);
    QSignalSpy closed(close, &QPushButton::clicked);
    form->widget()->show();
    QVERIFY(QTest::qWaitForWindowExposed(form->widget()));
    auto *edit = form->findComponentAs<TdbEdit>("ed");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(saved.count(), 1);
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(closed.count(), 1);
    // Esc pressed the close button; it did not close the form by itself.
    QVERIFY(form->widget()->isVisible());
    form->widget()->hide();
}

void tst_ControlBuilder::operatorTranslation_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("stored");
    QTest::newRow("edit )=") << "TdbEdit"
                             << ")="
                             << ">=";
    QTest::newRow("edit (=") << "TdbEdit"
                             << "(="
                             << "<=";
    QTest::newRow("edit like") << "TdbEdit"
                               << "like"
                               << "=";
    QTest::newRow("edit contains") << "TdbEdit"
                                   << "%s%"
                                   << "%s%";
    QTest::newRow("edit absent") << "TdbEdit"
                                 << ""
                                 << "=";
    QTest::newRow("picker (=") << "TdbDateTimePicker"
                               << "(="
                               << "<=";
    QTest::newRow("picker contains") << "TdbDateTimePicker"
                                     << "%s%"
                                     << "=";
    QTest::newRow("calendar (= not translated") << "TdbMonthCalendar"
                                                << "(="
                                                << "=";
    QTest::newRow("calendar escaped <=") << "TdbMonthCalendar"
                                         << "&lt;="
                                         << "<=";
    QTest::newRow("grid keeps (") << "TdbStringGrid"
                                  << "("
                                  << "(";
}

void tst_ControlBuilder::operatorTranslation()
{
    QFETCH(QString, tag);
    QFETCH(QString, filter);
    QFETCH(QString, stored);
    Built b(QStringLiteral("<%1 Name=\"c\" dbFilter=\"%2\"/>").arg(tag, filter));
    QWidget *c = b.get("c");
    QVERIFY(c);
    QString actual;
    if (auto *e = qobject_cast<TdbEdit *>(c))
        actual = e->dbFilter;
    else if (auto *p = qobject_cast<TdbDateTimePicker *>(c))
        actual = p->dbFilter;
    else if (auto *m = qobject_cast<TdbMonthCalendar *>(c))
        actual = m->dbFilter;
    else if (auto *g = qobject_cast<TdbStringGridEx *>(c))
        actual = g->dbFilter;
    QCOMPARE(actual, stored);
}

void tst_ControlBuilder::inputControls()
{
    Built b(QStringLiteral(
        "<TdbEdit Name=\"ed\" ReadOnly=\"True\" dbDefaultValue=\"new\" dbTable=\"T\" dbField=\"f\" "
        "dbIncremSearch=\"btn\" Color=\"65535\" dbEditMask=\"!999-99-99;1;_\"/>"
        "<TdbEditCount Name=\"cnt\" dbTable=\"T\" dbBeginValue=\"$10\"/>"
        "<TdbEditCount Name=\"cntRo\" ReadOnly=\"True\" dbBeginValue=\"x\"/>"
        "<TdbMemo Name=\"memo\" dbDefaultValue=\"text\" dbTable=\"T\" dbField=\"m\"/>"
        "<TdbComboBox Name=\"cb\" dbForeignKey=\"T.id_D\" dbField=\"name\" dbDefaultID=\"2\" "
        "dbParentCombo=\"cbUp\" dbSort=\"True\"/>"
        "<TdbComboBox Name=\"cb2\" DropDownCount=\"x\"/>"
        "<TdbMonthCalendar Name=\"cal\" dbTable=\"T\" dbField=\"d\"/>"));
    auto *edit = b.get<TdbEdit>("ed");
    QVERIFY(edit->isReadOnly());
    QCOMPARE(edit->dbDefaultValue, QStringLiteral("new"));
    QCOMPARE(edit->dbText(), QString());
    QCOMPARE(edit->editMask(), QStringLiteral("!999-99-99;1;_"));
    QCOMPARE(edit->palette().color(QPalette::Base), QColor(255, 255, 0));
    QCOMPARE(edit->dbIncremSearch, QStringLiteral("btn"));
    // A counter without ReadOnly is editable, whatever its constructor said.
    QVERIFY(!b.get<TdbEditCount>("cnt")->isReadOnly());
    QCOMPARE(b.get<TdbEditCount>("cnt")->dbBeginValue, 16);
    QVERIFY(b.get<TdbEditCount>("cntRo")->isReadOnly());
    QCOMPARE(b.get<TdbEditCount>("cntRo")->dbBeginValue, 0);
    QCOMPARE(b.get<TdbMemo>("memo")->toPlainText(), QString());
    QCOMPARE(b.get<TdbMemo>("memo")->dbDefaultValue, QStringLiteral("text"));
    auto *combo = b.get<TdbComboBox>("cb");
    QCOMPARE(combo->dbForeignKey, QStringLiteral("T.id_D"));
    QCOMPARE(combo->dbDefaultID, 2);
    QCOMPARE(combo->dbParentCombo, QStringLiteral("cbUp"));
    QVERIFY(combo->dbSort);
    QCOMPARE(combo->dropDownCount(), 8);
    QCOMPARE(b.get<TdbComboBox>("cb2")->dropDownCount(), 8);
    QCOMPARE(b.get<TdbMonthCalendar>("cal")->dbField, QStringLiteral("d"));
}

void tst_ControlBuilder::malformedAttributes_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("absent") << "" << QRect(0, 0, 0, 0) << false;
    QTest::newRow("hexadecimal") << "Left=\"$10\" Top=\"-5\" Width=\"$FF\" Height=\"21\""
                                 << QRect(16, -5, 255, 21) << false;
    QTest::newRow("not numbers") << "Left=\"ten\" Top=\"4px\" Height=\"2.5\"" << QRect(0, 0, 0, 0)
                                 << false;
    QTest::newRow("beyond 32 bits")
        << "Left=\"99999999999\" Width=\"50\" Height=\"20\"" << QRect(0, 0, 50, 20) << false;
    QTest::newRow("Boolean in other case") << "ReadOnly=\"true\"" << QRect(0, 0, 0, 0) << false;
    QTest::newRow("Boolean True") << "ReadOnly=\"True\"" << QRect(0, 0, 0, 0) << true;
    QTest::newRow("colour not a number")
        << "Color=\"red\" Width=\"5\" Height=\"5\"" << QRect(0, 0, 5, 5) << false;
}

void tst_ControlBuilder::malformedAttributes()
{
    QFETCH(QString, attributes);
    QFETCH(QRect, geometry);
    QFETCH(bool, readOnly);
    Built b(QStringLiteral("<TdbEdit Name=\"ed\" %1/>").arg(attributes));
    QVERIFY2(b.error.isEmpty(), qPrintable(b.error));
    auto *edit = b.get<TdbEdit>("ed");
    QCOMPARE(edit->geometry(), geometry);
    QCOMPARE(edit->isReadOnly(), readOnly);
    QCOMPARE(edit->palette().color(QPalette::Base),
             QApplication::palette(edit).color(QPalette::Base));
}

void tst_ControlBuilder::checkBoxGrayedWithoutAllowGrayed()
{
    Built b(QStringLiteral("<TdbCheckBox Name=\"cb\" Caption=\"Paid\" dbDefaultState=\"cbGrayed\" "
                           "Width=\"80\" Height=\"17\"/>"
                           "<TdbCheckBox Name=\"cb2\" dbDefaultState=\"cbgrayed\"/>"));
    auto *box = b.get<TdbCheckBox>("cb");
    QCOMPARE(box->state(), cbGrayed);
    QCOMPARE(box->text(), QStringLiteral("Paid"));
    box->click();
    QVERIFY(box->state() != cbGrayed);
    box->click();
    QVERIFY(box->state() != cbGrayed);
    QCOMPARE(b.get<TdbCheckBox>("cb2")->state(), cbUnchecked);
}

void tst_ControlBuilder::picker()
{
    Built b(
        QStringLiteral("<TdbDateTimePicker Name=\"dt\" Kind=\"dtkTime\" dbCalendarControl=\"cal\" "
                       "Width=\"120\" Height=\"21\"/>"
                       "<TdbDateTimePicker Name=\"dt2\" Kind=\"time\" dbDefaultChecked=\"True\" "
                       "DateFormat=\"dfLong\"/>"));
    auto *time = b.get<TdbDateTimePicker>("dt");
    QCOMPARE(time->kind(), dtkTime);
    QVERIFY(time->showCheckbox());
    QVERIFY(!time->checked());
    QCOMPARE(time->dbCalendarControl, QStringLiteral("cal"));
    auto *date = b.get<TdbDateTimePicker>("dt2");
    QCOMPARE(date->kind(), dtkDate);
    QVERIFY(date->checked());
    QCOMPARE(date->dateFormat(), dfLong);
}

void tst_ControlBuilder::grid()
{
    Built b(QStringLiteral("<TdbStringGrid Name=\"grid\" Width=\"400\" Height=\"200\" "
                           "dbGeneralTable=\"Orders\" dbListFields=\"Orders.date,Orders.total\" "
                           "dbListFieldsNames=\"Date,Total\" dbAutoExecute=\"True\" "
                           "DefaultRowHeight=\"22\" DrawingStyle=\"gdsClassic\"/>"));
    auto *grid = b.get<TdbStringGridEx>("grid");
    QCOMPARE(grid->dbListFields, QStringLiteral("Orders.date,Orders.total"));
    QVERIFY(grid->dbAutoExecute);
    QVERIFY(!grid->dbSortAsc);
    QCOMPARE(grid->DefaultRowHeight(), 22);
    QCOMPARE(grid->DrawingStyle(), gdsClassic);
    QCOMPARE(grid->dbSQLConnection, &b.test.project->connection());
    QCOMPARE(grid->DefaultColWidth(), grid->ClientWidth() / 5 - 1);
}

void tst_ControlBuilder::fonts_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("bold");
    const QString box =
        QStringLiteral("<TdbGroupBox Name=\"gb\" FontName=\"Arial\" FontSize=\"12\" "
                       "Width=\"200\" Height=\"100\">%1</TdbGroupBox>");
    QTest::newRow("edit in an Arial group box") << box.arg("<TdbEdit Name=\"ed\"/>") << "ed"
                                                << "Arial" << 8 << false;
    QTest::newRow("own size and style")
        << box.arg("<TdbEdit Name=\"ed\" FontSize=\"10\" FontStyle=\"3\"/>") << "ed"
        << "Arial" << 10 << true;
    QTest::newRow("own face") << box.arg("<TdbButton Name=\"b\" FontName=\"Courier New\"/>") << "b"
                              << "Courier New" << 8 << false;
    QTest::newRow("label starts from the default face")
        << box.arg("<TdbLabel Name=\"lb\" Caption=\"x\"/>") << "lb"
        << "Tahoma" << 8 << false;
    QTest::newRow("panel keeps its container's font")
        << "<TdbPanel Name=\"p\" FontSize=\"14\" FontStyle=\"1\"/>"
        << "p"
        << "Tahoma" << 8 << false;
    QTest::newRow("calendar keeps its container's font")
        << box.arg("<TdbMonthCalendar Name=\"cal\" FontSize=\"20\"/>") << "cal"
        << "Arial" << 12 << false;
}

void tst_ControlBuilder::fonts()
{
    QFETCH(QString, xml);
    QFETCH(QString, control);
    QFETCH(QString, family);
    QFETCH(int, size);
    QFETCH(bool, bold);
    Built b(xml);
    QWidget *w = b.get(control);
    QVERIFY(w);
    QCOMPARE(w->font().family(), family);
    QCOMPARE(w->font().pointSize(), size);
    QCOMPARE(w->font().bold(), bold);
}

void tst_ControlBuilder::labelSizesToItsText()
{
    Built b(
        QStringLiteral("<TdbLabel Name=\"lb\" Caption=\"Hi\" Left=\"10\" Top=\"20\" Width=\"300\" "
                       "FontColor=\"255\"/>"));
    auto *label = b.get<QLabel>("lb");
    QCOMPARE(label->pos(), QPoint(10, 20));
    QVERIFY(label->width() < 100);
    QCOMPARE(label->width(), label->sizeHint().width());
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

void tst_ControlBuilder::labelMeasuredInItsOwnFont_data()
{
    QTest::addColumn<QString>("fontAttributes");
    QTest::addColumn<int>("pointSize");
    QTest::newRow("default") << "" << 8;
    QTest::newRow("large") << "FontSize=\"20\"" << 20;
    QTest::newRow("bold italic") << "FontSize=\"12\" FontStyle=\"3\"" << 12;
    QTest::newRow("own face") << "FontName=\"Courier New\" FontSize=\"16\"" << 16;
}

void tst_ControlBuilder::labelMeasuredInItsOwnFont()
{
    QFETCH(QString, fontAttributes);
    QFETCH(int, pointSize);
    Built b(QStringLiteral("<TdbLabel Name=\"lb\" Caption=\"Quantity in stock\" Left=\"10\" "
                           "Top=\"20\" Width=\"5\" Height=\"3\" %1/>")
                .arg(fontAttributes));
    auto *label = b.get<QLabel>("lb");
    QCOMPARE(label->font().pointSize(), pointSize);
    QCOMPARE(label->pos(), QPoint(10, 20));
    QCOMPARE(label->size(), label->sizeHint());
    // The size of the text in the label's own font, not in the one it started with.
    QLabel plain(label->text());
    plain.setFont(label->font());
    QCOMPARE(label->size(), plain.sizeHint());
}

void tst_ControlBuilder::tabSheets_data()
{
    QTest::addColumn<QString>("sheets");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("1 then 0") << "<TdbTabSheet Name=\"a\" PageIndex=\"1\"/><TdbTabSheet Name=\"b\" "
                                 "PageIndex=\"0\"/>"
                              << QStringList{"b", "a"};
    QTest::newRow("5, 6, 7 keep document order")
        << "<TdbTabSheet Name=\"a\" PageIndex=\"5\"/><TdbTabSheet Name=\"b\" PageIndex=\"6\"/>"
           "<TdbTabSheet Name=\"c\" PageIndex=\"7\"/>"
        << QStringList{"a", "b", "c"};
    QTest::newRow("2, 0, 1") << "<TdbTabSheet Name=\"a\" PageIndex=\"2\"/><TdbTabSheet Name=\"b\"/>"
                                "<TdbTabSheet Name=\"c\" PageIndex=\"1\"/>"
                             << QStringList{"b", "c", "a"};
}

void tst_ControlBuilder::tabSheets()
{
    QFETCH(QString, sheets);
    QFETCH(QStringList, order);
    Built b(QStringLiteral(
                "<TdbPageControl Name=\"pc\" Width=\"300\" Height=\"200\">%1</TdbPageControl>")
                .arg(sheets));
    auto *pages = b.get<QTabWidget>("pc");
    QStringList actual;
    for (int i = 0; i < pages->count(); ++i)
        actual.append(pages->widget(i)->objectName());
    QCOMPARE(actual, order);
    QCOMPARE(pages->currentIndex(), 0);
}

void tst_ControlBuilder::tabSheetContentsKeepTheirPlace()
{
    // Anchored contents of a sheet measure their distances against the sheet's real size,
    // so a button placed near the bottom stays there when the form is shown.
    Built b(QStringLiteral(
        "<TdbPageControl Name=\"pc\" Left=\"8\" Top=\"8\" Width=\"400\" Height=\"300\" "
        "dbAnchors=\"2222\"><TdbTabSheet Name=\"s1\"/><TdbTabSheet Name=\"s2\" PageIndex=\"1\">"
        "<TdbMemo Name=\"m\" Left=\"8\" Top=\"8\" Width=\"380\" Height=\"200\" "
        "dbAnchors=\"2222\"/><TdbButton Name=\"btn\" Left=\"8\" Top=\"230\" "
        "Width=\"80\" Height=\"25\" dbAnchors=\"2002\"/></TdbTabSheet>"
        "</TdbPageControl>"));
    auto *pages = b.get<QTabWidget>("pc");
    b.main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.main));
    pages->setCurrentIndex(1);
    QTRY_VERIFY(b.get("btn")->isVisible());
    QCOMPARE(b.get("btn")->geometry(), QRect(8, 230, 80, 25));
    QCOMPARE(b.get("m")->geometry(), QRect(8, 8, 380, 200));
    b.main.hide();
}

void tst_ControlBuilder::tabOrder()
{
    Built b(QStringLiteral("<TdbEdit Name=\"e10\" TabStop=\"True\" TabOrder=\"10\"/>"
                           "<TdbEdit Name=\"eLast\" TabStop=\"True\"/>"
                           "<TdbEdit Name=\"e5\" TabStop=\"True\" TabOrder=\"5\"/>"
                           "<TdbEdit Name=\"eSkip\" TabOrder=\"1\"/>"
                           "<TdbPanel Name=\"pnl\" TabOrder=\"6\"><TdbEdit Name=\"in2\" "
                           "TabStop=\"True\" TabOrder=\"2\"/>"
                           "<TdbEdit Name=\"in1\" TabStop=\"True\" TabOrder=\"1\"/></TdbPanel>"
                           "<TdbEdit Name=\"e7\" TabStop=\"True\" TabOrder=\"7\"/>"));
    QStringList order;
    for (const auto &w : b.main.tabOrderList)
        order.append(w->objectName());
    QCOMPARE(order, (QStringList{"eSkip", "e5", "pnl", "in1", "in2", "e7", "e10", "eLast"}));

    // The Tab key skips the control without a tab stop and goes into the panel in its order.
    b.main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.main));
    b.get("e5")->setFocus();
    QStringList visited;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, (QStringList{"in1", "in2", "e7", "e10", "eLast", "e5"}));
    b.main.hide();
}

void tst_ControlBuilder::anchorsAfterResize_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("222 keeps left top") << "222" << QRect(10, 20, 100, 50);
    QTest::newRow("2222 stretches") << "2222" << QRect(10, 20, 300, 150);
    QTest::newRow("0022 moves") << "0022" << QRect(210, 120, 100, 50);
}

void tst_ControlBuilder::anchorsAfterResize()
{
    QFETCH(QString, code);
    QFETCH(QRect, expected);
    Built b(QStringLiteral("<TdbMemo Name=\"m\" Left=\"10\" Top=\"20\" Width=\"100\" Height=\"50\" "
                           "dbAnchors=\"%1\"/>")
                .arg(code));
    b.main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.main));
    b.main.setMinimumSize(0, 0);
    b.main.setMaximumSize(5000, 5000);
    b.main.resize(800, 500);
    QTRY_COMPARE(b.get("m")->geometry(), expected);
    b.main.hide();
}

void tst_ControlBuilder::naming_data()
{
    QTest::addColumn<QString>("controls");
    QTest::addColumn<QString>("badName");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("starts with a digit")
        << "<TdbEdit Name=\"a\"/><TdbEdit Name=\"1x\"/><TdbEdit Name=\"b\"/>"
        << "1x" << QStringList{"a"};
    QTest::newRow("repeated in other case") << "<TdbEdit Name=\"ed\"/><TdbButton Name=\"ED\"/>"
                                            << "ED" << QStringList{"ed"};
    QTest::newRow("repeated inside a panel")
        << "<TdbPanel Name=\"p\"><TdbEdit Name=\"x\"/><TdbEdit Name=\"X\"/></TdbPanel>"
        << "X" << QStringList{"p", "x"};
    QTest::newRow("blank") << "<TdbLabel Name=\"a b\"/>"
                           << "a b" << QStringList{};
}

void tst_ControlBuilder::naming()
{
    QFETCH(QString, controls);
    QFETCH(QString, badName);
    QFETCH(QStringList, kept);
    Built b(controls);
    QVERIFY2(b.error.contains(badName), qPrintable(b.error));
    QVERIFY2(b.error.contains(QStringLiteral("form")), qPrintable(b.error));
    QStringList names;
    for (QObject *c : b.main.components())
        names.append(c->objectName());
    QCOMPARE(names, kept);
}

void tst_ControlBuilder::nestingFindsContainerIgnoringCase()
{
    // The element's Name finds the container case-insensitively: the panel element here is
    // spelt differently, so a second element of that name fills the first panel.
    Built b(QStringLiteral("<TdbGroupBox Name=\"Box\" Width=\"200\" Height=\"100\">"
                           "<TdbEdit Name=\"inner\"/></TdbGroupBox>"
                           "<TdbUnknown Name=\"BOX\"><TdbEdit Name=\"later\"/></TdbUnknown>"));
    QCOMPARE(b.get("inner")->parentWidget(), b.get("Box"));
    QCOMPARE(b.get("later")->parentWidget(), b.get("Box"));
    QCOMPARE(FormBase::ownerOf(b.get("inner")), static_cast<FormBase *>(&b.main));
}

void tst_ControlBuilder::unknownTagCreatesNothing()
{
    Built b(QStringLiteral("<TdbSomething Name=\"x\"><TdbEdit Name=\"y\"/></TdbSomething>"
                           "<TdbPanel Name=\"p\"><TdbTabSheet Name=\"sheet\"><TdbEdit Name=\"z\"/>"
                           "</TdbTabSheet></TdbPanel>"));
    QVERIFY(b.error.isEmpty());
    QCOMPARE(b.main.components().size(), 1);
}

void tst_ControlBuilder::eventsReachTheHandlers()
{
    Built b(
        QStringLiteral("<TdbButton Name=\"btn\"/><TdbEdit Name=\"ed\"/><TdbCheckBox Name=\"cb\"/>"
                       "<TdbComboBox Name=\"combo\"/>"));
    b.get<TdbButton>("btn")->click();
    b.get<TdbEdit>("ed")->setText("x");
    b.get<TdbCheckBox>("cb")->click();
    b.get<TdbComboBox>("combo")->AddRecord(1, "one");
    emit b.get<TdbComboBox>("combo")->activated(0);
    QStringList handlers;
    for (const auto &call : b.events.calls)
        handlers.append(call.first + u':' + call.second->objectName());
    QCOMPARE(handlers, (QStringList{"OnButtonClick:btn", "OnEditChange:ed", "OnCheckBoxClick:cb",
                                    "OnComboChange:combo"}));
}

void tst_ControlBuilder::accessibleNames()
{
    Built b(QStringLiteral(
        "<TdbLabel Name=\"lbName\" Caption=\"Customer &amp;name\" Left=\"10\" Top=\"12\"/>"
        "<TdbEdit Name=\"edName\" Left=\"120\" Top=\"10\" Width=\"100\" Height=\"21\"/>"
        "<TdbLabel Name=\"lbCity\" Caption=\"City\" Left=\"10\" Top=\"40\"/>"
        "<TdbComboBox Name=\"cbCity\" Left=\"10\" Top=\"56\" Width=\"100\" Height=\"21\"/>"
        "<TdbButton Name=\"btnGo\" Caption=\"&amp;Search\" Left=\"300\" Top=\"10\"/>"
        "<TdbMemo Name=\"memo\" Left=\"300\" Top=\"200\" Width=\"100\" Height=\"50\"/>"
        "<TdbLabel Name=\"lbFrom\" Caption=\"From\" Left=\"10\" Top=\"104\"/>"
        "<TdbDateTimePicker Name=\"dtFrom\" Left=\"60\" Top=\"100\" Width=\"100\" Height=\"21\"/>"
        "<TdbImage Name=\"imgLogo\" Left=\"200\" Top=\"100\" Width=\"40\" Height=\"21\"/>"));
    QCOMPARE(b.get("edName")->accessibleName(), QStringLiteral("Customer name"));
    QCOMPARE(b.get("cbCity")->accessibleName(), QStringLiteral("City"));
    QCOMPARE(b.get("btnGo")->accessibleName(), QStringLiteral("Search"));
    QCOMPARE(b.get("memo")->accessibleName(), QStringLiteral("memo"));
    QCOMPARE(b.get("edName")->accessibleDescription(), QStringLiteral("edName"));
    QCOMPARE(b.get("edName")->objectName(), QStringLiteral("edName"));
    // The picker's inner parts, where the focus lands, speak the picker's name too.
    auto *picker = b.get<TdbDateTimePicker>("dtFrom");
    QCOMPARE(picker->accessibleName(), QStringLiteral("From"));
    QCOMPARE(picker->checkBox()->accessibleName(), QStringLiteral("From"));
    QCOMPARE(picker->editor()->accessibleName(), QStringLiteral("From"));
    // A label with another control between it and this one names only its neighbour.
    QCOMPARE(b.get("imgLogo")->accessibleName(), QStringLiteral("imgLogo"));

    // With no assistive tool listening, naming made no accessibility interface; the ones a
    // tool asks for once it listens speak the names.
    QVERIFY(!QAccessible::isActive());
    for (const char *name : {"edName", "cbCity", "memo", "dtFrom", "imgLogo"})
        QVERIFY2(!QAccessibleCache::instance()->containsObject(b.get(name)), name);
    QAccessible::setActive(true);
    const QAccessibleInterface *edit = QAccessible::queryAccessibleInterface(b.get("edName"));
    QVERIFY(edit);
    QCOMPARE(edit->text(QAccessible::Name), QStringLiteral("Customer name"));
    QCOMPARE(edit->text(QAccessible::Description), QStringLiteral("edName"));
    const QAccessibleInterface *part = QAccessible::queryAccessibleInterface(picker->editor());
    QVERIFY(part);
    QCOMPARE(part->text(QAccessible::Name), QStringLiteral("From"));
    QAccessible::setActive(false);
}

namespace {

// What a reader sees of a label: its text with the ampersands Qt or the rich text took, and
// the letters drawn underlined.
struct ShownCaption
{
    QString text;
    QString underlined;
};

ShownCaption shownCaption(const QLabel *label)
{
    QTextDocument doc;
    const Qt::TextFormat format = label->textFormat();
    const bool rich =
        format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (rich) {
        doc.setHtml(label->text());
    } else if (label->buddy()) {
        // Qt's own rule for a label with a buddy: "&&" is one ampersand, "&x" underlines x.
        QString text = label->text();
        QString plain;
        QString underlined;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'&' && i + 1 < text.size()) {
                ++i;
                if (text[i] != u'&')
                    underlined += text[i];
            }
            plain += text[i];
        }
        return {plain, underlined};
    } else {
        doc.setPlainText(label->text());
    }
    ShownCaption shown{doc.toPlainText(), QString()};
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontUnderline())
                shown.underlined += it.fragment().text();
    return shown;
}

} // namespace

void tst_ControlBuilder::labelCaptionsDrawnAsOnWindows_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("besideAnEdit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("underlined");
    QTest::newRow("beside an edit") << "&amp;Name" << true << "Name"
                                    << "N";
    QTest::newRow("naming nothing")
        << "Terms &amp;&amp; &amp;conditions" << false << "Terms & conditions"
        << "c";
    QTest::newRow("a literal ampersand only") << "Baker &amp;&amp; Sons" << false << "Baker & Sons"
                                              << "";
    QTest::newRow("markup and blanks stay text")
        << "&lt;b&gt;A  &amp;&amp;  B&lt;/b&gt;" << false << "<b>A  &  B</b>"
        << "";
    QTest::newRow("no ampersand") << "Plain text" << false << "Plain text"
                                  << "";
}

// A Windows label shows "&&" as one ampersand and underlines the letter after "&", whether
// or not there is a control for that letter to go to.
void tst_ControlBuilder::labelCaptionsDrawnAsOnWindows()
{
    QFETCH(QString, caption);
    QFETCH(bool, besideAnEdit);
    QFETCH(QString, text);
    QFETCH(QString, underlined);
    Built b(QStringLiteral("<TdbLabel Name=\"lb\" Caption=\"%1\" Left=\"10\" Top=\"12\"/>%2")
                .arg(caption, besideAnEdit ? QStringLiteral("<TdbEdit Name=\"ed\" Left=\"120\" "
                                                            "Top=\"10\" Width=\"100\" "
                                                            "Height=\"21\"/>")
                                           : QString()));
    auto *label = b.get<QLabel>("lb");
    const ShownCaption shown = shownCaption(label);
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.underlined, underlined);
    QCOMPARE(label->accessibleName(), text.simplified()); // spoken names close up blanks
    // The caption still fits the label it was measured for.
    QVERIFY(label->width() >= label->sizeHint().width());
}

// A label with no control beside it underlines its letter and takes no key: Alt and that
// letter still click the button whose caption has it.
void tst_ControlBuilder::aLabelTakesNoLetterFromAButton()
{
    Built b(QStringLiteral("<TdbLabel Name=\"lb\" Caption=\"&amp;Conditions\" Left=\"10\" "
                           "Top=\"12\"/>"
                           "<TdbButton Name=\"btn\" Caption=\"&amp;Cancel\" Left=\"300\" "
                           "Top=\"200\" TabStop=\"True\"/>"));
    b.main.show();
    QVERIFY(QTest::qWaitForWindowActive(&b.main));
    b.events.calls.clear();
    QTest::keyClick(&b.main, Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(b.events.calls.size(), 1);
    QCOMPARE(b.events.calls.first().first, QStringLiteral("OnButtonClick"));
    b.main.hide();
}

void tst_ControlBuilder::fileFieldKeepsItsHeight()
{
    Built b(
        QStringLiteral("<TdbFileToDatabase Name=\"doc\" Left=\"5\" Top=\"5\" Width=\"250\" "
                       "Height=\"80\" dbType=\"tflLinkFolder\" dbTable=\"T\" dbField=\"Doc\"/>"));
    auto *file = b.get<TdbFileToDatabase>("doc");
    QCOMPARE(file->width(), 250);
    QVERIFY(file->height() < 40);
    QCOMPARE(int(file->dbType), int(tflLinkFolder));
    QVERIFY(file->leftButton()->isVisible());
    QCOMPARE(file->rightButton()->toolTip(),
             QStringLiteral("Сохранение или открытие файла из базы данных."));
}

QTEST_MAIN(tst_ControlBuilder)
#include "tst_controlbuilder.moc"
