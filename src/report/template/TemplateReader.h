#pragma once

#include "report/template/ReportModel.h"

#include <QByteArray>
#include <QString>

namespace report {

// Limits the reader holds values to. A template may say anything; the model never offers
// a value outside these, so a layout always makes progress. Every replaced value is listed
// in ReportTemplate::warnings (nothing is thrown for them).
struct TemplateLimits
{
    static constexpr double maxUnits = 100000;  // |Left|, |Top|, Width, Height (~26 m)
    static constexpr double maxPaperMm = 10000; // a page side; <= 0 gives the A4 side
    static constexpr int maxColumns = 100;      // page and band columns
    static constexpr int maxRowCount = 100000;  // RowCount of a data band
    static constexpr int maxFontHeight = 1000;  // |Font.Height|; 0 gives -13 (10 pt)
    static constexpr double maxGap = 1000;      // GapX, GapY, LineSpacing, Frame.Width ...
    static constexpr double minZoom = 0.01, maxZoom = 100;
    // A template file and each of its parents (embedded pictures, written as hexadecimal
    // text, make the largest real ones a few megabytes).
    static constexpr qint64 maxFileBytes = qint64(16) << 20;
};

// Reads a .fr3 template. Throws EngineError naming the file when it is not a regular file
// of at most maxFileBytes, not XML, not a report, or (for an inherited template) its parent
// is missing, unreadable in the same way, names itself or a ring of parents. The parent of an
// inherited template is looked for in the folder of `path`.
ReportTemplate readTemplateFile(const QString &path);

// The same for bytes already read. `fileName` names the template in messages; `folder`
// is where parents are looked for (empty: no parent can be found).
ReportTemplate readTemplateData(const QByteArray &data, const QString &fileName,
                                const QString &folder = {});

} // namespace report
