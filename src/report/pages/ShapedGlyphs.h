#pragma once

#include <QRawFont>

#include <vector>

namespace report {

// The glyphs of a font that its shaping rules may change: substitute, join into ligatures,
// decompose, or move by anything but kerning (which report fonts turn off). Mark
// attachment is left out, as it moves the marks and never the letters they sit on. Read
// from the font's own GSUB, GPOS and GDEF tables; the features a text must ask for
// (small capitals, old-style figures, fractions ...) are left out as well.
//
// A glyph outside the set prints with its own advance whatever stands next to it, so a
// word of such glyphs is exactly as wide as its characters one by one.
class ShapedGlyphs
{
public:
    explicit ShapedGlyphs(const QRawFont &font);

    // True when the font's rules are of a kind read here. Fonts shaped by other rules
    // (Apple's morx, Graphite, variable fonts) have every glyph counted as shaped.
    bool isKnown() const { return m_known; }
    bool contains(quint32 glyph) const
    {
        return !m_known || (glyph < m_shaped.size() && m_shaped[glyph]);
    }

private:
    bool m_known = false;
    std::vector<bool> m_shaped; // by glyph index
};

} // namespace report
