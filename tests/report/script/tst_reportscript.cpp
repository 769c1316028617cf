#include "../expr/ReportValues.h"
#include "report/data/ReportDataSet.h"
#include "report/expr/ReportContext.h"
#include "report/expr/ValueText.h"
#include "report/script/ScriptInterpreter.h"
#include "report/script/ScriptObjects.h"
#include "report/script/ScriptParser.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace report;
using namespace reporttest;

namespace {

// A host that knows no objects: the statements alone.
struct NoObjects : ScriptHost
{
    std::optional<ReportValue> value(const QStringList &, const std::vector<ReportValue> &) override
    {
        return std::nullopt;
    }
    bool setValue(const QStringList &, const std::vector<ReportValue> &,
                  const ReportValue &) override
    {
        return false;
    }
};

ReportDataSet twoRows()
{
    return ReportDataSet(
        {QStringLiteral("name"), QStringLiteral("weight")},
        {{text(QStringLiteral("Ann")), integer(82)}, {text(QStringLiteral("Bob")), integer(64)}});
}

ReportTemplate memoTemplate()
{
    ReportTemplate t;
    t.fileName = QStringLiteral("list.fr3");
    t.dataSets.push_back({QStringLiteral("frxDBDataset"), QStringLiteral("Report")});
    t.variables.push_back({QStringLiteral("Title"), QStringLiteral("'Weights'"), {}});
    ReportPage page;
    page.name = QStringLiteral("Page1");
    ReportBand band;
    band.kind = BandKind::MasterData;
    band.name = QStringLiteral("MasterData1");
    band.height = 20;
    ReportObject memo;
    memo.kind = ObjectKind::Memo;
    memo.name = QStringLiteral("Memo1");
    memo.width = 100;
    memo.height = 18;
    memo.text = QStringLiteral("[Report.\"name\"]");
    band.objects.push_back(memo);
    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.name = QStringLiteral("Picture1");
    band.objects.push_back(picture);
    page.bands.push_back(band);
    t.pages.push_back(page);
    return t;
}

// Runs the script's main block and answers its global `r` (or the error).
QString runMain(const QString &script, qint64 steps = 100000)
{
    const ReportDataSet data = twoRows();
    const ReportTemplate t = memoTemplate();
    ReportContext context(&data, t, FormatSettings::english());
    NoObjects host;
    try {
        const std::unique_ptr<ScriptProgram> program = parseScript(script);
        ScriptInterpreter interpreter(*program, host, context);
        ScriptLimits limits;
        limits.stepsPerEvent = steps;
        interpreter.setLimits(limits);
        interpreter.start();
        const std::optional<ReportValue> r = interpreter.global(QStringLiteral("r"));
        return r ? valueText(*r, FormatSettings::english()) : QStringLiteral("(no r)");
    } catch (const ScriptError &e) {
        return QStringLiteral("error ") + e.text();
    }
}

QString fontAndBox(const ReportObject &o)
{
    return QStringLiteral(
               "visible=%1 text=%2 font=%3/%4/%5/%6 fill=%7 frame=%8/%9 box=%10,%11,%12,%13")
        .arg(o.visible)
        .arg(o.text, o.font.name)
        .arg(o.font.height)
        .arg(o.font.style)
        .arg(o.font.color)
        .arg(o.fill.backColor)
        .arg(o.frame.typ)
        .arg(o.frame.color)
        .arg(o.left)
        .arg(o.top)
        .arg(o.width)
        .arg(o.height);
}

} // namespace

class TestReportScript : public QObject
{
    Q_OBJECT

private slots:
    void statements_data();
    void statements();
    void errorsTellTheirLine_data();
    void errorsTellTheirLine();
    void objectProperties_data();
    void objectProperties();
    void eventsGetTheirSenderAndVariablesReachTheReport();
    void picturesLoadOnlyFromInsideTheProject();
};

void TestReportScript::statements_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("r");
    // Each main block leaves its answer in the global r.
    QTest::newRow("assignment and precedence")
        << "var r: Integer;\nbegin r := 2 + 3 * 4 - 10 div 3 end."
        << "11";
    QTest::newRow("types start empty")
        << "var r: String; i: Integer;\nbegin r := r + IntToStr(i) end."
        << "0";
    QTest::newRow("starting value and constant")
        << "const N = 5;\nvar r: Integer = 2;\nbegin r := r * N end."
        << "10";
    QTest::newRow("if else chain")
        << "var r: String; x: Integer;\nbegin x := 7;\n if x > 10 then r := 'big' else if x > 5 "
           "then r := 'mid' else r := 'small'\nend."
        << "mid";
    QTest::newRow("case with ranges, lists and else")
        << "var r: String; i: Integer;\nbegin\n for i := 1 to 6 do\n  case i of\n   1: r := r + "
           "'a';\n   2..3: r := r + 'b';\n   4, 5: begin r := r + 'c' end\n  else r := r + 'z'\n  "
           "end\nend."
        << "abbccz";
    QTest::newRow("for downto")
        << "var r: String; i: Integer;\nbegin for i := 3 downto 1 do r := r "
           "+ IntToStr(i) end."
        << "321";
    QTest::newRow("for with no rounds") << "var r, i: Integer;\nbegin r := 9; for i := 2 to 1 do r "
                                           ":= 0 end."
                                        << "9";
    QTest::newRow("while with break and continue")
        << "var r, i: Integer;\nbegin i := 0;\n while True do begin\n  i := i + 1;\n  if i mod 2 = "
           "0 "
           "then continue;\n  if i > 7 then break;\n  r := r + i\n end\nend."
        << "16";
    QTest::newRow("repeat until") << "var r: Integer;\nbegin repeat r := r + 3 until r >= 10 end."
                                  << "12";
    QTest::newRow("function with Result, its own name and exit")
        << "var r: Integer;\nfunction Twice(a: Integer): Integer;\nbegin Result := a * 2; if a > 0 "
           "then exit; Twice := -1 end;\nbegin r := Twice(4) + Twice(0) end."
        << "7";
    QTest::newRow("recursion")
        << "var r: Integer;\nfunction F(n: Integer): Integer;\nbegin if n <= "
           "1 then Result := 1 else Result := n * F(n - 1) end;\nbegin r := "
           "F(10) end."
        << "3628800";
    QTest::newRow("procedure with locals, called without brackets")
        << "var r: Integer;\nprocedure Add;\nvar k: Integer;\nbegin k := 5; r := r + k end;\nbegin "
           "Add; Add() end."
        << "10";
    QTest::newRow("inc and dec") << "var r: Integer;\nbegin Inc(r); Inc(r, 10); Dec(r, 3) end."
                                 << "8";
    QTest::newRow("names are case-blind")
        << "VAR R: integer;\nPROCEDURE p; BEGIN r := R + 1 END;\nBegin P; p End."
        << "2";
    QTest::newRow("texts of quoted pieces and character codes")
        << "var r: String;\nbegin r := 'it''s'#32'ok' end."
        << "it's ok";
    QTest::newRow("comments of every kind")
        << "var r: Integer; // a total\n{ a block\n comment }\nbegin (* old *) r := 1 { one } end."
        << "1";
    QTest::newRow("the expression functions")
        << "var r: String;\nbegin r := Copy(UpperCase('abc'), "
           "2, 5) + FormatFloat('0.00', 2.5) + IIF(1 > 2, "
           "'y', 'n') end."
        << "BC2.50n";
    QTest::newRow("a field in angle brackets") << "var r: String;\nbegin r := <Report.\"name\"> + "
                                                  "IntToStr(<Report.\"weight\"> + 1) end."
                                               << "Ann83";
    QTest::newRow("a field with quotes, without brackets")
        << "var r: Integer;\nbegin r := Report.\"weight\" end."
        << "82";
    QTest::newRow("a template variable") << "var r: String;\nbegin r := Title end."
                                         << "Weights";
    QTest::newRow("sets and in")
        << "var r: String; s: Integer;\nbegin s := [fsBold, fsUnderline];\n "
           "if fsBold in s then r := 'b';\n if not (fsItalic in s) then r "
           ":= r + 'i';\n if 3 in [1, 3] then r := r + '3' end."
        << "bi3";
    QTest::newRow("colour constants") << "var r: Integer;\nbegin r := clRed + clBlue end."
                                      << "16711935";
    QTest::newRow("Set, Get and Report.Variables")
        << "var r: String;\nbegin Set('A', 1); Report.Variables['B'] := '''x'''; r := "
           "IntToStr(Get('a') + 1) + Get('B') + Report.Variables['A'] end."
        << "2x1";
    QTest::newRow("Get of a template variable") << "var r: String;\nbegin r := Get('title') end."
                                                << "Weights";
    QTest::newRow("ShowMessage does nothing") << "var r: Integer;\nbegin ShowMessage('hi'); r := 1 "
                                                 "end."
                                              << "1";
    QTest::newRow("empty statements") << "var r: Integer;\nbegin ;; r := 1;; end."
                                      << "1";
    QTest::newRow("declarations alone") << "var r: Integer = 4;"
                                        << "4";
}

void TestReportScript::statements()
{
    QFETCH(QString, script);
    QFETCH(QString, r);
    QCOMPARE(runMain(script), r);
}

void TestReportScript::errorsTellTheirLine_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("error");
    // Reading
    QTest::newRow("then missing") << "var r: Integer;\nbegin\n if r > 1 r := 2\nend."
                                  << "error line 3: \"then\" expected, not \"r\"";
    QTest::newRow("semicolon missing") << "var r: Integer;\nbegin\n r := 1\n r := 2\nend."
                                       << "error line 4: \";\" expected, not \"r\"";
    QTest::newRow("unterminated text") << "var r: String;\nbegin\n r := 'abc\nend."
                                       << "error line 3: unterminated text";
    QTest::newRow("end missing") << "begin\n if 1 = 1 then begin\nend."
                                 << "error line 3: \"end\" expected, not \".\"";
    QTest::newRow("a value as a statement") << "begin\n 1 + 2\nend."
                                            << "error line 2: a statement is expected, not a value";
    QTest::newRow("text after the end") << "begin\nend.\nx"
                                        << "error line 3: \"x\" after the end "
                                           "of the script";
    QTest::newRow("with is not supported") << "begin\n with Memo1 do Visible := False\nend."
                                           << "error line 2: \"with\" is not supported";
    QTest::newRow("try is not supported") << "begin\n try\n except end\nend."
                                          << "error line 2: \"try\" is not supported";
    QTest::newRow("var parameters are not supported")
        << "procedure P(var a: Integer);\nbegin end;\nbegin end."
        << "error line 1: a \"var\" parameter is not supported";
    QTest::newRow("arrays are not supported")
        << "var\n a: array[0..2] of Integer;\nbegin end."
        << "error line 2: the type \"array\" is not supported";
    QTest::newRow("a reserved word as a value") << "var r: Integer;\nbegin\n r := end\nend."
                                                << "error line 3: unexpected \"end\"";
    QTest::newRow("a routine twice")
        << "procedure P; begin end;\nprocedure p; begin end;\nbegin end."
        << "error line 2: p is declared twice";
    // Running
    QTest::newRow("division by zero") << "var r: Integer;\nbegin\n r := 1;\n r := r div 0\nend."
                                      << "error line 4: division by zero";
    QTest::newRow("unknown variable") << "begin\n\n x := 1\nend."
                                      << "error line 3: unknown variable x";
    QTest::newRow("unknown function") << "var r: Integer;\nbegin\n r := Nothing(1)\nend."
                                      << "error line 3: unknown function Nothing";
    QTest::newRow("a constant is not assigned") << "const N = 1;\nbegin\n N := 2\nend."
                                                << "error line 3: N is a constant";
    QTest::newRow("unknown object") << "begin\n Memo9.Visible := False\nend."
                                    << "error line 2: unknown property Memo9.Visible";
    QTest::newRow("a routine given too many values")
        << "procedure P(a: Integer); begin end;\nbegin\n P(1, 2)\nend."
        << "error line 3: P takes 1 values, not 2";
    QTest::newRow("a loop without end")
        << "var r: Integer;\nbegin\n while True do\n  r := r + 1\nend."
        << "error line 4: the script stopped after 1,000 steps";
    QTest::newRow("a repeat without end") << "begin\n repeat\n until False\nend."
                                          << "error line 2: the script stopped after 1,000 steps";
    QTest::newRow("recursion without end")
        << "procedure P;\nbegin\n P\nend;\nbegin\n P\nend."
        << "error line 3: routines call each other more than 64 deep";
}

void TestReportScript::errorsTellTheirLine()
{
    QFETCH(QString, script);
    QFETCH(QString, error);
    QCOMPARE(runMain(script, 1000), error);
}

void TestReportScript::objectProperties_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("memo");
    const QString before = fontAndBox(memoTemplate().pages[0].bands[0].objects[0]);
    QTest::newRow("nothing") << "" << before;
    QTest::newRow("Visible") << "Memo1.Visible := False"
                             << QString(before).replace("visible=1", "visible=0");
    QTest::newRow("Text") << "memo1.TEXT := 'Total: [x]'"
                          << QString(before).replace("text=[Report.\"name\"]", "text=Total: [x]");
    QTest::newRow("Memo.Text") << "Memo1.Memo.Text := 'a'"
                               << QString(before).replace("text=[Report.\"name\"]", "text=a");
    QTest::newRow("Font.Size in points")
        << "Memo1.Font.Size := 12" << QString(before).replace("/-13/", "/-16/");
    QTest::newRow("Font.Style as a set") << "Memo1.Font.Style := [fsBold, fsItalic]"
                                         << QString(before).replace("/-13/0/", "/-13/3/");
    QTest::newRow("Font.Color and Name")
        << "Memo1.Font.Color := clRed; Memo1.Font.Name := 'Courier "
           "New'"
        << QString(before)
               .replace("font=Arial", "font=Courier New")
               .replace("/0/0 fill", "/0/255 fill");
    QTest::newRow("Color") << "Memo1.Color := clYellow"
                           << QString(before).replace("fill=536870911", "fill=65535");
    QTest::newRow("Fill.BackColor") << "Memo1.Fill.BackColor := $00FF00"
                                    << QString(before).replace("fill=536870911", "fill=65280");
    QTest::newRow("Frame.Typ and Color")
        << "Memo1.Frame.Typ := 15; Memo1.Frame.Color := clBlue"
        << QString(before).replace("frame=0/0", "frame=15/16711680");
    QTest::newRow("the box") << "Memo1.Left := 10; Memo1.Top := 2; Memo1.Width := Memo1.Width / 2; "
                                "Memo1.Height := 0"
                             << QString(before).replace("box=0,0,100,18", "box=10,2,50,0");
    QTest::newRow("read back") << "if Memo1.Visible and (Memo1.Font.Size = 10) then Memo1.Text := "
                                  "Memo1.Font.Name"
                               << QString(before).replace("text=[Report.\"name\"]", "text=Arial");
    QTest::newRow("through Sender")
        << "Sender.Visible := False" << QString(before).replace("visible=1", "visible=0");
}

void TestReportScript::objectProperties()
{
    QFETCH(QString, statement);
    QFETCH(QString, memo);
    const ReportDataSet data = twoRows();
    ReportTemplate t = memoTemplate();
    ReportContext context(&data, t, FormatSettings::english());
    ScriptObjects objects(t, QDir::tempPath(), FormatSettings::english());
    const std::unique_ptr<ScriptProgram> program = parseScript(
        QStringLiteral("procedure Memo1OnBeforePrint(Sender: TfrxComponent);\nbegin %1 end;\nbegin "
                       "end.")
            .arg(statement));
    ScriptInterpreter interpreter(*program, objects, context);
    interpreter.start();
    interpreter.runEvent(QStringLiteral("memo1onbeforeprint"), QStringLiteral("Memo1"));
    QCOMPARE(fontAndBox(t.pages[0].bands[0].objects[0]), memo);
}

void TestReportScript::eventsGetTheirSenderAndVariablesReachTheReport()
{
    const ReportDataSet data = twoRows();
    ReportTemplate t = memoTemplate();
    ReportContext context(&data, t, FormatSettings::english());
    ScriptObjects objects(t, QDir::tempPath(), FormatSettings::english());
    const std::unique_ptr<ScriptProgram> program =
        parseScript(QStringLiteral("var Total: Integer; Names: String;\n"
                                   "procedure Row(Sender: TfrxComponent);\n"
                                   "begin\n Total := Total + <Report.\"weight\">;\n"
                                   " Names := Names + Sender.Name + ' ';\n"
                                   " Set('Total', Total);\n"
                                   " MasterData1.Visible := <Report.\"weight\"> > 70\nend;\n"
                                   "begin Total := 0 end."));
    ScriptInterpreter interpreter(*program, objects, context);
    context.setScriptVariables(&interpreter.reportVariables());
    interpreter.start();
    for (qint64 row = 0; row < data.rowCount(); ++row) {
        const_cast<ReportDataSet &>(data).setRecNo(row);
        interpreter.runEvent(QStringLiteral("Row"), QStringLiteral("Memo1"));
        QCOMPARE(t.pages[0].bands[0].visible, row == 0);
    }
    QCOMPARE(interpreter.global(QStringLiteral("names"))->text(), QStringLiteral("Memo1 Memo1 "));
    // The report's own expressions read what the script set.
    QCOMPARE(Expression::parse(QStringLiteral("Total + 1")).evaluate(context).value, integer(147));
}

void TestReportScript::picturesLoadOnlyFromInsideTheProject()
{
    QTemporaryDir root;
    const QString project = root.filePath(QStringLiteral("shop"));
    QVERIFY(QDir().mkpath(project + QStringLiteral("/Photos")));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(project + QStringLiteral("/Photos/ann.png")));
    QVERIFY(image.save(root.filePath(QStringLiteral("outside.png"))));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("outside.png")),
                        project + QStringLiteral("/Photos/link.png")));
    QVERIFY(mkfifo(QFile::encodeName(project + QStringLiteral("/Photos/fifo.png")).constData(),
                   0600) == 0);

    struct Case
    {
        const char *path;
        const char *error; // empty: loaded
    } cases[] = {
        {"Photos/ann.png", ""},
        {"photos\\ANN.PNG", ""}, // as written on Windows
        {"../outside.png", "the picture ../outside.png is outside the project folder"},
        {"Photos/link.png", "the picture Photos/link.png is outside the project folder"},
        {"/etc/hostname", "the picture /etc/hostname is outside the project folder"},
        {"Photos/none.png", "the picture Photos/none.png is not there"},
        {"Photos/fifo.png", "the picture Photos/fifo.png cannot be read: it is not a regular file"},
    };
    for (const Case &c : cases) {
        const ReportDataSet data = twoRows();
        ReportTemplate t = memoTemplate();
        ReportContext context(&data, t, FormatSettings::english());
        ScriptObjects objects(t, project, FormatSettings::english());
        const std::unique_ptr<ScriptProgram> program =
            parseScript(QStringLiteral("begin\n Picture1.LoadFromFile('%1')\nend.").arg(c.path));
        ScriptInterpreter interpreter(*program, objects, context);
        QString error;
        try {
            interpreter.start();
        } catch (const ScriptError &e) {
            error = e.text();
        }
        const QByteArray loaded = t.pages[0].bands[0].objects[1].pictureData;
        if (!*c.error) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY2(!QImage::fromData(loaded).isNull(), c.path);
        } else {
            QCOMPARE(error, QStringLiteral("line 2: ") + QLatin1String(c.error));
            QVERIFY(loaded.isEmpty());
        }
    }
}

QTEST_GUILESS_MAIN(TestReportScript)
#include "tst_reportscript.moc"
