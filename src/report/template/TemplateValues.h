#pragma once

#include "report/template/ReportModel.h"

#include <QString>

#include <cstddef>
#include <span>

// The template's enumerations, sets and colours as the files write them. An unknown name
// gives the property's default.
namespace report {

template <typename E> struct EnumName
{
    const char16_t *name;
    E value;
};

// The names of one enumeration's values: what the reader takes (ignoring case and the
// blanks around it; any other text gives the property's default) and what the designer
// writes (the first name listed for a value; a later one is an older spelling, read too).
template <typename E> class EnumNames
{
public:
    template <std::size_t N>
    constexpr EnumNames(const EnumName<E> (&names)[N], E fallback)
        : m_names(names), m_fallback(fallback)
    {
    }

    E value(const QString &text) const
    {
        const QString t = text.trimmed();
        for (const EnumName<E> &n : m_names)
            if (t.compare(QStringView(n.name), Qt::CaseInsensitive) == 0)
                return n.value;
        return m_fallback;
    }
    // Empty for a value the files have no name for.
    QString name(E value) const
    {
        for (const EnumName<E> &n : m_names)
            if (n.value == value)
                return QString::fromUtf16(n.name);
        return QString();
    }

private:
    std::span<const EnumName<E>> m_names;
    E m_fallback;
};

// Objects and bands by their element's tag ("TfrxMemoView", "TfrxMasterData").
const EnumNames<ObjectKind> &objectClassNames();
const EnumNames<BandKind> &bandClassNames();
// The values of the properties of those names.
const EnumNames<FrameStyle> &frameStyleNames();
const EnumNames<GradientStyle> &gradientStyleNames();
const EnumNames<FormatKind> &formatKindNames(); // DisplayFormat.Kind
const EnumNames<BandAlign> &bandAlignNames();   // an object's Align
const EnumNames<HAlign> &hAlignNames();
const EnumNames<VAlign> &vAlignNames();
const EnumNames<StretchMode> &stretchModeNames();
const EnumNames<ShapeKind> &shapeKindNames(); // a shape's Shape
const EnumNames<Orientation> &orientationNames();

ObjectKind objectKindOf(const QString &className);
BandKind bandKindOf(const QString &className);
bool isBandTag(const QString &className); // also bands of later versions the model lists as Other

// A TColor: decimal ("255", "-16777201"), hexadecimal ("$0000FF") or a VCL name ("clRed").
qint32 parseVclColor(const QString &text, qint32 fallback);
int parseFontStyle(const QString &text, int fallback); // "3" or "[fsBold,fsItalic]"
int parseFrameTyp(const QString &text);                // "15" or "[ftLeft,ftTop]"
FrameStyle parseFrameStyle(const QString &text);
GradientStyle parseGradientStyle(const QString &text);
FormatKind parseFormatKind(const QString &text);
BandAlign parseBandAlign(const QString &text);
HAlign parseHAlign(const QString &text);
VAlign parseVAlign(const QString &text);
StretchMode parseStretchMode(const QString &text);
ShapeKind parseShapeKind(const QString &text);

// A memo's text: `Text`, or in older files `Memo.UTF8W`, `Memo.UTF8` or `Memo.Text`.
QString memoText(const ReportAttributes &attributes);

} // namespace report
