#include "GridWorkbook.h"

#include "SheetCellReader.h"
#include "controls/GridModel.h"
#include "office/XlsxWorkbook.h"
#include "office/ZipArchive.h"
#include "platform/EngineError.h"
#include "platform/PlatformText.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QStringEncoder>

#include <array>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("GridWorkbook", text);
}

// Excel's "Text" number format. Cells that must stay text carry it, which also keeps a
// text the user types into them from becoming a formula.
constexpr int TextNumberFormat = 49;

// Excel's column width is in characters of its default font: 7 pixels a character and 5
// pixels of padding, so 64 pixels come out as Excel's default 8.43.
constexpr int ColumnPadding = 5;
double ExcelColumnWidth(int pixels)
{
    return (pixels - ColumnPadding) / 7.0;
}

bool LooksLikeFormula(QStringView text)
{
    return text.startsWith(u'=');
}

// The UTF-8 text of one cell, NUL-terminated for the library, in a buffer that is reused
// from cell to cell.
class Utf8Text
{
public:
    const char *operator()(QStringView text)
    {
        const qsizetype needed = m_encoder.requiredSpace(text.size()) + 1;
        if (m_buffer.size() < needed)
            m_buffer.resize(needed);
        char *end = m_encoder.appendToBuffer(m_buffer.data(), text);
        *end = '\0';
        return m_buffer.constData();
    }

private:
    // Each cell is a whole text: nothing of one carries over into the next.
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    QByteArray m_buffer;
};

// The looks of the table: one format each, shared by every cell that has it.
struct TableLooks
{
    lxw_format *title = nullptr;
    lxw_format *titleText = nullptr;
    lxw_format *body = nullptr;
    lxw_format *bodyText = nullptr;

    TableLooks(XlsxWorkbook &book, const SheetCellReader &reader) : m_book(book), m_reader(reader)
    {
        title = cellLook(true);
        titleText = cellLook(true);
        format_set_num_format_index(titleText, TextNumberFormat);
        body = cellLook(false);
        bodyText = cellLook(false);
        format_set_num_format_index(bodyText, TextNumberFormat);
    }

    // A number's or a date's look, made when the first cell needs it.
    lxw_format *numberLook(int format)
    {
        lxw_format *&look = m_numbers[size_t(format)];
        if (!look) {
            look = cellLook(false);
            format_set_num_format(look, m_reader.formatCode(format).toUtf8().constData());
        }
        return look;
    }

private:
    lxw_format *cellLook(bool isTitle)
    {
        lxw_format *format = m_book.addFormat();
        format_set_border(format, LXW_BORDER_THIN);
        format_set_shrink(format);
        if (isTitle) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, 0xC8C8C8);
        }
        return format;
    }

    XlsxWorkbook &m_book;
    const SheetCellReader &m_reader;
    std::array<lxw_format *, SheetCellReader::FormatCount> m_numbers{};
};

[[noreturn]] void CannotWrite(const QString &path)
{
    throw EngineError(platformText("Unable to write to %1").arg(QDir::toNativeSeparators(path)));
}

// libxlsxwriter has no way to give a format Excel's quote prefix (the apostrophe in front
// of a text that would otherwise read as a formula), which Excel keeps through an edit and
// shows in the formula bar. The text looks are the only cell formats with the Text number
// format, so each of them gains the prefix in the finished file's styles.
void QuotePrefixTextLooks(const QString &path)
{
    ZipArchive::rewriteEntry(path, "xl/styles.xml", [&path](QByteArray styles) {
        const qsizetype begin = styles.indexOf("<cellXfs");
        const qsizetype end = styles.indexOf("</cellXfs>", begin);
        if (begin < 0 || end < 0)
            CannotWrite(path);
        const QByteArray plain =
            QByteArrayLiteral("<xf numFmtId=\"") + QByteArray::number(TextNumberFormat) + "\" ";
        const QByteArray prefixed = plain + "quotePrefix=\"1\" ";
        QByteArray cellFormats = styles.mid(begin, end - begin);
        cellFormats.replace(plain, prefixed);
        styles.replace(begin, end - begin, cellFormats);
        return styles;
    });
}

} // namespace

void WriteGridWorkbook(const GridModel &cells, qsizetype rows, std::span<const int> columnWidths,
                       const QLocale &locale, const QString &path)
{
    const int cols = cells.colCount();
    // A sheet that cannot take the whole grid is refused, never cut short.
    if (rows < 0 || rows >= qsizetype(LXW_ROW_MAX) || cols > LXW_COL_MAX)
        throw EngineError(tr("The grid of %1 rows and %2 columns does not fit on a "
                             "spreadsheet of %3 rows and %4 columns")
                              .arg(rows + 1)
                              .arg(cols)
                              .arg(LXW_ROW_MAX)
                              .arg(LXW_COL_MAX));

    XlsxWorkbook book(true);
    lxw_worksheet *sheet = book.addSheet();
    const SheetCellReader reader(locale);
    TableLooks looks(book, reader);
    // A column too narrow to show anything keeps the default width: a width of 0 would hide
    // it in the spreadsheet, and the user could miss cells that are there.
    for (int c = 0; c < cols && size_t(c) < columnWidths.size(); ++c)
        if (columnWidths[size_t(c)] > ColumnPadding)
            CheckXlsx(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                                           ExcelColumnWidth(columnWidths[size_t(c)]), nullptr),
                      "column width");

    Utf8Text utf8;
    bool anyKeptAsText = false;
    const auto write = [&](qsizetype row, int col, QStringView text, lxw_format *look,
                           lxw_format *textLook, bool isTitle) {
        const SheetCellReader::Value value = isTitle ? SheetCellReader::Value() : reader.read(text);
        lxw_error error = LXW_NO_ERROR;
        if (value.kind == SheetCellReader::Value::Kind::Number) {
            error = worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(col), value.number,
                                           looks.numberLook(value.format));
        } else {
            const bool keptAsText = LooksLikeFormula(text);
            anyKeptAsText = anyKeptAsText || keptAsText;
            // An empty text is a blank cell that keeps its border.
            const QString escaped = XlsxEscapedText(text);
            error = worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col),
                                           utf8(escaped.isEmpty() ? text : QStringView(escaped)),
                                           keptAsText ? textLook : look);
        }
        if (error != LXW_NO_ERROR)
            throw EngineError(
                tr("The spreadsheet cannot take the cell in row %1, column %2: %3")
                    .arg(row + 1)
                    .arg(col + 1)
                    .arg(error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED
                             ? tr("its text is longer than the 32,767 characters a cell holds.")
                             : QString::fromUtf8(lxw_strerror(error))));
    };
    // Row by row, as the constant-memory workbook needs them.
    for (int c = 0; c < cols; ++c)
        write(0, c, cells.title(c), looks.title, looks.titleText, true);
    for (qsizetype r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            write(r + 1, c, cells.cellView(c, r), looks.body, looks.bodyText, false);

    book.save(path);
    if (anyKeptAsText)
        QuotePrefixTextLooks(path);
}
