#pragma once

#include "report/export/CellNumberFormat.h"
#include "report/pages/PreparedPages.h"

#include <array>
#include <vector>

// The cell grid a report becomes in a spreadsheet, the same for xlsx and ODS: columns and
// rows begin and end where the objects do, every page under the one before on one sheet.
// Each text object is one cell merged over the columns and rows it covers; band boxes fill
// the cells under them; pictures and drawings are anchored where they stand.
namespace report {

// Everything a cell's style says. Equal looks share one style in the file.
struct CellLook
{
    quint16 font = 0xffff; // PreparedReport::fonts; 0xffff: a cell without text of its own
    QRgb color = 0xff000000;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = false;
    qint16 rotation = 0; // 0, 90 or 270 degrees counter-clockwise
    QRgb fill = 0;       // alpha 0: none
    std::array<quint16, 4> borders{0xffff, 0xffff, 0xffff, 0xffff}; // left right top bottom
    CellNumberFormat format;
    bool operator==(const CellLook &) const = default;
};

size_t qHash(const CellLook &look, size_t seed = 0);

enum BorderSide
{
    LeftBorder,
    RightBorder,
    TopBorder,
    BottomBorder
};

struct SheetCell
{
    int row = 0, col = 0;         // on its sheet
    int lastRow = 0, lastCol = 0; // the merged area's far corner (the cell itself unmerged)
    qint32 object = -1;           // the text object it shows; -1 for a box's cell
    CellLook look;
    SheetValue value;

    bool isMerged() const { return lastRow > row || lastCol > col; }
};

// A picture or drawing, drawn from `box` (its own, widened by the half of its line a
// drawing lets stand out) and anchored in the cell its top-left corner falls in.
struct SheetPicture
{
    qint32 object = -1;
    PageObject box;
    int row = 0, col = 0;
    double dxMm = 0, dyMm = 0; // from the cell's top-left corner
};

struct SheetPage
{
    int sheet = 0;
    int firstRow = 0; // its first row on its sheet
    std::vector<double> rowHeightsMm;
    std::vector<SheetCell> cells; // by row, then column; the cells a merge covers left out
    std::vector<SheetPicture> pictures;
};

class SheetGrid
{
public:
    // Edges closer than this are one: neighbouring frames make no hair-thin columns.
    static constexpr double kSnapMm = 0.5;

    // `maxRows`: how many rows a sheet holds; a page that would pass it starts a new sheet.
    explicit SheetGrid(const PreparedReport &report, int maxRows = 1048576);

    const std::vector<double> &columnWidthsMm() const { return m_widths; }
    int sheetCount() const { return m_sheets; }
    // Whether any object goes in as a picture (pictures, barcodes, drawings, turned texts).
    bool hasPictures() const { return m_hasPictures; }
    int pageCount() const { return int(m_pages.size()); }
    int pageSheet(int page) const { return m_pages[size_t(page)].sheet; }
    int pageFirstRow(int page) const { return m_pages[size_t(page)].firstRow; }
    int pageRowCount(int page) const { return m_pages[size_t(page)].rows; }
    // The rows of every page of `sheet` one after the other (for styles that must be known
    // before any cell is written).
    std::vector<double> sheetRowHeightsMm(int sheet) const;

    // Print margins that keep every page's cells on its paper where the template's own
    // margins would push the last column or row onto a page of its own.
    QMarginsF printMarginsMm() const;

    // Page `index` laid out in cells: the work of writing it, done one page at a time.
    SheetPage page(int index) const;

private:
    struct PagePlace
    {
        int sheet = 0, firstRow = 0, rows = 0;
        double top = 0, bottom = 0; // the first and last row edges, mm from the paper's top
    };
    std::vector<double> rowEdges(const PreparedPage &page) const;

    const PreparedReport &m_report;
    std::vector<double> m_columnEdges, m_widths;
    std::vector<PagePlace> m_pages;
    int m_sheets = 1;
    bool m_hasPictures = false;
};

} // namespace report
