#pragma once

#include "report/style/StyleTypes.h"
#include "report/template/ReportAttributes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace report {

// Band and object geometry is in template units, pixels at 96 dpi; pages are in mm.
inline constexpr double kUnitsPerMm = 3.7795275;

// Template units to the millimetres of prepared pages.
inline constexpr double unitsToMm(double units)
{
    return units / kUnitsPerMm;
}

// Colours are VCL TColor values (0x00BBGGRR, negative for system colours).
inline constexpr qint32 kColorNone = 0x1FFFFFFF;
inline constexpr qint32 kColorBlack = 0;
inline constexpr qint32 kColorWhite = 0xFFFFFF;

// An element kept as written, because the model does not understand it (a chart's data,
// a dialog page, an option of a later version). `xml` is the element's own text;
// `position` is the number of understood children (pages of the report, bands of a page,
// objects of a band; none in objects) that came before it in its parent, so the writer
// puts it back in its place.
struct KeptElement
{
    int position = 0;
    QString xml;
};

struct ReportFont
{
    QString name = QStringLiteral("Arial");
    int height = -13; // negative pixels at 96 dpi: -13 is 10 pt
    int style = 0;    // bits: 1 bold, 2 italic, 4 underline, 8 strike-out
    qint32 color = kColorBlack;
    int charset = 1;

    // Size in points; a positive height (cell height) is taken as the same size.
    double pointSize() const;
    // The size the author picked: Windows stores n points as the whole pixels
    // round(n * 96 / 72), so the whole (or half) point size that gives the stored height
    // back; pointSize() when none does.
    double pickedPointSize() const;
    bool operator==(const ReportFont &other) const = default;
};

// One side's line of a frame (`Frame.LeftLine.Color` ...); unless given, the frame's own.
struct ReportFrameLine
{
    qint32 color = kColorBlack;
    double width = 1; // template units
    FrameStyle style = FrameStyle::Solid;
    bool operator==(const ReportFrameLine &other) const = default;
};

struct ReportFrame
{
    int typ = 0;      // bits: 1 left, 2 right, 4 top, 8 bottom
    double width = 1; // template units
    qint32 color = kColorBlack;
    FrameStyle style = FrameStyle::Solid;
    // Left, right, top and bottom, in the order of the bits of `typ`.
    std::array<ReportFrameLine, 4> lines{};
    bool dropShadow = false;
    double shadowWidth = 4;
    qint32 shadowColor = kColorBlack;
    bool operator==(const ReportFrame &other) const = default;
    // Some side drawn has a line of its own, unlike the frame's.
    bool sidesDiffer() const;
};

enum class GradientStyle : std::uint8_t
{
    Horizontal,
    Vertical,
    Elliptic,
    Rectangle,
    VertCenter,
    HorizCenter
};

struct ReportFill
{
    qint32 backColor = kColorNone; // `Fill.BackColor`, or `Color` in older files
    // Gradient fills (`Fill` of the gradient class, or the gradient object).
    bool gradient = false;
    qint32 startColor = kColorWhite;
    qint32 endColor = kColorBlack;
    GradientStyle gradientStyle = GradientStyle::Horizontal;
    bool operator==(const ReportFill &other) const = default;
};

struct ReportHighlight
{
    QString condition; // empty: no highlight
    ReportFont font;
    bool hasFont = false; // the highlight names a font of its own
    qint32 fillColor = kColorNone;
    bool visible = true;
    bool operator==(const ReportHighlight &other) const = default;
};

enum class ObjectKind : std::uint8_t
{
    Memo,      // TfrxMemoView
    SysMemo,   // TfrxSysMemoView
    Line,      // TfrxLineView
    Shape,     // TfrxShapeView
    Picture,   // TfrxPictureView
    Gradient,  // TfrxGradientView
    BarCode,   // TfrxBarCodeView
    BarCode2D, // TfrxBarcode2DView
    Table,     // TfrxTableObject: columns, rows and their cells (memos)
    Other      // charts, OLE, rich text, tables...: not drawn, listed by the engine
};

enum class BandAlign : std::uint8_t
{
    None,
    Left,
    Right,
    Center,
    Width,
    Bottom,
    Top,
    Client
};
enum class StretchMode : std::uint8_t
{
    DontStretch,
    ActualHeight,
    MaxHeight
};
enum class ShapeKind : std::uint8_t
{
    Rectangle,
    RoundRectangle,
    Ellipse,
    Triangle,
    Diamond,
    Diagonal1,
    Diagonal2
};

// A table's column and row, as its designer sized them (template units). An auto-sized
// row grows to the tallest text of its cells when the table's band stretches.
struct ReportTableColumn
{
    QString name;
    double width = 0;
};

struct ReportTableRow
{
    QString name;
    double height = 0;
    bool autoSize = false;
    int cellCount = 0; // its cells in the table's list, after those of the rows above
};

struct ReportObject
{
    ObjectKind kind = ObjectKind::Other;
    QString className; // the element's tag, e.g. "TfrxMemoView"
    QString name;
    double left = 0, top = 0, width = 0, height = 0; // template units, relative to the band
    bool visible = true;
    BandAlign align = BandAlign::None;
    bool parentFont = true;
    ReportFont font; // resolved: the band's (or page's) font when parentFont
    ReportFrame frame;
    ReportFill fill;
    QString styleName; // `Style=`; its attributes fill those the object lacks

    // Memos (also the system memo)
    QString text; // `Text`, or `Memo.Text` in old files; CR LF between lines
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool autoWidth = false;
    bool canGrow = false;
    bool canShrink = false;
    StretchMode stretchMode = StretchMode::DontStretch;
    double gapX = 2, gapY = 1;
    double lineSpacing = 2; // template units between lines
    double charSpacing = 0;
    double paragraphGap = 0;
    bool allowExpressions = true;
    bool allowHtmlTags = false;
    QString expressionDelimiters = QStringLiteral("[,]");
    int rotation = 0; // degrees, memos and barcodes
    bool clipped = true;
    bool hideZeros = false;
    bool suppressRepeated = false;
    bool underlines = false;
    QString flowTo;      // `FlowTo`: the memo the lines that do not fit go on in
    QString dataSetName; // `DataSetName` (or `DataSet`, the component)
    QString dataField;
    ReportDisplayFormat displayFormat;
    // The child `Formats`: one format per bracket expression, in order. Empty: every
    // expression uses displayFormat.
    std::vector<ReportDisplayFormat> formats;
    ReportHighlight highlight;

    // Lines
    bool diagonal = false;
    // Shapes
    ShapeKind shape = ShapeKind::Rectangle;
    double curve = 0; // corner of the round rectangle, template units
    // Pictures
    QString fileLink;
    bool center = false;
    bool stretched = true;
    bool keepAspectRatio = true;
    bool transparent = false;
    QByteArray pictureData; // embedded picture file bytes (PNG, JPEG, BMP ...), decoded
    QString pictureClass;   // "TPNGObject", "TJPEGImage", "TBitmap" ... when embedded
    // Barcodes
    QString barType;    // "bcCodeEAN13", "bcCode128C" ...; 2D: "bsQRCode" ...
    QString expression; // `Expression` of a barcode
    bool showText = true;
    double zoom = 1;
    bool calcCheckSum = false;

    // Tables: columns left to right, rows top to bottom, and the cells (memos) of each row
    // from the first column on, row after row (a row may hold fewer cells than there are
    // columns); a cell spanning others hides the ones it covers.
    std::vector<ReportTableColumn> tableColumns;
    std::vector<ReportTableRow> tableRows;
    std::vector<ReportObject> tableCells;
    int colSpan = 1, rowSpan = 1; // table cells

    // Event handlers named on the object (`OnBeforePrint` ...), not run.
    QStringList eventHandlers;

    ReportAttributes attributes; // every attribute as written
    // Child elements, kept as written (`Formats` and `Highlights` are also read into the
    // members above; the contents of objects of kind Other are only kept).
    std::vector<KeptElement> kept;
};

enum class BandKind : std::uint8_t
{
    ReportTitle,
    ReportSummary,
    PageHeader,
    PageFooter,
    ColumnHeader,
    ColumnFooter,
    Header,
    Footer,
    MasterData,
    DetailData,
    SubdetailData,
    DataBand4,
    DataBand5,
    DataBand6,
    GroupHeader,
    GroupFooter,
    Child,
    Overlay,
    Other
};

struct ReportBand
{
    BandKind kind = BandKind::Other;
    QString className;
    QString name;
    double left = 0, top = 0, width = 0, height = 0; // template units; top orders bands
    bool visible = true;
    bool stretched = false;
    bool keepTogether = false;
    bool startNewPage = false;
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
    bool printOnSinglePage = true;
    bool reprintOnNewPage = false;
    bool keepChild = false;
    bool keepHeader = false;
    bool keepFooter = false;
    bool printChildIfInvisible = false;
    bool allowSplit = false;
    bool vertical = false;
    QString condition;                     // group header
    QString filter;                        // data bands
    QString dataSetName;                   // data bands: the alias (`DataSetName`, else `DataSet`)
    int rowCount = 0;                      // data bands without data: print this many times
    int columns = 0;                       // band columns (0 or 1: one column)
    double columnWidth = 0, columnGap = 0; // template units
    QString childName;                     // `Child`: the child band printed after this one
    QString outlineText;
    ReportFont font;
    ReportFill fill;
    ReportFrame frame;
    QStringList eventHandlers;

    std::vector<ReportObject> objects;
    ReportAttributes attributes;
    std::vector<KeptElement> kept;

    bool isDataBand() const;
};

enum class Orientation : std::uint8_t
{
    Portrait,
    Landscape
};

struct ReportPage
{
    QString className = QStringLiteral("TfrxReportPage");
    QString name;
    double paperWidth = 210, paperHeight = 297; // mm, as the page will print
    int paperSize = 9;
    Orientation orientation = Orientation::Portrait;
    double leftMargin = 10, topMargin = 10, rightMargin = 10, bottomMargin = 10; // mm
    int columns = 1;                                                             // page columns
    double columnWidth = 0;                                                      // mm
    std::vector<double> columnPositions; // mm, from `ColumnPositions.Text`
    bool endlessHeight = false;
    bool endlessWidth = false;
    bool titleBeforeHeader = true;
    bool printIfEmpty = true;
    bool mirrorMargins = false;
    bool visible = true;
    ReportFont font;

    std::vector<ReportBand> bands;     // in file order; sort by `top` for print order
    std::vector<ReportObject> objects; // standing on the page outside every band
    ReportAttributes attributes;
    std::vector<KeptElement> kept;
};

struct ReportDataSetRef
{
    QString dataSet;     // the component
    QString dataSetName; // the alias expressions use
};

struct ReportVariable
{
    QString name;
    QString value;    // an expression
    QString category; // the category it is listed under (names with a leading space)
};

struct ReportStyle
{
    QString name;
    ReportAttributes attributes; // Font.*, Frame.*, Fill.*, Color as written
};

// A value the reader found out of all reason and replaced, so that no layout loops on it.
struct TemplateWarning
{
    QString objectName; // the band, object or page
    QString property;
    QString written; // the text in the file
    QString message; // "Band1 in x.fr3: Height 1E9 is out of range; 100000 used"
};

struct ReportTemplate
{
    QString fileName; // the file it was read from (empty for a text)
    QString rootTag = QStringLiteral("TfrxReport");
    QString parentReport;          // the parent file of an inherited template (already merged)
    std::vector<ReportPage> pages; // report pages; dialog and data pages are kept
    std::vector<ReportDataSetRef> dataSets;
    std::vector<ReportVariable> variables;
    std::vector<ReportStyle> styles;
    QString scriptText;            // `ScriptText.Text`
    bool doublePass = false;       // `EngineOptions.DoublePass`
    ReportAttributes attributes;   // root attributes
    std::vector<KeptElement> kept; // root children not understood (in their places)
    std::vector<TemplateWarning> warnings;

    // True when the script does more than the empty "begin end.".
    bool hasScript() const;
    const ReportStyle *style(const QString &name) const; // ignoring case; null when absent
};

} // namespace report
