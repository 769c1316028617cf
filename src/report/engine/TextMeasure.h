#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QString>

#include <memory>

namespace report {

// Measures text in millimetres on a fixed 1200 dpi device, never on the screen, so that a
// memo breaks its lines in the same places in the preview, the PDF and the pictures.
class TextMeasure
{
public:
    TextMeasure();

    double width(const QFont &font, const QString &text);
    double ascent(const QFont &font);
    double descent(const QFont &font);
    double lineHeight(const QFont &font); // ascent + descent + leading

private:
    QFontMetricsF &metrics(const QFont &font);

    QImage m_device;
    QHash<QString, std::shared_ptr<QFontMetricsF>> m_metrics;
};

// Device pixels at the measuring resolution to millimetres.
constexpr double kMeasureDpi = 1200.0;

} // namespace report
