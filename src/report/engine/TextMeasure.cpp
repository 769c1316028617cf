#include "TextMeasure.h"

namespace report {

namespace {
constexpr double kMmPerPixel = 25.4 / kMeasureDpi;
// Every size is measured at this one and scaled, so widths are proportional to the size
// (a face's small sizes are hinted to whole pixels, which no page resolution should see).
constexpr double kReferencePoints = 100.0;

double scaleOf(const QFont &font)
{
    return font.pointSizeF() / kReferencePoints * kMmPerPixel;
}
}

TextMeasure::TextMeasure() : m_device(1, 1, QImage::Format_ARGB32)
{
    const int dotsPerMeter = int(kMeasureDpi / 0.0254 + 0.5);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);
}

QFontMetricsF &TextMeasure::metrics(const QFont &font)
{
    QFont reference = font;
    reference.setPointSizeF(kReferencePoints);
    const QString key = reference.key();
    auto it = m_metrics.find(key);
    if (it == m_metrics.end())
        it = m_metrics.insert(key, std::make_shared<QFontMetricsF>(reference, &m_device));
    return *it.value();
}

double TextMeasure::width(const QFont &font, const QString &text)
{
    return metrics(font).horizontalAdvance(text) * scaleOf(font);
}

double TextMeasure::ascent(const QFont &font)
{
    return metrics(font).ascent() * scaleOf(font);
}

double TextMeasure::descent(const QFont &font)
{
    return metrics(font).descent() * scaleOf(font);
}

double TextMeasure::lineHeight(const QFont &font)
{
    const QFontMetricsF &m = metrics(font);
    return (m.ascent() + m.descent() + m.leading()) * scaleOf(font);
}

} // namespace report
