#pragma once

#include "report/pages/PreparedPages.h"
#include "report/pages/TextMeasure.h"
#include "report/template/ReportModel.h"

#include <QHash>
#include <QRectF>
#include <QString>

#include <limits>
#include <vector>

namespace report {

// How a memo's text looks before any tag changes it.
struct TextStyle
{
    QString face = QStringLiteral("Arial");
    double pointSize = 10;
    int styleBits = 0; // 1 bold, 2 italic, 4 underline, 8 strike-out
    QRgb color = 0xff000000;

    bool operator==(const TextStyle &o) const
    {
        return face == o.face && pointSize == o.pointSize && styleBits == o.styleBits &&
               color == o.color;
    }
};

struct StyledRun
{
    QString text;
    TextStyle style;
};

// The memo's text split at its tags (<b>, <i>, <u>, <s>, <font color=...>, <br>); other
// tags are dropped, entities (&lt; &amp; ...) read.
std::vector<StyledRun> htmlRuns(const QString &text, const TextStyle &base);

struct TextBoxOptions
{
    double gapXMm = 0.53, gapYMm = 0.26; // 2 and 1 units of 96 dpi
    double lineSpacingMm = 0.53;
    double charSpacingMm = 0; // added after each character, blanks included
    double linePitchMm = 0;   // > 0: every line this high, whatever its font (character grids)
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    int rotation = 0; // degrees counter-clockwise
    // Lines are broken down to this height and no further (the top gap and the line that
    // crosses it included): what lies below cannot print, and a long text would otherwise be
    // measured to its end.
    double maxHeightMm = std::numeric_limits<double>::infinity();
};

// A memo's text broken into lines for a box: measure once, then ask its height (to stretch
// the box) and place it on a page.
class TextBlock
{
public:
    TextBlock(TextMeasure &measure, PreparedReport &report, std::vector<StyledRun> runs,
              const TextBoxOptions &options, double boxWidthMm);

    // Height the text needs, gaps included.
    double heightMm() const;
    // Widest line plus the gaps (for AutoWidth).
    double widthMm() const;
    int lineCount() const { return int(m_lines.size()); }
    bool endsParagraph(int line) const { return m_lines[size_t(line)].endsParagraph; }
    // The text of each line as it was broken, for tests and find.
    QStringList lineTexts() const;

    // Puts the lines on the page inside `boxMm`; lines whose baseline falls below the box
    // are left out (the first line always prints). Returns the number of lines placed.
    int place(PreparedPage &page, const QRectF &boxMm) const;
    // Places the lines from `firstLine` on (for a memo continued on the next page) and
    // says how many lines fit in `boxMm`'s height.
    int place(PreparedPage &page, const QRectF &boxMm, int firstLine) const;
    // How many lines, from `firstLine`, fit in a height.
    int linesFitting(double heightMm, int firstLine) const;
    double linesHeight(int firstLine, int count) const;

private:
    struct Piece
    {
        QString text;
        quint16 font;
        QRgb color;
        double width;
        double spaceAfter; // width of the blanks that followed the word
    };
    struct Line
    {
        std::vector<Piece> pieces;
        double width = 0;
        double ascent = 0, height = 0;
        bool endsParagraph = true;
    };

    void breakLines(const std::vector<StyledRun> &runs, double available);
    void finishLine(Line &line, double defaultAscent, double defaultHeight);
    void trimLineEnds();

    TextMeasure &m_measure;
    PreparedReport &m_report;
    TextBoxOptions m_options;
    std::vector<Line> m_lines;
    QHash<quint16, const FontMeasure *> m_fonts; // by the report's font index
};

} // namespace report
