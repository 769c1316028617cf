#include "TextMeasure.h"

#include "PreparedPages.h"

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
    auto face = m_faces.value(referenceKey);
    if (!face) {
        face = std::make_shared<FaceWidths>(reference, &m_device);
        m_faces.insert(referenceKey, face);
    }
    const QFontMetricsF *m = &face->metrics();
    auto f = std::make_shared<FontMeasure>();
    f->font = font;
    f->face = face;
    f->scale = font.pointSizeF() / kReferencePoints * kMmPerPixel;
    f->ascent = m->ascent() * f->scale;
    f->descent = m->descent() * f->scale;
    f->lineHeight = (m->ascent() + m->descent() + m->leading()) * f->scale;
    m_fonts.insert(key, f);
    return *f;
}

const FontMeasure &TextMeasure::font(const QString &face, double pointSize, int styleBits)
{
    StyleKey key{face, pointSize, styleBits};
    const auto it = m_styles.constFind(key);
    if (it != m_styles.constEnd())
        return *it.value();
    const FontMeasure &f = font(reportFont(face, pointSize, styleBits));
    m_styles.insert(std::move(key), &f);
    return f;
}

} // namespace report
