#include "report/template/TemplateValues.h"

#include <QHash>
#include <QStringDecoder>

#include <utility>

namespace report {

namespace {

template <typename E>
E lookup(const QString &text, std::initializer_list<std::pair<const char16_t *, E>> table,
         E fallback)
{
    const QString t = text.trimmed();
    for (const auto &[name, value] : table)
        if (t.compare(QStringView(name), Qt::CaseInsensitive) == 0)
            return value;
    return fallback;
}

// The bits a Delphi set of names stands for, e.g. "[ftLeft, ftTop]".
int setBits(const QString &text, std::initializer_list<std::pair<const char16_t *, int>> names,
            int fallback)
{
    QString t = text.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok)
        return n;
    // "[ftLeft,ftTop]", also written without the brackets by later versions.
    if (t.startsWith(u'['))
        t = t.mid(1, t.endsWith(u']') ? t.size() - 2 : t.size() - 1);
    int bits = 0;
    bool known = t.trimmed().isEmpty();
    for (const QString &part : t.split(u',', Qt::SkipEmptyParts)) {
        const int bit = lookup(part, names, 0);
        known = known || bit != 0;
        bits |= bit;
    }
    return known ? bits : fallback;
}

const EnumName<ObjectKind> kObjectClasses[] = {
    {u"TfrxMemoView", ObjectKind::Memo},       {u"TfrxSysMemoView", ObjectKind::SysMemo},
    {u"TfrxLineView", ObjectKind::Line},       {u"TfrxShapeView", ObjectKind::Shape},
    {u"TfrxPictureView", ObjectKind::Picture}, {u"TfrxGradientView", ObjectKind::Gradient},
    {u"TfrxBarCodeView", ObjectKind::BarCode}, {u"TfrxBarcode2DView", ObjectKind::BarCode2D},
    {u"TfrxTableObject", ObjectKind::Table},   {u"TfrxDMPMemoView", ObjectKind::Memo},
    {u"TfrxDMPLineView", ObjectKind::Line},
};

const EnumName<BandKind> kBandClasses[] = {
    {u"TfrxReportTitle", BandKind::ReportTitle},
    {u"TfrxReportSummary", BandKind::ReportSummary},
    {u"TfrxPageHeader", BandKind::PageHeader},
    {u"TfrxPageFooter", BandKind::PageFooter},
    {u"TfrxColumnHeader", BandKind::ColumnHeader},
    {u"TfrxColumnFooter", BandKind::ColumnFooter},
    {u"TfrxHeader", BandKind::Header},
    {u"TfrxFooter", BandKind::Footer},
    {u"TfrxMasterData", BandKind::MasterData},
    {u"TfrxDetailData", BandKind::DetailData},
    {u"TfrxSubdetailData", BandKind::SubdetailData},
    {u"TfrxDataBand4", BandKind::DataBand4},
    {u"TfrxDataBand5", BandKind::DataBand5},
    {u"TfrxDataBand6", BandKind::DataBand6},
    {u"TfrxGroupHeader", BandKind::GroupHeader},
    {u"TfrxGroupFooter", BandKind::GroupFooter},
    {u"TfrxChild", BandKind::Child},
    {u"TfrxOverlay", BandKind::Overlay},
};

const EnumName<FrameStyle> kFrameStyles[] = {
    {u"fsSolid", FrameStyle::Solid},
    {u"fsDash", FrameStyle::Dash},
    {u"fsDot", FrameStyle::Dot},
    {u"fsAltDot", FrameStyle::Dot},
    {u"fsSquare", FrameStyle::Dot},
    {u"fsDashDot", FrameStyle::DashDot},
    {u"fsDashDotDot", FrameStyle::DashDotDot},
    {u"fsDouble", FrameStyle::Double},
};

const EnumName<GradientStyle> kGradientStyles[] = {
    {u"gsHorizontal", GradientStyle::Horizontal}, {u"gsVertical", GradientStyle::Vertical},
    {u"gsElliptic", GradientStyle::Elliptic},     {u"gsRectangle", GradientStyle::Rectangle},
    {u"gsVertCenter", GradientStyle::VertCenter}, {u"gsHorizCenter", GradientStyle::HorizCenter},
};

const EnumName<FormatKind> kFormatKinds[] = {
    {u"fkText", FormatKind::Text},
    {u"fkNumeric", FormatKind::Numeric},
    {u"fkDateTime", FormatKind::DateTime},
    {u"fkBoolean", FormatKind::Boolean},
};

const EnumName<BandAlign> kBandAligns[] = {
    {u"baNone", BandAlign::None},   {u"baLeft", BandAlign::Left},
    {u"baRight", BandAlign::Right}, {u"baCenter", BandAlign::Center},
    {u"baWidth", BandAlign::Width}, {u"baBottom", BandAlign::Bottom},
    {u"baTop", BandAlign::Top},     {u"baClient", BandAlign::Client},
};

const EnumName<HAlign> kHAligns[] = {
    {u"haLeft", HAlign::Left},
    {u"haRight", HAlign::Right},
    {u"haCenter", HAlign::Center},
    {u"haBlock", HAlign::Block},
};

const EnumName<VAlign> kVAligns[] = {
    {u"vaTop", VAlign::Top},
    {u"vaBottom", VAlign::Bottom},
    {u"vaCenter", VAlign::Center},
};

const EnumName<StretchMode> kStretchModes[] = {
    {u"smDontStretch", StretchMode::DontStretch},
    {u"smActualHeight", StretchMode::ActualHeight},
    {u"smMaxHeight", StretchMode::MaxHeight},
};

const EnumName<ShapeKind> kShapeKinds[] = {
    {u"skRectangle", ShapeKind::Rectangle}, {u"skRoundRectangle", ShapeKind::RoundRectangle},
    {u"skEllipse", ShapeKind::Ellipse},     {u"skTriangle", ShapeKind::Triangle},
    {u"skDiamond", ShapeKind::Diamond},     {u"skDiagonal1", ShapeKind::Diagonal1},
    {u"skDiagonal2", ShapeKind::Diagonal2},
};

const EnumName<Orientation> kOrientations[] = {
    {u"poPortrait", Orientation::Portrait},
    {u"poLandscape", Orientation::Landscape},
};

} // namespace

const EnumNames<ObjectKind> &objectClassNames()
{
    static const EnumNames<ObjectKind> names(kObjectClasses, ObjectKind::Other);
    return names;
}

const EnumNames<BandKind> &bandClassNames()
{
    static const EnumNames<BandKind> names(kBandClasses, BandKind::Other);
    return names;
}

const EnumNames<FrameStyle> &frameStyleNames()
{
    static const EnumNames<FrameStyle> names(kFrameStyles, FrameStyle::Solid);
    return names;
}

const EnumNames<GradientStyle> &gradientStyleNames()
{
    static const EnumNames<GradientStyle> names(kGradientStyles, GradientStyle::Horizontal);
    return names;
}

const EnumNames<FormatKind> &formatKindNames()
{
    static const EnumNames<FormatKind> names(kFormatKinds, FormatKind::Text);
    return names;
}

const EnumNames<BandAlign> &bandAlignNames()
{
    static const EnumNames<BandAlign> names(kBandAligns, BandAlign::None);
    return names;
}

const EnumNames<HAlign> &hAlignNames()
{
    static const EnumNames<HAlign> names(kHAligns, HAlign::Left);
    return names;
}

const EnumNames<VAlign> &vAlignNames()
{
    static const EnumNames<VAlign> names(kVAligns, VAlign::Top);
    return names;
}

const EnumNames<StretchMode> &stretchModeNames()
{
    static const EnumNames<StretchMode> names(kStretchModes, StretchMode::DontStretch);
    return names;
}

const EnumNames<ShapeKind> &shapeKindNames()
{
    static const EnumNames<ShapeKind> names(kShapeKinds, ShapeKind::Rectangle);
    return names;
}

const EnumNames<Orientation> &orientationNames()
{
    static const EnumNames<Orientation> names(kOrientations, Orientation::Portrait);
    return names;
}

ObjectKind objectKindOf(const QString &className)
{
    return objectClassNames().value(className);
}

BandKind bandKindOf(const QString &className)
{
    return bandClassNames().value(className);
}

bool isBandTag(const QString &className)
{
    return bandKindOf(className) != BandKind::Other ||
           (className.startsWith(u"Tfrx") && className.endsWith(u"Band"));
}

qint32 parseVclColor(const QString &text, qint32 fallback)
{
    static const QHash<QString, qint32> names = {
        {QStringLiteral("clblack"), 0x000000},
        {QStringLiteral("clmaroon"), 0x000080},
        {QStringLiteral("clgreen"), 0x008000},
        {QStringLiteral("clolive"), 0x008080},
        {QStringLiteral("clnavy"), 0x800000},
        {QStringLiteral("clpurple"), 0x800080},
        {QStringLiteral("clteal"), 0x808000},
        {QStringLiteral("clgray"), 0x808080},
        {QStringLiteral("clsilver"), 0xC0C0C0},
        {QStringLiteral("clred"), 0x0000FF},
        {QStringLiteral("cllime"), 0x00FF00},
        {QStringLiteral("clyellow"), 0x00FFFF},
        {QStringLiteral("clblue"), 0xFF0000},
        {QStringLiteral("clfuchsia"), 0xFF00FF},
        {QStringLiteral("claqua"), 0xFFFF00},
        {QStringLiteral("clwhite"), 0xFFFFFF},
        {QStringLiteral("clnone"), kColorNone},
        {QStringLiteral("cldefault"), 0x20000000},
        {QStringLiteral("clbtnface"), qint32(0xFF00000F)},
        {QStringLiteral("clwindow"), qint32(0xFF000005)},
        {QStringLiteral("clwindowtext"), qint32(0xFF000008)},
    };
    const QString t = text.trimmed();
    bool ok = false;
    const qint64 n = t.startsWith(u'$') ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok);
    if (ok && n >= -2147483648LL && n <= 0xFFFFFFFFLL)
        return qint32(quint32(n));
    return names.value(t.toLower(), fallback);
}

int parseFontStyle(const QString &text, int fallback)
{
    return setBits(text,
                   {{u"fsBold", 1}, {u"fsItalic", 2}, {u"fsUnderline", 4}, {u"fsStrikeOut", 8}},
                   fallback) &
           15;
}

int parseFrameTyp(const QString &text)
{
    return setBits(text, {{u"ftLeft", 1}, {u"ftRight", 2}, {u"ftTop", 4}, {u"ftBottom", 8}}, 0) &
           15;
}

FrameStyle parseFrameStyle(const QString &text)
{
    return frameStyleNames().value(text);
}

GradientStyle parseGradientStyle(const QString &text)
{
    return gradientStyleNames().value(text);
}

FormatKind parseFormatKind(const QString &text)
{
    return formatKindNames().value(text);
}

BandAlign parseBandAlign(const QString &text)
{
    return bandAlignNames().value(text);
}

HAlign parseHAlign(const QString &text)
{
    return hAlignNames().value(text);
}

VAlign parseVAlign(const QString &text)
{
    return vAlignNames().value(text);
}

StretchMode parseStretchMode(const QString &text)
{
    return stretchModeNames().value(text);
}

ShapeKind parseShapeKind(const QString &text)
{
    return shapeKindNames().value(text);
}

QString memoText(const ReportAttributes &a)
{
    if (a.has(QStringLiteral("Text")))
        return a.value(QStringLiteral("Text"));
    // The UTF-8 forms may hold the bytes of the text as characters, one each; a text that is
    // already more than that is taken as it stands.
    for (const char16_t *name : {u"Memo.UTF8W", u"Memo.UTF8"}) {
        if (!a.has(QString::fromUtf16(name)))
            continue;
        const QString raw = a.value(QString::fromUtf16(name));
        for (const QChar c : raw)
            if (c.unicode() > 0xFF)
                return raw;
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8(raw.toLatin1());
        return utf8.hasError() ? raw : decoded;
    }
    return a.value(QStringLiteral("Memo.Text"));
}

} // namespace report
