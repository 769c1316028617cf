#include "DesignerFixture.h"
#include "report/designer/DesignerEditor.h"

#include <QDir>

using namespace report;

Q_DECLARE_METATYPE(DialogService::Answer)

namespace {

const char *const kStory = VANTREL_FIXTURES_DIR "/report/story_customer.fr3";

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class tst_DesignerBadInput : public QObject
{
    Q_OBJECT

private slots:
    void notATemplateKeepsWhatItHad_data();
    void notATemplateKeepsWhatItHad();
    void unwritableFolderKeepsTheTemplateModified();
    void textTheFileCannotHoldIsRefused();
    void closingWithChanges_data();
    void closingWithChanges();
};

void tst_DesignerBadInput::notATemplateKeepsWhatItHad_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text") << QByteArray("Dear customer,\r\nyour order...");
    QTest::newRow("other XML") << QByteArray("<?xml version=\"1.0\"?><forms><frmMain/></forms>");
    QTest::newRow("cut short") << QByteArray("<?xml version=\"1.0\"?><TfrxReport><TfrxReportPage");
    QTest::newRow("empty") << QByteArray();
}

void tst_DesignerBadInput::notATemplateKeepsWhatItHad()
{
    QFETCH(QByteArray, bytes);
    DesignerFixture f;
    QVERIFY(f.w().openFile(QString::fromLatin1(kStory)));
    f.w().editor().setSelection({QStringLiteral("Who")});
    f.w().editor().moveSelection(10, 0);
    const QByteArray had = f.xml();
    const QString bad = f.path(QStringLiteral("letter.fr3"));
    write(bad, bytes);

    f.dialogs.fileAnswers << bad;
    // The question about the unsaved change is answered No: open anyway.
    f.dialogs.answers << DialogService::Answer::No;
    f.w().openTemplate();
    QCOMPARE(f.dialogs.errors().size(), 1);
    QVERIFY2(f.dialogs.errors().front().contains(QDir::toNativeSeparators(bad)),
             qPrintable(f.dialogs.errors().front()));
    QCOMPARE(f.xml(), had);
    QCOMPARE(f.w().document().path(), QString::fromLatin1(kStory));
    QVERIFY(f.w().isWindowModified());
}

void tst_DesignerBadInput::unwritableFolderKeepsTheTemplateModified()
{
    DesignerFixture f;
    QVERIFY(f.w().openFile(QString::fromLatin1(kStory)));
    f.w().editor().setSelection({QStringLiteral("Heading")});
    f.w().editor().setAttribute(QStringLiteral("Text"), QStringLiteral("Order card"));
    const QByteArray had = f.xml();
    // A folder under a file: no one, root included, can write there.
    write(f.path(QStringLiteral("blocker")), "x");
    const QString target = f.path(QStringLiteral("blocker/reports/card.fr3"));
    f.dialogs.fileAnswers << target;
    QVERIFY(!f.w().saveAs());
    QCOMPARE(f.dialogs.errors().size(), 1);
    QVERIFY2(f.dialogs.errors().front().contains(u"card.fr3"),
             qPrintable(f.dialogs.errors().front()));
    QCOMPARE(f.xml(), had);
    QVERIFY(f.w().isWindowModified());
    QVERIFY(f.w().windowTitle().contains(u"[*]"));
    QCOMPARE(f.w().document().path(), QString::fromLatin1(kStory));
    // The template's own file was not touched.
    QVERIFY(!bytesOf(QString::fromLatin1(kStory)).contains("Order card"));
}

void tst_DesignerBadInput::textTheFileCannotHoldIsRefused()
{
    DesignerFixture f;
    QVERIFY(f.w().openFile(QString::fromLatin1(kStory)));
    const QByteArray had = f.xml();
    f.w().editor().setSelection({QStringLiteral("Heading")});
    // A control character pasted into a text: XML has no way to write it.
    f.w().editor().setAttribute(QStringLiteral("Text"), QStringLiteral("Total\u0001"));
    QCOMPARE(f.xml(), had);
    QCOMPARE(f.dialogs.errors().size(), 1);
    QVERIFY(!f.w().isWindowModified());
    QCOMPARE(f.w().document().undoStack().count(), 0);
}

void tst_DesignerBadInput::closingWithChanges_data()
{
    QTest::addColumn<DialogService::Answer>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    QTest::newRow("yes saves and closes") << DialogService::Answer::Yes << true << true;
    QTest::newRow("no closes without saving") << DialogService::Answer::No << true << false;
    QTest::newRow("cancel stays") << DialogService::Answer::Cancel << false << false;
}

void tst_DesignerBadInput::closingWithChanges()
{
    QFETCH(DialogService::Answer, answer);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    DesignerFixture f;
    const QString path = f.path(QStringLiteral("card.fr3"));
    QVERIFY(QFile::copy(QString::fromLatin1(kStory), path));
    QVERIFY(f.w().openFile(path));
    f.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w()));
    f.w().editor().insertBand(BandKind::ReportSummary);
    f.dialogs.answers << answer;
    f.w().close();
    QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("Save changes to card.fr3?")});
    QCOMPARE(f.dialogs.shown.front().buttons, DialogService::Buttons::YesNoCancel);
    QCOMPARE(f.w().isVisible(), !closed);
    QCOMPARE(bytesOf(path).contains("TfrxReportSummary"), written);
}

QTEST_MAIN(tst_DesignerBadInput)
#include "tst_designerbadinput.moc"
