#include "FaceWidths.h"

#include <cmath>

namespace report {

namespace {

// Characters that may stand alone: letters, digits, punctuation and symbols of the
// left-to-right alphabets the reports are written in. Marks, spaces, controls, format
// characters, surrogates and the fraction slash (around which the shaper makes
// fractions) are always shaped.
bool mayStandAlone(char16_t c)
{
    const QChar ch(c);
    if (ch.isSurrogate() || c == 0x2044)
        return false;
    switch (ch.category()) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        break;
    default:
        return false;
    }
    switch (ch.script()) {
    case QChar::Script_Latin:
    case QChar::Script_Cyrillic:
    case QChar::Script_Greek:
    case QChar::Script_Common:
        return true;
    default:
        return false;
    }
}

} // namespace

FaceWidths::FaceWidths(const QFont &font, const QPaintDevice *device)
    : m_font(font), m_metrics(font, device)
{
}

double FaceWidths::advance(QStringView text)
{
    double w = 0;
    if (sumOfCharacters(text, &w))
        return w;
    ++m_shapedTexts;
    return m_metrics.horizontalAdvance(text.toString());
}

bool FaceWidths::sumOfCharacters(QStringView text, double *advance)
{
    qint64 units = 0;
    if (!m_sums || (!m_shaped && m_shapedTexts < kShapedBeforeReading) || !sumUnits(text, &units))
        return false;
    const double sum = double(units) / 64.0;
    if (m_sumsToCheck > 0) {
        --m_sumsToCheck;
        const double shaped = m_metrics.horizontalAdvance(text.toString());
        if (shaped != sum) {
            m_sums = false;
            *advance = shaped;
            return true;
        }
    }
    *advance = sum;
    return true;
}

bool FaceWidths::sumUnits(QStringView text, qint64 *units)
{
    qint64 sum = 0;
    for (const QChar c : text) {
        const qint32 u = characterUnits(c.unicode());
        if (u < 0)
            return false;
        sum += u;
    }
    *units = sum;
    return true;
}

qint32 FaceWidths::characterUnits(char16_t c)
{
    auto &block = m_units[c >> 8];
    if (block && (*block)[c & 0xff] != kUnknown)
        return (*block)[c & 0xff];
    if (!block) {
        block = std::make_unique<std::array<qint32, 256>>();
        block->fill(kUnknown);
    }
    qint32 &u = (*block)[c & 0xff];
    u = kShaped;
    if (!mayStandAlone(c))
        return u;
    if (!m_shaped) {
        m_raw = QRawFont::fromFont(m_font);
        m_shaped = std::make_unique<ShapedGlyphs>(m_raw);
    }
    if (!m_shaped->isKnown())
        return u;
    // A character the face lacks comes from another face: it is shaped.
    const QList<quint32> glyphs = m_raw.glyphIndexesForString(QString(QChar(c)));
    if (glyphs.size() != 1 || glyphs.front() == 0 || m_shaped->contains(glyphs.front()))
        return u;
    const double alone = m_metrics.horizontalAdvance(QString(QChar(c)));
    const double units = alone * 64.0;
    if (alone >= 0 && units == std::round(units) && units < 1e9)
        u = qint32(units);
    return u;
}

} // namespace report
