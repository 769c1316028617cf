// Report scripts: any text is read or refused with a line, and a script that reads runs its
// main block and each event within the step and call bounds, ending or stopping with a
// line, however it loops or recurses.
#include "FuzzInput.h"
#include "report/expr/ReportContext.h"
#include "report/script/ScriptInterpreter.h"
#include "report/script/ScriptObjects.h"
#include "report/script/ScriptParser.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzBytes(data, size));
    std::unique_ptr<report::ScriptProgram> program;
    try {
        program = report::parseScript(text);
    } catch (const report::ScriptError &e) {
        FuzzCheck(e.line >= 1 && e.line <= int(text.count(u'\n') + text.count(u'\r') + 1),
                  "a reading error names a line of the text");
        return 0;
    }
    report::ReportTemplate t;
    t.variables.push_back({QStringLiteral("A"), QStringLiteral("1"), {}});
    report::ReportPage page;
    page.name = QStringLiteral("Page1");
    report::ReportBand band;
    band.name = QStringLiteral("MasterData1");
    report::ReportObject memo;
    memo.kind = report::ObjectKind::Memo;
    memo.name = QStringLiteral("Memo1");
    band.objects.push_back(memo);
    report::ReportObject picture;
    picture.kind = report::ObjectKind::Picture;
    picture.name = QStringLiteral("Picture1");
    band.objects.push_back(picture);
    page.bands.push_back(band);
    t.pages.push_back(page);
    const report::ReportDataSet rows({QStringLiteral("n")},
                                     {{report::ReportValue::fromInteger(3)}});
    report::ReportContext context(&rows, t, report::FormatSettings::english());
    // Pictures only from an empty folder of its own: a script cannot read the machine.
    const QString folder = QDir::temp().filePath(QStringLiteral("vantrel-fuzz-script"));
    QDir().mkpath(folder);
    report::ScriptObjects objects(t, folder, report::FormatSettings::english());
    report::ScriptInterpreter interpreter(*program, objects, context);
    report::ScriptLimits limits;
    limits.stepsPerEvent = 20000;
    limits.stepsPerReport = 100000;
    interpreter.setLimits(limits);
    try {
        interpreter.start();
        for (const auto &routine : program->routines)
            interpreter.runEvent(routine->name, QStringLiteral("Memo1"));
    } catch (const report::ScriptError &) {
    }
    return 0;
}
