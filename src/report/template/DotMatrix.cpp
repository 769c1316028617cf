#include "DotMatrix.h"

#include "report/template/ReportModel.h"

namespace report {

namespace {

// `FontStyle` of a dot-matrix memo: the printer's styles as a set ("fsxBold,fsxItalic").
// Pitch changes (condensed, wide, 12 cpi) have no cell grid of their own here: the cells
// stay ten an inch.
int fontStyleOf(const QString &styles)
{
    int style = 0;
    if (styles.contains(QLatin1String("Bold"), Qt::CaseInsensitive))
        style |= 1;
    if (styles.contains(QLatin1String("Italic"), Qt::CaseInsensitive))
        style |= 2;
    if (styles.contains(QLatin1String("Underline"), Qt::CaseInsensitive))
        style |= 4;
    return style;
}

void toGrid(ReportObject &o)
{
    if (o.kind != ObjectKind::Memo && o.kind != ObjectKind::SysMemo)
        return;
    o.font.name = QStringLiteral("Courier New");
    o.font.height = -16; // 12 pt: a Courier New character is 0.6 of it, a tenth of an inch
    o.font.style = fontStyleOf(o.attributes.value(QStringLiteral("FontStyle")));
    o.font.color = kColorBlack;
    o.parentFont = false;
    // A hair under no gap: the font's character is 9.6015 units, so a line as long as its
    // box is wide would otherwise wrap its last character.
    o.gapX = -0.2;
    o.gapY = 0;
    o.lineSpacing = 0;
    o.charSpacing = 0;
}

} // namespace

bool isDotMatrixPage(const ReportPage &page)
{
    return page.className == u"TfrxDMPPage";
}

void applyCharacterGrid(ReportPage &page)
{
    for (ReportBand &b : page.bands)
        for (ReportObject &o : b.objects)
            toGrid(o);
    for (ReportObject &o : page.objects)
        toGrid(o);
}

} // namespace report
