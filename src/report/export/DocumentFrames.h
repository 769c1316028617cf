#pragma once

#include "report/pages/PreparedPages.h"

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

// What the document writers (rich text, OpenDocument text) share: each page object becomes
// one positioned frame on its page, and these routines say what kind of frame, where its
// text sits inside it and how its picture is made.
namespace report {

class PageRenderer;

enum class DocumentFrame : quint8
{
    Text,    // a text box with the memo's text and look (a band's box: one without text)
    Picture, // a PNG of the object as our renderer draws it
    Shapes   // one native line or shape per primitive
};

// Turned texts and turned or unusual primitives go in as pictures: a document's text frame
// cannot turn, and a picture keeps them as the report shows them.
DocumentFrame documentFrame(const PreparedPage &page, const PageObject &object);

// The room between a text frame's edge and its text, and the distance from one line's
// baseline to the next, as the layout placed the object's lines (millimetres).
struct TextInsets
{
    double left = 0.53, top = 0.26, right = 0.53, bottom = 0.26;
    double linePitch = 0; // 0: no line was placed, the document's own spacing serves
};
TextInsets textInsets(const PreparedPage &page, const PageObject &object);

// A document draws a frame's border inside the frame, the report astride the box's edge:
// the frame grows by half the line on each of `sides` (left 1, right 2, top 4, bottom 8)
// and `insets` shrink by as much, so the lines and the text stay where the report has them.
QRectF borderedBox(const PreparedReport &report, const PageObject &object, quint8 sides,
                   TextInsets &insets);

// The memo's text cut at its line breaks ("\r\n", "\n" or "\r"), one entry a paragraph.
QStringList textParagraphs(const QString &text);

// A text or band box filled with a gradient: the part of the object that draws it (to go
// in as a picture under the frame), or an object with no items when there is none.
PageObject gradientPart(const PreparedPage &page, const PageObject &object);

// The stroke `index` names, or null for none.
const Stroke *strokeOf(const PreparedReport &report, quint16 index);

// The object drawn alone as a PNG: at 300 dots per inch, or at a picture's own resolution
// where that is finer (up to 600), so that barcodes and photographs stay sharp. `pixels`,
// when given, receives the picture's size.
QByteArray objectPng(const PageRenderer &renderer, const PreparedReport &report, int pageIndex,
                     const PageObject &object, QSize *pixels = nullptr);

} // namespace report
