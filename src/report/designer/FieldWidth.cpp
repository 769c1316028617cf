#include "FieldWidth.h"

#include "report/expr/ValueText.h"
#include "report/pages/PreparedPages.h"
#include "report/pages/TextMeasure.h"

#include <algorithm>

namespace report {

double fieldWidthUnits(const ReportDataSet &data, const QString &column, const ReportObject &memo,
                       const FormatSettings &settings, double limitUnits)
{
    const int index = data.columnIndex(column);
    if (index < 0 || data.isEmpty())
        return 0;
    TextMeasure measure;
    const FontMeasure &font =
        measure.font(reportFont(memo.font.name, memo.font.pickedPointSize(), memo.font.style));
    const double gapsMm = 2 * unitsToMm(memo.gapX);
    const double limitMm = unitsToMm(limitUnits);
    double widestMm = 0;
    for (qint64 row = 0; row < data.rowCount() && gapsMm + widestMm < limitMm; ++row) {
        const QString text = valueText(data.value(row, index), settings);
        for (const QStringView line : QStringView(text).split(u'\n')) {
            const QStringView shown = line.endsWith(u'\r') ? line.chopped(1) : line;
            widestMm = std::max(widestMm, font.width(shown.toString()));
        }
    }
    return (widestMm + gapsMm) * kUnitsPerMm;
}

} // namespace report
