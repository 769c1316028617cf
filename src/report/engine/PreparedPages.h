#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QString>

#include "report/template/ReportModel.h"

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
    float extra = 0; // Text: ascent in mm; RoundRect: corner radius in mm
    qint32 ref = -1; // Text: where it starts in PreparedPage::text; Picture: index
};

// Picture fitting inside its box (PageItem::flags of a Picture).
enum PictureFlag : quint8
{
    PictureStretched = 1,
    PictureKeepAspect = 2,
    PictureCenter = 4
};

struct PreparedPage
{
    QSizeF sizeMm;
    bool landscape = false;
    std::vector<PageItem> items;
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
    // Gives back the room the page grew into while it was being laid out.
    void squeeze()
    {
        items.shrink_to_fit();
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
    // Notes for the status line, each said once: expressions that failed, objects that are
    // not drawn, scripts that were not run.
    QStringList notes;

    quint16 fontIndex(const QFont &font);
    quint16 strokeIndex(const Stroke &stroke);
    qint32 pictureIndex(const QImage &image, qint64 key);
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
