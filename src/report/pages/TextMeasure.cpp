#include "TextMeasure.h"

namespace report {

namespace {
constexpr double kMmPerPixel = 25.4 / kMeasureDpi;
// Every size is measured at this one and scaled, so widths are proportional to the size
// (a face's small sizes are hinted to whole pixels, which no page resolution should see).
constexpr double kReferencePoints = 100.0;
} // namespace

TextMeasure::TextMeasure() : m_device(1, 1, QImage::Format_ARGB32)
{
    const int dotsPerMeter = int(kMeasureDpi / 0.0254 + 0.5);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);
}

const FontMeasure &TextMeasure::font(const QFont &font)
{
    const QString key = font.key();
    auto it = m_fonts.constFind(key);
    if (it != m_fonts.constEnd())
        return *it.value();
    QFont reference = font;
    reference.setPointSizeF(kReferencePoints);
    const QString referenceKey = reference.key();
    auto m = m_metrics.value(referenceKey);
    if (!m) {
        m = std::make_shared<QFontMetricsF>(reference, &m_device);
        m_metrics.insert(referenceKey, m);
    }
    auto f = std::make_shared<FontMeasure>();
    f->metrics = m;
    f->scale = font.pointSizeF() / kReferencePoints * kMmPerPixel;
    f->ascent = m->ascent() * f->scale;
    f->descent = m->descent() * f->scale;
    f->lineHeight = (m->ascent() + m->descent() + m->leading()) * f->scale;
    m_fonts.insert(key, f);
    return *f;
}

} // namespace report
