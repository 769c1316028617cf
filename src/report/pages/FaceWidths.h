#pragma once

#include "ShapedGlyphs.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QString>

#include <array>
#include <memory>

class QPaintDevice;

namespace report {

// Widths of texts in one face and style at one size, in pixels of the measuring device.
// Every width is the one Qt gives the text shaped. Shaping is what costs, and most words of
// a report (names, numbers, amounts) are made of characters the face never shapes: their
// width is the sum of theirs, the same number to the last 1/64 of a pixel, found without
// shaping. The face's rules are read when a text first asks (ShapedGlyphs).
class FaceWidths
{
public:
    FaceWidths(const QFont &font, const QPaintDevice *device);

    const QFont &font() const { return m_font; } // at the measuring size
    const QFontMetricsF &metrics() const { return m_metrics; }
    // The text's width (up to its first line break, as Qt measures).
    double advance(QStringView text);
    // The width when every character of the text stands alone, without shaping; false
    // (and `advance` untouched) when some character does not.
    bool sumOfCharacters(QStringView text, double *advance);

private:
    static constexpr qint32 kUnknown = -1, kShaped = -2;
    static constexpr int kShapedBeforeReading = 64;
    qint32 characterUnits(char16_t c);
    bool sumUnits(QStringView text, qint64 *units);

    QFont m_font;
    QFontMetricsF m_metrics;
    std::unique_ptr<ShapedGlyphs> m_shaped; // read when first needed
    QRawFont m_raw;
    // 1/64 pixel units of each character (kShaped: shaped, or not the face's own), in
    // blocks of 256 characters made when one of them is first met.
    std::array<std::unique_ptr<std::array<qint32, 256>>, 256> m_units;
    // Texts shaped before the face's rules are read: a report of a few words never reads
    // them.
    int m_shapedTexts = 0;
    // The first sums are checked against Qt's shaping: a face whose sums differ (a font
    // the tables misled) is shaped from then on.
    int m_sumsToCheck = 8;
    bool m_sums = true;
};

} // namespace report
