// .fr3 templates: any file (nested thousands of levels deep, a FIFO, a device, or one whose
// parent is one of those) is either refused with an error naming it, or read into a model
// whose values stay inside the reader's limits; writing that model and reading it again
// gives the same file, so a designer saving through the model loses nothing.
#include "FuzzInput.h"
#include "platform/EngineError.h"
#include "report/template/TemplateReader.h"
#include "report/template/TemplateWriter.h"

#include <cmath>

namespace {

using L = report::TemplateLimits;

bool withinLimits(const report::ReportObject &o)
{
    return std::abs(o.left) <= L::maxUnits && std::abs(o.top) <= L::maxUnits &&
           std::abs(o.width) <= L::maxUnits && std::abs(o.height) <= L::maxUnits &&
           o.font.height != 0 && std::abs(o.font.height) <= L::maxFontHeight &&
           o.zoom >= L::minZoom && o.zoom <= L::maxZoom;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = WriteFuzzFile(QStringLiteral("fuzz.fr3"), FuzzDocument(data, size));
    report::ReportTemplate t;
    try {
        t = report::readTemplateFile(path);
    } catch (const EngineError &e) {
        FuzzCheck(e.message().contains(QStringLiteral("fuzz.fr3")), "errors name the file");
        return 0;
    }
    for (const report::ReportPage &p : t.pages) {
        FuzzCheck(p.paperWidth > 0 && p.paperWidth <= L::maxPaperMm, "paper width held");
        FuzzCheck(p.paperHeight > 0 && p.paperHeight <= L::maxPaperMm, "paper height held");
        FuzzCheck(p.columns >= 1 && p.columns <= L::maxColumns, "page columns held");
        for (const report::ReportObject &o : p.objects)
            FuzzCheck(withinLimits(o), "page objects held");
        for (const report::ReportBand &b : p.bands) {
            FuzzCheck(b.height >= 0 && b.height <= L::maxUnits, "band height held");
            FuzzCheck(b.columns >= 0 && b.columns <= L::maxColumns, "band columns held");
            FuzzCheck(b.rowCount >= 0 && b.rowCount <= L::maxRowCount, "row count held");
            for (const report::ReportObject &o : b.objects)
                FuzzCheck(withinLimits(o), "band objects held");
        }
    }
    const QByteArray written = report::writeTemplateData(t);
    report::ReportTemplate again;
    try {
        again = report::readTemplateData(written, QStringLiteral("written.fr3"));
    } catch (const EngineError &) {
        FuzzCheck(false, "what the writer writes reads again");
    }
    FuzzCheck(report::writeTemplateData(again) == written, "writing is stable");
    return 0;
}
