#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include "report/style/StyleTypes.h"

#include <vector>

namespace report {

// What a laid-out page is made of. Every output (screen, printer, PDF, pictures, the
// office formats) draws the same primitives, so a report looks the same everywhere.
// Positions are millimetres from the paper's top-left corner, font sizes points.
enum class ItemKind : quint8
{
    Text,      // one run of one line: (x, y) is the baseline origin, w the advance
    Line,      // from (x, y) to (x + w, y + h); w and h may be negative
    Rect,      // filled and/or stroked rectangle
    RoundRect, // extra = corner radius
    Ellipse,
    Diamond,
    Triangle,
    Frame,    // the sides of a box named by `flags` (left 1, right 2, top 4, bottom 8)
    Picture,  // ref = index into PreparedReport::pictures, drawn into the box
    Gradient, // fill -> fill2; flags: 0 horizontal, 1 vertical, 2 elliptic
};

// Line styles of frames and lines: the templates' own.
using StrokeStyle = FrameStyle;

struct Stroke
{
    QRgb color = 0xff000000;
    float widthMm = 0.265f;
    StrokeStyle style = StrokeStyle::Solid;

    bool operator==(const Stroke &o) const
    {
        return color == o.color && widthMm == o.widthMm && style == o.style;
    }
};

// One primitive. Kept small: fonts and strokes are indexes into the report's tables, texts
// and pictures indexes into their pools, so a page costs its texts and little more.
struct PageItem
{
    ItemKind kind = ItemKind::Rect;
    quint8 flags = 0;        // Frame: sides; Text: 1 underline-free highlightable; Gradient: style
    qint16 rotation = 0;     // degrees counter-clockwise about (x, y) for text, the box centre else
    quint16 font = 0;        // Text: index into PreparedReport::fonts
    quint16 stroke = 0xffff; // index into PreparedReport::strokes, 0xffff = no outline
    QRgb fill = 0;           // Text: its colour; shapes: fill (alpha 0 = none)
    QRgb fill2 = 0;          // Gradient: end colour; Text: its length in the page's text
    float x = 0, y = 0, w = 0, h = 0;
    float extra = 0;   // Text: ascent in mm; RoundRect: corner radius in mm
    qint32 ref = -1;   // Text: where it starts in PreparedPage::text; Picture: index
    float spacing = 0; // Text: millimetres added after each character
};

// Picture fitting inside its box (PageItem::flags of a Picture).
enum PictureFlag : quint8
{
    PictureStretched = 1,
    PictureKeepAspect = 2,
    PictureCenter = 4
};

// What a page's primitives were made from, for the outputs that rebuild objects instead
// of drawing primitives: spreadsheets put texts into cells, documents and web pages
// position one frame per object. The primitives stay the page's only drawing.
enum class ObjectRole : quint8
{
    Text,    // a memo: its whole text, look and value
    Picture, // a picture, a barcode or a gradient: its items drawn make the picture
    Drawing, // a line or a shape, drawn by its items
    Box      // a band's own fill and frame, under the band's objects
};

// How a text's value reads in a spreadsheet cell.
enum class CellValue : quint8
{
    Text,
    Number, // `number` holds it
    Date    // `number` holds Delphi days (days since 30 December 1899, time as the fraction)
};

struct PageObject
{
    ObjectRole role = ObjectRole::Text;
    CellValue value = CellValue::Text;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    quint8 frameSides = 0; // left 1, right 2, top 4, bottom 8
    bool wordWrap = true;
    qint16 rotation = 0;     // degrees counter-clockwise
    quint16 font = 0;        // Text: the memo's font before any tag (PreparedReport::fonts)
    quint16 stroke = 0xffff; // the frame's line, 0xffff = none
    quint16 format = 0xffff; // Number, Date: PreparedReport::formats, 0xffff = none given
    QRgb color = 0xff000000; // Text: its colour
    QRgb fill = 0;           // alpha 0 = none
    float x = 0, y = 0, w = 0, h = 0;    // the box, mm from the paper's top-left corner
    qint32 firstItem = 0, itemCount = 0; // the primitives that draw it
    qint32 textRef = 0, textLength = 0;  // Text: its whole text in PreparedPage::allText
    double number = 0;
};

struct PreparedPage
{
    QSizeF sizeMm;
    QMarginsF marginsMm; // the template's: left, top, right, bottom
    bool landscape = false;
    std::vector<PageItem> items;
    std::vector<PageObject> objects; // in drawing order
    // Every run's text, one after the other: one string a page, not one a run.
    QString allText;

    void addText(PageItem item, const QString &text)
    {
        item.kind = ItemKind::Text;
        item.ref = qint32(allText.size());
        item.fill2 = QRgb(text.size());
        allText += text;
        items.push_back(item);
    }
    QString text(const PageItem &item) const
    {
        return allText.mid(item.ref, qsizetype(item.fill2));
    }
    QString text(const PageObject &object) const
    {
        return allText.mid(object.textRef, object.textLength);
    }
    // The line of one side of an object's frame (0 left, 1 right, 2 top, 3 bottom): the
    // frame item of its own that draws that side, else the object's frame line.
    quint16 sideStroke(const PageObject &object, int side) const;
    // Some side of the object's frame has a line of its own.
    bool hasSideLines(const PageObject &object) const
    {
        for (int side = 0; side < 4; ++side)
            if ((object.frameSides & (1 << side)) && sideStroke(object, side) != object.stroke)
                return true;
        return false;
    }
    // Gives back the room the page grew into while it was being laid out.
    void squeeze()
    {
        items.shrink_to_fit();
        objects.shrink_to_fit();
        allText.squeeze();
    }
    // Bytes this page holds, texts included (for the benchmark and the budget test).
    qsizetype byteSize() const;
};

// The prepared report: its pages in order and the tables the pages point into.
class PreparedReport
{
public:
    std::vector<PreparedPage> pages;
    std::vector<QFont> fonts;
    std::vector<Stroke> strokes;
    std::vector<QImage> pictures;
    // The display formats of numbers and dates, for the spreadsheets' number formats.
    std::vector<ReportDisplayFormat> formats;
    // Notes for the status line, each said once: expressions that failed, objects that are
    // not drawn, scripts that were not run.
    QStringList notes;

    quint16 fontIndex(const QFont &font);
    quint16 strokeIndex(const Stroke &stroke);
    qint32 pictureIndex(const QImage &image, qint64 key);
    quint16 formatIndex(const ReportDisplayFormat &format);
    void addNote(const QString &note);
    void clear();

private:
    QHash<QString, quint16> m_fontKeys;
    QHash<qint64, qint32> m_pictureKeys;
};

// A text item's font at its size, ready to draw or measure: Windows faces mapped to their
// stand-ins, metrics without hinting so that widths scale with the resolution.
QFont reportFont(const QString &windowsFace, double pointSize, int styleBits);

} // namespace report
