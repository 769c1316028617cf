#pragma once

#include "FaceWidths.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QString>

#include <algorithm>
#include <memory>

namespace report {

// One font's measures in millimetres at its own size.
struct FontMeasure
{
    QFont font;                       // the font itself, as pages name it
    std::shared_ptr<FaceWidths> face; // at the reference size, shared by the face's sizes
    double scale = 0;                 // reference pixels to millimetres at this size
    double ascent = 0, descent = 0, lineHeight = 0;

    // Shaping a text is the dear part of a layout, and a report prints the same words
    // over and over: the widths of those that are shaped are kept (a bounded number).
    double width(const QString &text) const
    {
        double w = 0;
        if (face->sumOfCharacters(text, &w))
            return w * scale;
        const auto it = widths.constFind(text);
        if (it != widths.constEnd())
            return it.value();
        if (widths.size() > 50000)
            widths.clear();
        w = measure(text);
        widths.insert(text, w);
        return w;
    }
    // The width of the first `length` characters (all of them: -1), measured every time.
    // The prefix is measured on its own: Qt reads the whole of a text it is handed, however
    // little of it is measured. And Qt sums widths in 26.6 fixed point, which overflows
    // some hundred thousand characters into a line at the reference size: a longer text is
    // measured in pieces (never between the two halves of a character).
    double measure(const QString &text, qsizetype length = -1) const
    {
        constexpr qsizetype piece = 10000;
        const qsizetype n = length < 0 ? text.size() : std::min(length, text.size());
        if (n <= piece)
            return face->advance(QStringView(text).first(n)) * scale;
        double w = 0;
        for (qsizetype at = 0; at < n;) {
            qsizetype size = std::min(piece, n - at);
            if (at + size < n && text.at(at + size - 1).isHighSurrogate())
                --size;
            w += face->advance(QStringView(text).sliced(at, size));
            at += size;
        }
        return w * scale;
    }

    mutable QHash<QString, double> widths;
};

// Measures text in millimetres on a fixed 1200 dpi device, never on the screen, so that a
// memo breaks its lines in the same places in the preview, the PDF and the pictures.
class TextMeasure
{
public:
    TextMeasure();

    // Kept for the life of the measure: callers may hold on to it.
    const FontMeasure &font(const QFont &font);
    // The report font of a face, a size and style bits (reportFont()), found without
    // building the font: a layout asks for it once for each run of text.
    const FontMeasure &font(const QString &face, double pointSize, int styleBits);

    double width(const QFont &f, const QString &text) { return font(f).width(text); }
    double ascent(const QFont &f) { return font(f).ascent; }
    double descent(const QFont &f) { return font(f).descent; }
    double lineHeight(const QFont &f) { return font(f).lineHeight; } // with leading

private:
    struct StyleKey
    {
        QString face;
        double pointSize;
        int styleBits;
        bool operator==(const StyleKey &o) const
        {
            return pointSize == o.pointSize && styleBits == o.styleBits && face == o.face;
        }
    };
    friend size_t qHash(const StyleKey &k, size_t seed)
    {
        return qHashMulti(seed, k.face, k.pointSize, k.styleBits);
    }

    QImage m_device;
    QHash<QString, std::shared_ptr<FaceWidths>> m_faces;  // by face and style
    QHash<QString, std::shared_ptr<FontMeasure>> m_fonts; // by face, style and size
    QHash<StyleKey, const FontMeasure *> m_styles;
};

// Device pixels at the measuring resolution to millimetres.
constexpr double kMeasureDpi = 1200.0;

} // namespace report
