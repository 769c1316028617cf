#include "report/export/XlsxWriter.h"

#include "office/XlsxWorkbook.h"
#include "office/ZipArchive.h"
#include "report/export/DocumentFrames.h"
#include "report/export/SheetGrid.h"
#include "report/render/PageRenderer.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace report {

namespace {

// Excel keeps at most this many characters in a cell and this many manual page breaks.
constexpr qsizetype kMostCellText = 32767;
constexpr size_t kMostPageBreaks = LXW_BREAKS_MAX;
// Excel's tallest row and widest column (255 characters of its default font); a taller
// or wider one makes it repair the file.
constexpr double kTallestRowPt = 409;
constexpr long kWidestColumnPx = 255 * 7 + 5;
// Excel's day 60 is 29 February 1900, a day that never was: its serials agree with
// Delphi's days from 1 March 1900 on. Earlier dates go in as their text.
constexpr double kFirstSerialDay = 61;

// A row's height as the sheet holds it, in points.
double rowPoints(double heightMm)
{
    return std::min(heightMm * 72.0 / 25.4, kTallestRowPt);
}

lxw_color_t lxwColor(QRgb c)
{
    const lxw_color_t rgb = c & 0xffffff;
    return rgb ? rgb : lxw_color_t(LXW_COLOR_BLACK); // 0 means "no colour" to the library
}

uint8_t borderStyle(const Stroke &s)
{
    const bool wide = s.widthMm >= 0.4f;
    switch (s.style) {
    case StrokeStyle::Solid:
        return s.widthMm >= 0.9f ? LXW_BORDER_THICK : wide ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
    case StrokeStyle::Dash:
        return wide ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case StrokeStyle::Dot:
        return LXW_BORDER_DOTTED;
    case StrokeStyle::DashDot:
        return wide ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case StrokeStyle::DashDotDot:
        return wide ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case StrokeStyle::Double:
        return LXW_BORDER_DOUBLE;
    }
    return LXW_BORDER_THIN;
}

uint8_t paperCode(const PreparedPage &page)
{
    const double a = std::min(page.sizeMm.width(), page.sizeMm.height());
    const double b = std::max(page.sizeMm.width(), page.sizeMm.height());
    const auto is = [&](double w, double h) { return std::abs(a - w) < 1 && std::abs(b - h) < 1; };
    if (is(210, 297))
        return 9;
    if (is(297, 420))
        return 8;
    if (is(148, 210))
        return 11;
    if (is(215.9, 279.4))
        return 1;
    if (is(215.9, 355.6))
        return 5;
    return 0; // the printer's own
}

QString sheetName(int sheet)
{
    return sheet == 0 ? QStringLiteral("Report") : QStringLiteral("Report (%1)").arg(sheet + 1);
}

double pixels(double mm)
{
    return mm * 96.0 / 25.4;
}

// One lxw_format per distinct look: a report of a thousand pages uses a handful.
class Formats
{
public:
    Formats(XlsxWorkbook &book, const PreparedReport &report) : m_book(book), m_report(report) {}

    lxw_format *get(const CellLook &look)
    {
        auto it = m_formats.constFind(look);
        if (it == m_formats.constEnd())
            it = m_formats.insert(look, make(look));
        return *it;
    }

private:
    lxw_format *make(const CellLook &look)
    {
        lxw_format *f = m_book.addFormat();
        if (look.font < m_report.fonts.size()) {
            const QFont &font = m_report.fonts[look.font];
            format_set_font_name(f, font.family().toUtf8().constData());
            format_set_font_size(f, std::clamp(font.pointSizeF(), 1.0, 409.0));
            if (font.bold())
                format_set_bold(f);
            if (font.italic())
                format_set_italic(f);
            if (font.underline())
                format_set_underline(f, LXW_UNDERLINE_SINGLE);
            if (font.strikeOut())
                format_set_font_strikeout(f);
            format_set_font_color(f, lxwColor(look.color));
        }
        // By HAlign (left, right, center, block) and VAlign (top, bottom, center).
        static constexpr uint8_t across[] = {LXW_ALIGN_LEFT, LXW_ALIGN_RIGHT, LXW_ALIGN_CENTER,
                                             LXW_ALIGN_JUSTIFY};
        static constexpr uint8_t down[] = {LXW_ALIGN_VERTICAL_TOP, LXW_ALIGN_VERTICAL_BOTTOM,
                                           LXW_ALIGN_VERTICAL_CENTER};
        format_set_align(f, across[size_t(look.hAlign)]);
        format_set_align(f, down[size_t(look.vAlign)]);
        if (look.wrap)
            format_set_text_wrap(f);
        if (look.rotation == 90)
            format_set_rotation(f, 90);
        else if (look.rotation == 270)
            format_set_rotation(f, -90);
        if (qAlpha(look.fill)) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxwColor(look.fill));
        }
        using SetStyle = void (*)(lxw_format *, uint8_t);
        using SetColor = void (*)(lxw_format *, lxw_color_t);
        static constexpr SetStyle styles[4] = {format_set_left, format_set_right, format_set_top,
                                               format_set_bottom};
        static constexpr SetColor colors[4] = {format_set_left_color, format_set_right_color,
                                               format_set_top_color, format_set_bottom_color};
        for (size_t side = 0; side < 4; ++side)
            if (look.borders[side] < m_report.strokes.size()) {
                const Stroke &s = m_report.strokes[look.borders[side]];
                styles[side](f, borderStyle(s));
                colors[side](f, lxwColor(s.color));
            }
        if (look.format.kind != CellNumberFormat::Kind::General)
            format_set_num_format(f, excelFormatCode(look.format).toUtf8().constData());
        return f;
    }

    XlsxWorkbook &m_book;
    const PreparedReport &m_report;
    QHash<CellLook, lxw_format *> m_formats;
};

// Writes one sheet's rows in order. In constant-memory mode the library writes each row
// out as soon as a later one is touched, so a merge over several rows is filled in row by
// row and declared on its last row, when its earlier rows are already written: the library
// then only records the range (its writes into those rows are refused, as they must be).
class SheetWriter
{
public:
    SheetWriter(lxw_worksheet *sheet, Formats &formats, bool rowByRow)
        : m_sheet(sheet), m_formats(formats), m_rowByRow(rowByRow)
    {
    }

    void row(int row, double heightMm)
    {
        CheckXlsx(worksheet_set_row(m_sheet, lxw_row_t(row), rowPoints(heightMm), nullptr), "row");
        // Merges from rows above that reach into this one.
        for (auto it = m_open.begin(); it != m_open.end();) {
            blanks(row, it->col, it->lastCol, it->format);
            if (it->lastRow == row) {
                merge(*it, it->format);
                it = m_open.erase(it);
            } else {
                ++it;
            }
        }
    }

    void cell(const SheetCell &cell)
    {
        CellLook look = cell.look;
        SheetValue value = cell.value;
        if (value.kind == CellValue::Date && value.number < kFirstSerialDay) {
            value.kind = CellValue::Text;
            look.format = {};
        }
        lxw_format *f = m_formats.get(look);
        if (cell.lastRow > cell.row && m_rowByRow) {
            put(cell, value, f);
            blanks(cell.row, cell.col + 1, cell.lastCol, f);
            m_open.push_back({cell, f});
            return;
        }
        if (cell.isMerged())
            merge(cell, f);
        put(cell, value, f);
    }

private:
    struct Open : SheetCell
    {
        Open(const SheetCell &c, lxw_format *f) : SheetCell(c), format(f) {}
        lxw_format *format;
    };

    void merge(const SheetCell &c, lxw_format *f)
    {
        CheckXlsx(worksheet_merge_range(m_sheet, lxw_row_t(c.row), lxw_col_t(c.col),
                                        lxw_row_t(c.lastRow), lxw_col_t(c.lastCol), "", f),
                  "merge");
    }

    void blanks(int row, int from, int to, lxw_format *f)
    {
        for (int c = from; c <= to; ++c)
            CheckXlsx(worksheet_write_blank(m_sheet, lxw_row_t(row), lxw_col_t(c), f), "cell");
    }

    void put(const SheetCell &cell, const SheetValue &value, lxw_format *f)
    {
        const auto r = lxw_row_t(cell.row);
        const auto c = lxw_col_t(cell.col);
        if (value.kind != CellValue::Text) {
            CheckXlsx(worksheet_write_number(m_sheet, r, c, value.number, f), "number");
            return;
        }
        QString text = value.text;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        if (text.isEmpty()) {
            CheckXlsx(worksheet_write_blank(m_sheet, r, c, f), "cell");
            return;
        }
        // A string cell: a text that begins with "=" stays that text, never a formula.
        text.truncate(kMostCellText);
        // The limit counts what the file holds, escapes included.
        for (QString escaped = XlsxEscapedText(text); !escaped.isEmpty();
             escaped = XlsxEscapedText(text)) {
            if (escaped.size() <= kMostCellText) {
                text = escaped;
                break;
            }
            text.chop(escaped.size() - kMostCellText);
        }
        CheckXlsx(worksheet_write_string(m_sheet, r, c, text.toUtf8(), f), "text");
    }

    lxw_worksheet *m_sheet;
    Formats &m_formats;
    bool m_rowByRow;
    std::vector<Open> m_open;
};

void setUpPage(lxw_worksheet *sheet, const PreparedPage &page, const SheetGrid &grid)
{
    worksheet_set_paper(sheet, paperCode(page));
    if (page.landscape)
        worksheet_set_landscape(sheet);
    const QMarginsF m = grid.printMarginsMm() / 25.4;
    worksheet_set_margins(sheet, m.left(), m.right(), m.top(), m.bottom());
    const std::vector<double> &widths = grid.columnWidthsMm();
    for (size_t c = 0; c < widths.size(); ++c)
        CheckXlsx(worksheet_set_column_pixels(
                      sheet, lxw_col_t(c), lxw_col_t(c),
                      uint32_t(std::clamp(std::lround(pixels(widths[c])), 1L, kWidestColumnPx)),
                      nullptr),
                  "column");
}

bool insertPicture(lxw_worksheet *sheet, const SheetPicture &p, const QByteArray &png)
{
    if (png.isEmpty())
        return false;
    lxw_image_options options{};
    options.x_offset = int32_t(std::lround(pixels(p.dxMm)));
    options.y_offset = int32_t(std::lround(pixels(p.dyMm)));
    options.x_scale = options.y_scale = 1.0;
    CheckXlsx(
        worksheet_insert_image_buffer_opt(sheet, lxw_row_t(p.row), lxw_col_t(p.col),
                                          reinterpret_cast<const unsigned char *>(png.constData()),
                                          size_t(png.size()), &options),
        "picture");
    return true;
}

// The rows of a sheet, as far as their heights go, and its pictures in the order they were
// inserted.
struct SheetRows
{
    std::vector<double> pixels;                   // each row's height as the library sizes it
    std::vector<std::pair<int, double>> pictures; // top row, pixels down from its top

    double rowPixels(int row) const
    {
        // Rows past the report's have the library's default height, 15 points.
        return size_t(row) < pixels.size() ? pixels[size_t(row)] : 20;
    }
    // The row that a point `down` pixels below the top of `row` falls in, and how far into
    // it, as the library counts.
    std::pair<int, double> walk(int row, double down) const
    {
        while (down >= rowPixels(row) && row < LXW_ROW_MAX - 1) {
            down -= rowPixels(row);
            ++row;
        }
        return {row, down};
    }
};

// A workbook written row by row has its rows written out before the library places its
// pictures, when it closes: it then counts every row at the default height, and a picture
// over taller rows would reach too few of them. The pictures' rows in the drawing are put
// right here from the rows' real heights; their columns, which the library keeps, and
// their sizes stand.
QByteArray anchorPicturesOnRows(QByteArray drawing, const SheetRows &rows)
{
    static const QRegularExpression size(QStringLiteral("<a:ext cx=\"\\d+\" cy=\"(\\d+)\""));
    static const QRegularExpression rowAnchor(
        QStringLiteral("<xdr:row>\\d+</xdr:row><xdr:rowOff>\\d+</xdr:rowOff>"));
    constexpr double kEmuPerPixel = 9525;
    const auto anchor = [](std::pair<int, double> at) {
        return QStringLiteral("<xdr:row>%1</xdr:row><xdr:rowOff>%2</xdr:rowOff>")
            .arg(at.first)
            .arg(std::llround(at.second * kEmuPerPixel))
            .toLatin1();
    };
    QByteArray out;
    qsizetype at = 0;
    for (const auto &[row, down] : rows.pictures) {
        const qsizetype start = drawing.indexOf("<xdr:twoCellAnchor", at);
        const qsizetype end = drawing.indexOf("</xdr:twoCellAnchor>", start);
        if (start < 0 || end < 0)
            break;
        QString piece = QString::fromUtf8(drawing.mid(start, end - start));
        const QRegularExpressionMatch cy = size.match(piece);
        const auto from = rows.walk(row, down);
        const auto to =
            rows.walk(from.first, from.second + cy.captured(1).toDouble() / kEmuPerPixel);
        QRegularExpressionMatchIterator places = rowAnchor.globalMatch(piece);
        if (!cy.hasMatch() || !places.hasNext())
            break;
        const QRegularExpressionMatch first = places.next();
        if (!places.hasNext())
            break;
        const QRegularExpressionMatch second = places.next();
        piece.replace(second.capturedStart(), second.capturedLength(),
                      QString::fromLatin1(anchor(to)));
        piece.replace(first.capturedStart(), first.capturedLength(),
                      QString::fromLatin1(anchor(from)));
        out += drawing.mid(at, start - at);
        out += piece.toUtf8();
        at = end;
    }
    out += drawing.mid(at);
    return out;
}

} // namespace

void writeXlsx(const PreparedReport &report, const QString &path)
{
    const SheetGrid grid(report);
    // The page breaks must outlive the workbook, which reads them when it closes.
    std::vector<std::vector<lxw_row_t>> breaks(size_t(grid.sheetCount()));
    std::vector<SheetRows> rows(size_t(grid.sheetCount()));
    XlsxWorkbook book(true); // row by row, in constant memory
    Formats formats(book, report);
    const PageRenderer renderer(report);
    std::vector<lxw_worksheet *> sheets;
    std::unique_ptr<SheetWriter> writer;
    for (int p = 0; p < grid.pageCount(); ++p) {
        const auto s = size_t(grid.pageSheet(p));
        if (s >= sheets.size()) {
            sheets.push_back(book.addSheet(sheetName(int(s))));
            setUpPage(sheets.back(), report.pages[size_t(p)], grid);
            writer = std::make_unique<SheetWriter>(sheets.back(), formats, true);
        } else if (grid.pageRowCount(p) > 0 && breaks[s].size() < kMostPageBreaks) {
            breaks[s].push_back(lxw_row_t(grid.pageFirstRow(p)));
        }
        const SheetPage page = grid.page(p);
        size_t next = 0;
        for (size_t r = 0; r < page.rowHeightsMm.size(); ++r) {
            const int row = page.firstRow + int(r);
            writer->row(row, page.rowHeightsMm[r]);
            if (size_t(row) >= rows[s].pixels.size())
                rows[s].pixels.resize(size_t(row) + 1, 20);
            // Pixels from points as the library converts them.
            rows[s].pixels[size_t(row)] = double(uint32_t(rowPoints(page.rowHeightsMm[r]) / 0.75));
            for (; next < page.cells.size() && page.cells[next].row == row; ++next)
                writer->cell(page.cells[next]);
        }
        for (const SheetPicture &pic : page.pictures)
            if (insertPicture(sheets[s], pic, objectPng(renderer, report, p, pic.box)))
                rows[s].pictures.emplace_back(pic.row, double(std::lround(pixels(pic.dyMm))));
    }
    if (sheets.empty())
        sheets.push_back(book.addSheet(sheetName(0)));
    for (size_t s = 0; s < breaks.size() && s < sheets.size(); ++s)
        if (!breaks[s].empty()) {
            breaks[s].push_back(0);
            CheckXlsx(worksheet_set_h_pagebreaks(sheets[s], breaks[s].data()), "page breaks");
        }
    book.save(path);
    // Each sheet with pictures has a drawing of its own, numbered in sheet order.
    int drawing = 0;
    for (const SheetRows &sheet : rows)
        if (!sheet.pictures.empty()) {
            const QByteArray name = "xl/drawings/drawing" + QByteArray::number(++drawing) + ".xml";
            ZipArchive::rewriteEntry(path, name.constData(), [&sheet](QByteArray bytes) {
                return anchorPicturesOnRows(std::move(bytes), sheet);
            });
        }
}

} // namespace report
