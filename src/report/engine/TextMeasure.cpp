#include "TextMeasure.h"

namespace report {

namespace {
constexpr double kMmPerPixel = 25.4 / kMeasureDpi;
}

TextMeasure::TextMeasure() : m_device(1, 1, QImage::Format_ARGB32)
{
    const int dotsPerMeter = int(kMeasureDpi / 0.0254 + 0.5);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);
}

QFontMetricsF &TextMeasure::metrics(const QFont &font)
{
    const QString key = font.key();
    auto it = m_metrics.find(key);
    if (it == m_metrics.end())
        it = m_metrics.insert(key, std::make_shared<QFontMetricsF>(font, &m_device));
    return *it.value();
}

double TextMeasure::width(const QFont &font, const QString &text)
{
    return metrics(font).horizontalAdvance(text) * kMmPerPixel;
}

double TextMeasure::ascent(const QFont &font)
{
    return metrics(font).ascent() * kMmPerPixel;
}

double TextMeasure::descent(const QFont &font)
{
    return metrics(font).descent() * kMmPerPixel;
}

double TextMeasure::lineHeight(const QFont &font)
{
    const QFontMetricsF &m = metrics(font);
    return (m.ascent() + m.descent() + m.leading()) * kMmPerPixel;
}

} // namespace report
