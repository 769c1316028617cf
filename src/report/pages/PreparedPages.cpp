#include "PreparedPages.h"

#include <algorithm>

namespace report {

qsizetype PreparedPage::byteSize() const
{
    return qsizetype(sizeof(PreparedPage)) + qsizetype(items.capacity() * sizeof(PageItem)) +
           qsizetype(objects.capacity() * sizeof(PageObject)) +
           allText.capacity() * qsizetype(sizeof(QChar)) + 16;
}

quint16 PreparedPage::sideStroke(const PageObject &object, int side) const
{
    const auto first = size_t(std::max(object.firstItem, 0));
    const size_t end = std::min(items.size(), first + size_t(std::max(object.itemCount, 0)));
    for (size_t i = first; i < end; ++i)
        if (items[i].kind == ItemKind::Frame && items[i].flags == (1 << side))
            return items[i].stroke;
    return object.stroke;
}

quint16 PreparedReport::fontIndex(const QFont &font)
{
    // Reports use a handful of fonts: a look along them beats building the font's key.
    if (fonts.size() <= 16) {
        for (size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == font)
                return quint16(i);
    } else {
        const auto it = m_fontKeys.constFind(font.key());
        if (it != m_fontKeys.constEnd())
            return it.value();
    }
    // A report with more distinct fonts than an index holds draws the rest in the last one.
    if (fonts.size() >= 0xfffe)
        return quint16(fonts.size() - 1);
    const auto index = quint16(fonts.size());
    fonts.push_back(font);
    if (fonts.size() == 17)
        for (size_t i = 0; i < fonts.size(); ++i)
            m_fontKeys.insert(fonts[i].key(), quint16(i));
    else if (fonts.size() > 17)
        m_fontKeys.insert(font.key(), index);
    return index;
}

quint16 PreparedReport::strokeIndex(const Stroke &stroke)
{
    for (size_t i = 0; i < strokes.size(); ++i)
        if (strokes[i] == stroke)
            return quint16(i);
    if (strokes.size() >= 0xfffe)
        return quint16(strokes.size() - 1);
    strokes.push_back(stroke);
    return quint16(strokes.size() - 1);
}

qint32 PreparedReport::pictureIndex(const QImage &image, qint64 key)
{
    const auto it = m_pictureKeys.constFind(key);
    if (it != m_pictureKeys.constEnd())
        return it.value();
    const auto index = qint32(pictures.size());
    pictures.push_back(image);
    m_pictureKeys.insert(key, index);
    return index;
}

quint16 PreparedReport::formatIndex(const ReportDisplayFormat &format)
{
    for (size_t i = 0; i < formats.size(); ++i)
        if (formats[i] == format)
            return quint16(i);
    if (formats.size() >= 0xfffe)
        return 0xffff;
    formats.push_back(format);
    return quint16(formats.size() - 1);
}

void PreparedReport::addNote(const QString &note)
{
    if (!notes.contains(note))
        notes.append(note);
}

void PreparedReport::clear()
{
    pages.clear();
    fonts.clear();
    strokes.clear();
    pictures.clear();
    formats.clear();
    notes.clear();
    m_fontKeys.clear();
    m_pictureKeys.clear();
}

QFont reportFont(const QString &windowsFace, double pointSize, int styleBits)
{
    QFont font(windowsFace.isEmpty() ? QStringLiteral("Arial") : windowsFace);
    font.setPointSizeF(pointSize > 0 ? pointSize : 1.0);
    font.setBold(styleBits & 1);
    font.setItalic(styleBits & 2);
    font.setUnderline(styleBits & 4);
    font.setStrikeOut(styleBits & 8);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

} // namespace report
