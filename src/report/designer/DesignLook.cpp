#include "DesignLook.h"

#include "report/engine/LayoutText.h"
#include "report/engine/ObjectPainter.h"
#include "report/expr/ReportContext.h"

namespace report {

DesignLook::DesignLook(const FormatSettings &settings, const QString &folder)
    : m_settings(settings), m_folder(folder)
{
}

PreparedReport DesignLook::object(const ReportObject &source) const
{
    ReportObject o = source;
    // The designer shows what the author wrote: brackets and all.
    o.allowExpressions = false;
    o.highlight.condition.clear();
    o.hideZeros = false;
    o.visible = true;
    if (o.kind == ObjectKind::BarCode || o.kind == ObjectKind::BarCode2D) {
        // A barcode of an expression is drawn with sample digits until it has data.
        if (!o.expression.trimmed().isEmpty() || o.text.contains(u'[') || o.text.isEmpty()) {
            o.expression.clear();
            o.text = QStringLiteral("12345678");
        }
    }
    PreparedReport out;
    const ReportTemplate none;
    ReportContext context(&m_noData, none, m_settings);
    ObjectPainter painter(out, context, QString(), m_folder);
    PreparedPage page;
    const QRectF box(0, 0, unitsToMm(o.width), unitsToMm(o.height));
    painter.paint(page, o, box, std::max(box.bottom(), box.top()) + 1e-3);
    out.pages.push_back(std::move(page));
    return out;
}

PreparedReport DesignLook::band(const ReportBand &band) const
{
    PreparedReport out;
    const ReportTemplate none;
    ReportContext context(&m_noData, none, m_settings);
    ObjectPainter painter(out, context, QString(), m_folder);
    PreparedPage page;
    painter.paintBand(page, band.fill, band.frame,
                      QRectF(0, 0, unitsToMm(band.width), unitsToMm(band.height)));
    out.pages.push_back(std::move(page));
    return out;
}

bool DesignLook::isBlank(const PreparedReport &look)
{
    return look.pages.empty() || look.pages.front().items.empty();
}

} // namespace report
