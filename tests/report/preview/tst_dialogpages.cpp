// A template that asks before it prints: its form shows first, what the user gives there
// is read by the report's expressions and filter (Edit1.Text), and Cancel prints nothing.

#include "FakeServices.h"
#include "platform/WindowsFonts.h"
#include "report/ReportRun.h"
#include "report/dialog/DialogWindow.h"
#include "report/template/DialogPage.h"
#include "report/template/TemplateReader.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace report;

namespace {

QString fixture()
{
    return QStringLiteral(VANTREL_FIXTURES_DIR "/report/dialog_page.fr3");
}

ReportDataSet sales()
{
    std::vector<std::vector<ReportValue>> rows;
    const char *const cities[] = {"Oslo", "Bergen", "Oslo", "Bergen"};
    for (int i = 0; i < 4; ++i)
        rows.push_back({ReportValue::fromText(QStringLiteral("client %1").arg(i + 1)),
                        ReportValue::fromText(QString::fromLatin1(cities[i]))});
    return ReportDataSet({QStringLiteral("name"), QStringLiteral("city")}, std::move(rows));
}

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

DialogControl *control(std::vector<DialogControl> &controls, const QString &name)
{
    for (DialogControl &c : controls)
        if (c.name == name)
            return &c;
    return nullptr;
}

} // namespace

class tst_DialogPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formReadsAsTheTemplateWroteIt();
    void givenValuesReachTheReport_data();
    void givenValuesReachTheReport();
    void cancelPreparesNothing();
    void windowShowsTheFormAndTakesWhatIsTyped();
    void windowCancelButtonCancels();

private:
    QTemporaryDir m_dir;
};

void tst_DialogPages::initTestCase()
{
    WindowsFonts::install();
    QVERIFY(m_dir.isValid());
    qputenv("TMPDIR", m_dir.path().toUtf8());
}

void tst_DialogPages::formReadsAsTheTemplateWroteIt()
{
    const std::vector<DialogPage> pages = dialogPagesOf(readTemplateFile(fixture()));
    QCOMPARE(pages.size(), size_t(1));
    DialogPage page = pages[0];
    QCOMPARE(page.caption, QStringLiteral("Sales report"));
    QCOMPARE(page.controls.size(), size_t(7));
    const DialogControl *combo = control(page.controls, QStringLiteral("ComboBox1"));
    QVERIFY(combo);
    QCOMPARE(combo->kind, DialogControlKind::ComboBox);
    QCOMPARE(combo->items, (QStringList{QStringLiteral("North"), QStringLiteral("South")}));
    QCOMPARE(combo->text, QStringLiteral("North")); // its item, as it shows
    QCOMPARE(control(page.controls, QStringLiteral("DateEdit1"))->date, 45000.0);
    QCOMPARE(control(page.controls, QStringLiteral("Button1"))->modalResult, kModalOk);
    QCOMPARE(control(page.controls, QStringLiteral("Button2"))->modalResult, kModalCancel);
    const DialogControl *edit = control(page.controls, QStringLiteral("Edit1"));
    QCOMPARE(edit->text, QStringLiteral("Oslo"));
    QCOMPARE(QRectF(edit->left, edit->top, edit->width, edit->height), QRectF(96, 12, 200, 21));
}

void tst_DialogPages::givenValuesReachTheReport_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    // OK at once: the values the template gave its controls.
    QTest::newRow("as written") << false
                                << QStringList{QStringLiteral("Sales in Oslo, North region"),
                                               QStringLiteral("Since 15.03.2023"),
                                               QStringLiteral("without totals"),
                                               QStringLiteral("client 1 in Oslo"),
                                               QStringLiteral("client 3 in Oslo")}
                                << QStringList{QStringLiteral("Bergen")};
    QTest::newRow("changed") << true
                             << QStringList{QStringLiteral("Sales in Bergen, South region"),
                                            QStringLiteral("Since 16.03.2023"),
                                            QStringLiteral("with totals"),
                                            QStringLiteral("client 2 in Bergen"),
                                            QStringLiteral("client 4 in Bergen")}
                             << QStringList{QStringLiteral("Oslo"), QStringLiteral("without")};
}

void tst_DialogPages::givenValuesReachTheReport()
{
    QFETCH(bool, change);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    FakeDialogs dialogs;
    FakeShell shell;
    ReportRequest request;
    request.templatePath = fixture();
    request.data = sales();
    request.destination = ReportDestination::Pdf;
    int shown = 0;
    request.showDialog = [&](DialogPage &page, QWidget *) {
        ++shown;
        if (change) {
            control(page.controls, QStringLiteral("Edit1"))->text = QStringLiteral("Bergen");
            DialogControl *combo = control(page.controls, QStringLiteral("ComboBox1"));
            combo->itemIndex = 1;
            combo->text = QStringLiteral("South");
            control(page.controls, QStringLiteral("CheckBox1"))->checked = true;
            control(page.controls, QStringLiteral("DateEdit1"))->date = 45001;
        }
        return true;
    };
    const ReportOutcome outcome = runReport(request, dialogs, shell);
    QCOMPARE(shown, 1);
    QVERIFY(!outcome.cancelled);
    QCOMPARE(shell.opened.size(), 1);
    const QString text = pdfText(shell.opened.first());
    for (const QString &e : expected)
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" is missing from:\n") + text));
    for (const QString &a : absent)
        QVERIFY2(!text.contains(a), qPrintable(a + QStringLiteral(" printed in:\n") + text));
    QVERIFY2(outcome.notes.filter(QStringLiteral("TfrxDialogPage")).isEmpty(),
             qPrintable(outcome.notes.join(u'\n')));
}

void tst_DialogPages::cancelPreparesNothing()
{
    FakeDialogs dialogs;
    FakeShell shell;
    ReportRequest request;
    request.templatePath = fixture();
    request.data = sales();
    request.destination = ReportDestination::Pdf;
    request.showDialog = [](DialogPage &, QWidget *) { return false; };
    const ReportOutcome outcome = runReport(request, dialogs, shell);
    QVERIFY(outcome.cancelled);
    QCOMPARE(outcome.pageCount, 0);
    QVERIFY(shell.opened.isEmpty());
    QVERIFY(outcome.files.isEmpty());
}

void tst_DialogPages::windowShowsTheFormAndTakesWhatIsTyped()
{
    DialogPage page = dialogPagesOf(readTemplateFile(fixture()))[0];
    bool sawForm = false;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Sales report"));
        auto *edit = window->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("Oslo"));
        QCOMPARE(edit->geometry(), QRect(96, 12, 200, 21));
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("Bergen"));
        auto *combo = window->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        combo->setCurrentIndex(1);
        auto *box = window->findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        window->findChild<QDateEdit *>(QStringLiteral("DateEdit1"))->setDate(QDate(2024, 1, 31));
        sawForm = true;
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Button1")),
                          Qt::LeftButton);
    });
    const auto closeLeftover = qScopeGuard([] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    QVERIFY(DialogWindow::showPage(page, nullptr));
    QVERIFY(sawForm);
    QCOMPARE(control(page.controls, QStringLiteral("Edit1"))->text, QStringLiteral("Bergen"));
    QCOMPARE(control(page.controls, QStringLiteral("ComboBox1"))->text, QStringLiteral("South"));
    QCOMPARE(control(page.controls, QStringLiteral("ComboBox1"))->itemIndex, 1);
    QVERIFY(control(page.controls, QStringLiteral("CheckBox1"))->checked);
    QCOMPARE(control(page.controls, QStringLiteral("DateEdit1"))->date,
             double(QDate(1899, 12, 30).daysTo(QDate(2024, 1, 31))));
}

void tst_DialogPages::windowCancelButtonCancels()
{
    DialogPage page = dialogPagesOf(readTemplateFile(fixture()))[0];
    QTimer::singleShot(0, [] {
        QWidget *window = QApplication::activeModalWidget();
        QVERIFY(window);
        QTest::keyClicks(window->findChild<QLineEdit *>(QStringLiteral("Edit1")),
                         QStringLiteral("x"));
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Button2")),
                          Qt::LeftButton);
    });
    QVERIFY(!DialogWindow::showPage(page, nullptr));
    // What was typed before Cancel is not taken.
    QCOMPARE(control(page.controls, QStringLiteral("Edit1"))->text, QStringLiteral("Oslo"));
}

QTEST_MAIN(tst_DialogPages)
#include "tst_dialogpages.moc"
