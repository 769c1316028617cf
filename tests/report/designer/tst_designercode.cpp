#include "DesignerFixture.h"
#include "report/designer/DesignerEditor.h"
#include "report/designer/ScriptEditor.h"
#include "report/template/TemplateReader.h"

#include <QTabWidget>

using namespace report;

class TestDesignerCode : public QObject
{
    Q_OBJECT

private slots:
    void theCodeTabEditsTheScriptAsOneStep();
    void errorsShowTheirLineOnSaveAndPreview();
};

namespace {

const QString kScript = QStringLiteral("var Total: Integer;\r\nbegin\r\n  Total := 0;\r\nend.");

void type(ScriptEditor &code, const QString &text)
{
    code.edit().selectAll();
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(&code.edit(), Qt::Key_Return);
        QTest::keyClicks(&code.edit(), lines[i]);
    }
}

} // namespace

void TestDesignerCode::theCodeTabEditsTheScriptAsOneStep()
{
    DesignerFixture f;
    f.w().editor().setScript(kScript);
    ScriptEditor &code = f.w().code();
    f.w().views().setCurrentWidget(&code);
    QCOMPARE(code.script(), kScript);
    QCOMPARE(code.edit().blockCount(), 4);
    QVERIFY(code.edit().marginWidth() > 0);

    type(code, "begin\nSet('A', 1);\nend.");
    // Typing is not a change yet; leaving the tab is one.
    QCOMPARE(f.w().document().model().scriptText, kScript);
    const int steps = f.w().document().undoStack().count();
    f.w().views().setCurrentIndex(0);
    QCOMPARE(f.w().document().model().scriptText, QStringLiteral("begin\r\nSet('A', 1);\r\nend."));
    QCOMPARE(f.w().document().undoStack().count(), steps + 1);

    // Saved as the format writes it, CR LF between lines, and read back the same.
    f.dialogs.fileAnswers << f.path("coded.fr3");
    QVERIFY(f.w().saveAs());
    QVERIFY(bytesOf(f.path("coded.fr3")).contains("ScriptText.Text=\"begin&#13;&#10;Set("));
    QCOMPARE(readTemplateFile(f.path("coded.fr3")).scriptText,
             QStringLiteral("begin\r\nSet('A', 1);\r\nend."));

    f.w().document().undoStack().undo();
    QCOMPARE(f.w().document().model().scriptText, kScript);
    QCOMPARE(code.script(), kScript);
}

void TestDesignerCode::errorsShowTheirLineOnSaveAndPreview()
{
    DesignerFixture f;
    ScriptEditor &code = f.w().code();
    f.w().views().setCurrentWidget(&code);
    type(code, "begin\n  Memo1.Visible := False\n  x := 1\nend.");

    // Saving keeps the author's text, and says where it does not read.
    f.dialogs.fileAnswers << f.path("broken.fr3");
    QVERIFY(f.w().saveAs());
    QVERIFY(f.w().save());
    QCOMPARE(f.dialogs.errors(),
             QStringList{"The script has an error on line 3: \";\" expected, not \"x\""});
    QCOMPARE(readTemplateFile(f.path("broken.fr3")).scriptText,
             QStringLiteral("begin\r\n  Memo1.Visible := False\r\n  x := 1\r\nend."));
    QCOMPARE(code.errorText(), QStringLiteral("line 3: \";\" expected, not \"x\""));
    QCOMPARE(code.edit().textCursor().blockNumber(), 2);

    // The preview does not open on it: the Code tab shows the line.
    f.w().views().setCurrentIndex(0);
    f.w().preview();
    QCOMPARE(f.dialogs.errors().size(), 2);
    QCOMPARE(f.w().views().currentWidget(), &code);
    // To look at: VANTREL_REPORT_SHOTS=folder.
    if (const QString shots = qEnvironmentVariable("VANTREL_REPORT_SHOTS"); !shots.isEmpty()) {
        f.w().resize(1100, 700);
        f.w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.w()));
        f.w().grab().save(shots + QStringLiteral("/designer-code.png"));
    }

    // Mended, the error goes.
    type(code, "begin\n  Memo1.Visible := False;\n  Set('x', 1)\nend.");
    QVERIFY(f.w().save());
    QCOMPARE(f.dialogs.errors().size(), 2);
    QVERIFY(code.errorText().isEmpty());
}

QTEST_MAIN(TestDesignerCode)
#include "tst_designercode.moc"
