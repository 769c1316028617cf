#include "DesignLook.h"

#include "report/engine/ObjectPrimitives.h"
#include "report/expr/ReportContext.h"

namespace report {

DesignLook::DesignLook(const FormatSettings &settings, const QString &folder)
    : m_settings(settings), m_folder(folder)
{
}

void DesignLook::setFolder(const QString &folder)
{
    m_folder = folder;
}

PreparedReport DesignLook::object(const ReportObject &source) const
{
    ReportObject o = source;
    // The designer shows what the author wrote: brackets and all.
    o.allowExpressions = false;
    o.highlight.condition.clear();
    o.hideZeros = false;
    o.visible = true;
    // A barcode is drawn as it prints when its value needs no data; one of a field is drawn
    // with sample digits (each kind takes its own length of them).
    QStringList samples{QString()};
    if (o.kind == ObjectKind::BarCode || o.kind == ObjectKind::BarCode2D)
        samples << QStringLiteral("12345678") << QStringLiteral("123456789012")
                << QStringLiteral("1234567") << QStringLiteral("12345678901");
    PreparedReport out;
    for (const QString &sample : samples) {
        if (!sample.isEmpty()) {
            o.expression.clear();
            o.text = sample;
        }
        out = PreparedReport();
        const ReportTemplate none;
        ReportContext context(&m_noData, none, m_settings);
        ObjectPrimitives primitives(out, context, QString(), m_folder, LayoutTexts::english());
        PreparedPage page;
        const QRectF box(0, 0, unitsToMm(o.width), unitsToMm(o.height));
        primitives.addObject(page, o, box, std::max(box.bottom(), box.top()) + 1e-3);
        out.pages.push_back(std::move(page));
        if (!isBlank(out))
            break;
    }
    return out;
}

PreparedReport DesignLook::band(const ReportBand &band) const
{
    PreparedReport out;
    const ReportTemplate none;
    ReportContext context(&m_noData, none, m_settings);
    ObjectPrimitives primitives(out, context, QString(), m_folder, LayoutTexts::english());
    PreparedPage page;
    primitives.addBandBox(page, band.fill, band.frame,
                          QRectF(0, 0, unitsToMm(band.width), unitsToMm(band.height)));
    out.pages.push_back(std::move(page));
    return out;
}

bool DesignLook::isBlank(const PreparedReport &look)
{
    return look.pages.empty() || look.pages.front().items.empty();
}

} // namespace report
