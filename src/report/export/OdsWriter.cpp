#include "report/export/OdsWriter.h"

#include "office/ZipArchive.h"
#include "report/export/DocumentFrames.h"
#include "report/export/OpenDocumentManifest.h"
#include "report/export/SheetGrid.h"
#include "report/export/SpoolFile.h"
#include "report/render/PageRenderer.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace report {

namespace {

const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kDraw = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString kFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kSvg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
const QString kNumber = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0");
const QString kXlink = QStringLiteral("http://www.w3.org/1999/xlink");
const QString kMeta = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:meta:1.0");
const QString kMimeType = QStringLiteral("application/vnd.oasis.opendocument.spreadsheet");

void declare(QXmlStreamWriter &xml)
{
    const std::pair<const char *, const QString *> spaces[] = {
        {"office", &kOffice}, {"style", &kStyle}, {"text", &kText}, {"table", &kTable},
        {"draw", &kDraw},     {"fo", &kFo},       {"svg", &kSvg},   {"number", &kNumber},
        {"xlink", &kXlink},   {"meta", &kMeta}};
    for (const auto &[prefix, uri] : spaces)
        xml.writeNamespace(*uri, QLatin1String(prefix));
}

QString mm(double v)
{
    return QString::number(v, 'f', 3) + QStringLiteral("mm");
}

QString rgb(QRgb c)
{
    return QColor(c).name(QColor::HexRgb);
}

// XML 1.0 has no place for most control characters: a memo holding one loses it here.
QString xmlSafe(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if ((c.unicode() >= 0x20 && !c.isSurrogate() && c.unicode() < 0xfffe) ||
                   c == u'\t' || c == u'\n') {
            out += c;
        }
    }
    return out;
}

// One paragraph: runs of blanks and tabs as OpenDocument keeps them.
void writeLine(QXmlStreamWriter &xml, const QString &line)
{
    xml.writeStartElement(kText, QStringLiteral("p"));
    QString run;
    for (qsizetype i = 0; i < line.size();) {
        if (line[i] == u'\t') {
            xml.writeCharacters(run), run.clear();
            xml.writeEmptyElement(kText, QStringLiteral("tab"));
            ++i;
            continue;
        }
        if (line[i] != u' ') {
            run += line[i++];
            continue;
        }
        qsizetype n = 0;
        while (i + n < line.size() && line[i + n] == u' ')
            ++n;
        const bool lone = n == 1 && i > 0 && i + 1 < line.size();
        if (lone) {
            run += u' ';
        } else {
            xml.writeCharacters(run), run.clear();
            xml.writeEmptyElement(kText, QStringLiteral("s"));
            xml.writeAttribute(kText, QStringLiteral("c"), QString::number(n));
        }
        i += n;
    }
    xml.writeCharacters(run);
    xml.writeEndElement();
}

void writeParagraphs(QXmlStreamWriter &xml, const QString &text)
{
    QString unified = xmlSafe(
        QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n'));
    for (const QString &line : unified.split(u'\n'))
        writeLine(xml, line);
}

QString borderOf(const Stroke &s)
{
    const char *style = "solid";
    switch (s.style) {
    case StrokeStyle::Solid:
        break;
    case StrokeStyle::Dash:
    case StrokeStyle::DashDot:
    case StrokeStyle::DashDotDot:
        style = "dashed";
        break;
    case StrokeStyle::Dot:
        style = "dotted";
        break;
    case StrokeStyle::Double:
        style = "double";
        break;
    }
    return QStringLiteral("%1 %2 %3")
        .arg(mm(std::max(0.05, double(s.widthMm))), QLatin1String(style), rgb(s.color));
}

// Style names given on first use, the prefix and a number, kept in the order given.
template <typename Key> class StyleNames
{
public:
    explicit StyleNames(QString prefix) : m_prefix(std::move(prefix)) {}

    // The key's name; added, when given, tells whether it was named just now.
    QString name(const Key &key, bool *added = nullptr)
    {
        auto it = m_names.constFind(key);
        const bool isNew = it == m_names.constEnd();
        if (isNew) {
            it = m_names.insert(key, m_prefix + QString::number(m_names.size() + 1));
            m_order.push_back(key);
        }
        if (added)
            *added = isNew;
        return *it;
    }
    // The name of a key already named.
    QString value(const Key &key) const { return m_names.value(key); }
    const std::vector<Key> &keys() const { return m_order; }

private:
    QString m_prefix;
    QHash<Key, QString> m_names;
    std::vector<Key> m_order;
};

// Looks and number formats as named styles, each written once into styles.xml after the
// cells that use them: the cells stream out without waiting for the list to be complete.
class Styles
{
public:
    explicit Styles(const PreparedReport &report) : m_report(report) {}

    QString cellStyle(const CellLook &look) { return m_cells.name(look); }

    void write(QXmlStreamWriter &xml)
    {
        for (const CellLook &look : m_cells.keys())
            if (look.format.kind != CellNumberFormat::Kind::General)
                m_data.name(look.format);
        for (const CellNumberFormat &f : m_data.keys())
            writeDataStyle(xml, f, m_data.value(f));
        for (const CellLook &look : m_cells.keys())
            writeCellStyle(xml, look, m_cells.value(look));
    }

private:
    static void literal(QXmlStreamWriter &xml, const QString &text)
    {
        if (!text.isEmpty())
            xml.writeTextElement(kNumber, QStringLiteral("text"), xmlSafe(text));
    }

    static void writeDataStyle(QXmlStreamWriter &xml, const CellNumberFormat &f,
                               const QString &name)
    {
        const bool date = f.kind == CellNumberFormat::Kind::Date;
        xml.writeStartElement(kNumber,
                              date ? QStringLiteral("date-style") : QStringLiteral("number-style"));
        xml.writeAttribute(kStyle, QStringLiteral("name"), name);
        if (!f.language.isEmpty()) {
            xml.writeAttribute(kNumber, QStringLiteral("language"), f.language);
            xml.writeAttribute(kNumber, QStringLiteral("country"),
                               f.language == u"ru" ? QStringLiteral("RU") : QStringLiteral("US"));
        }
        if (!date) {
            literal(xml, f.prefix);
            const bool scientific = f.exponentDigits > 0;
            xml.writeEmptyElement(kNumber, scientific ? QStringLiteral("scientific-number")
                                                      : QStringLiteral("number"));
            xml.writeAttribute(kNumber, QStringLiteral("decimal-places"),
                               QString::number(f.decimals));
            xml.writeAttribute(kNumber, QStringLiteral("min-decimal-places"),
                               QString::number(f.decimals));
            xml.writeAttribute(kNumber, QStringLiteral("min-integer-digits"),
                               QString::number(f.integerDigits));
            if (f.grouping)
                xml.writeAttribute(kNumber, QStringLiteral("grouping"), QStringLiteral("true"));
            if (scientific)
                xml.writeAttribute(kNumber, QStringLiteral("min-exponent-digits"),
                                   QString::number(f.exponentDigits));
            literal(xml, f.suffix);
            xml.writeEndElement();
            return;
        }
        using Part = DatePart::Kind;
        for (const DatePart &p : f.date) {
            // By DatePart::Kind: a month by number and by name are one element.
            static const char *const elements[] = {
                "", "day", "day-of-week", "month", "month", "year", "hours", "minutes", "seconds"};
            if (p.kind == Part::Text) {
                literal(xml, p.text);
                continue;
            }
            const char *element = elements[size_t(p.kind)];
            xml.writeEmptyElement(kNumber, QLatin1String(element));
            if (p.isLong)
                xml.writeAttribute(kNumber, QStringLiteral("style"), QStringLiteral("long"));
            if (p.kind == Part::MonthName)
                xml.writeAttribute(kNumber, QStringLiteral("textual"), QStringLiteral("true"));
        }
        xml.writeEndElement();
    }

    void writeCellStyle(QXmlStreamWriter &xml, const CellLook &look, const QString &name)
    {
        xml.writeStartElement(kStyle, QStringLiteral("style"));
        xml.writeAttribute(kStyle, QStringLiteral("name"), name);
        xml.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("table-cell"));
        if (look.format.kind != CellNumberFormat::Kind::General)
            xml.writeAttribute(kStyle, QStringLiteral("data-style-name"),
                               m_data.value(look.format));

        xml.writeEmptyElement(kStyle, QStringLiteral("table-cell-properties"));
        if (qAlpha(look.fill))
            xml.writeAttribute(kFo, QStringLiteral("background-color"), rgb(look.fill));
        static const char *const sides[4] = {"border-left", "border-right", "border-top",
                                             "border-bottom"};
        for (size_t side = 0; side < 4; ++side)
            if (look.borders[side] < m_report.strokes.size())
                xml.writeAttribute(kFo, QLatin1String(sides[side]),
                                   borderOf(m_report.strokes[look.borders[side]]));
        xml.writeAttribute(kStyle, QStringLiteral("vertical-align"),
                           look.vAlign == VAlign::Top      ? QStringLiteral("top")
                           : look.vAlign == VAlign::Bottom ? QStringLiteral("bottom")
                                                           : QStringLiteral("middle"));
        if (look.wrap)
            xml.writeAttribute(kFo, QStringLiteral("wrap-option"), QStringLiteral("wrap"));
        if (look.rotation)
            xml.writeAttribute(kStyle, QStringLiteral("rotation-angle"),
                               QString::number(look.rotation));
        xml.writeAttribute(kStyle, QStringLiteral("text-align-source"), QStringLiteral("fix"));
        xml.writeAttribute(kStyle, QStringLiteral("repeat-content"), QStringLiteral("false"));

        xml.writeEmptyElement(kStyle, QStringLiteral("paragraph-properties"));
        xml.writeAttribute(kFo, QStringLiteral("text-align"),
                           look.hAlign == HAlign::Left     ? QStringLiteral("start")
                           : look.hAlign == HAlign::Right  ? QStringLiteral("end")
                           : look.hAlign == HAlign::Center ? QStringLiteral("center")
                                                           : QStringLiteral("justify"));
        if (look.font < m_report.fonts.size()) {
            const QFont &font = m_report.fonts[look.font];
            xml.writeEmptyElement(kStyle, QStringLiteral("text-properties"));
            xml.writeAttribute(kFo, QStringLiteral("font-family"), xmlSafe(font.family()));
            xml.writeAttribute(kFo, QStringLiteral("font-size"),
                               QString::number(font.pointSizeF()) + QStringLiteral("pt"));
            xml.writeAttribute(kFo, QStringLiteral("font-weight"),
                               font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"));
            xml.writeAttribute(kFo, QStringLiteral("font-style"),
                               font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"));
            if (font.underline()) {
                xml.writeAttribute(kStyle, QStringLiteral("text-underline-style"),
                                   QStringLiteral("solid"));
                xml.writeAttribute(kStyle, QStringLiteral("text-underline-width"),
                                   QStringLiteral("auto"));
                xml.writeAttribute(kStyle, QStringLiteral("text-underline-color"),
                                   QStringLiteral("font-color"));
            }
            if (font.strikeOut())
                xml.writeAttribute(kStyle, QStringLiteral("text-line-through-style"),
                                   QStringLiteral("solid"));
            xml.writeAttribute(kFo, QStringLiteral("color"), rgb(look.color));
        }
        xml.writeEndElement();
    }

    const PreparedReport &m_report;
    StyleNames<CellLook> m_cells{QStringLiteral("Report")};
    StyleNames<CellNumberFormat> m_data{QStringLiteral("N")};
};

// Row heights (and whether a page starts there) as automatic row styles, known before the
// first cell from the grid's edges alone.
class RowStyles
{
public:
    QString name(double heightMm, bool pageStart)
    {
        return m_names.name(Key{std::llround(heightMm * 1000), pageStart});
    }

    void write(QXmlStreamWriter &xml) const
    {
        for (const Key &key : m_names.keys()) {
            xml.writeStartElement(kStyle, QStringLiteral("style"));
            xml.writeAttribute(kStyle, QStringLiteral("name"), m_names.value(key));
            xml.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("table-row"));
            xml.writeEmptyElement(kStyle, QStringLiteral("table-row-properties"));
            xml.writeAttribute(kStyle, QStringLiteral("row-height"), mm(double(key.first) / 1000));
            xml.writeAttribute(kStyle, QStringLiteral("use-optimal-row-height"),
                               QStringLiteral("false"));
            if (key.second)
                xml.writeAttribute(kFo, QStringLiteral("break-before"), QStringLiteral("page"));
            xml.writeEndElement();
        }
    }

private:
    using Key = std::pair<qint64, bool>;
    StyleNames<Key> m_names{QStringLiteral("ro")};
};

QString sheetName(int sheet)
{
    return sheet == 0 ? QStringLiteral("Report") : QStringLiteral("Report (%1)").arg(sheet + 1);
}

// content.xml, streamed page by page: cells, their values, the pictures anchored in them.
class ContentWriter
{
public:
    ContentWriter(const PreparedReport &report, const SheetGrid &grid, ZipArchive &zip,
                  Styles &styles)
        : m_report(report), m_grid(grid), m_zip(zip), m_styles(styles), m_renderer(report),
          m_spool(openSpoolFile("ods")), m_xml(m_spool.get())
    {
    }

    // The part, written to a temporary file as the pages come: a long report is never held
    // whole.
    std::unique_ptr<QTemporaryFile> write(QStringList &pictureFiles)
    {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(kOffice, QStringLiteral("document-content"));
        declare(m_xml);
        m_xml.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.2"));
        writeAutomaticStyles();
        m_xml.writeStartElement(kOffice, QStringLiteral("body"));
        m_xml.writeStartElement(kOffice, QStringLiteral("spreadsheet"));
        int sheet = -1;
        for (int p = 0; p < m_grid.pageCount(); ++p) {
            if (m_grid.pageSheet(p) != sheet) {
                if (sheet >= 0)
                    m_xml.writeEndElement();
                sheet = m_grid.pageSheet(p);
                startTable(sheet);
            }
            writePage(p, p > 0 && m_grid.pageSheet(p - 1) == sheet);
        }
        if (sheet < 0)
            startTable(0);
        m_xml.writeEndElement(); // table
        m_xml.writeEndDocument();
        if (m_spool->error() != QFileDevice::NoError || !m_spool->flush())
            throw spoolFailure(*m_spool);
        pictureFiles = m_pictureFiles;
        return std::move(m_spool);
    }

private:
    void writeAutomaticStyles()
    {
        m_xml.writeStartElement(kOffice, QStringLiteral("automatic-styles"));
        // Every row's style is known from the grid's edges before the first cell.
        for (int s = 0; s < m_grid.sheetCount(); ++s) {
            const std::vector<double> heights = m_grid.sheetRowHeightsMm(s);
            for (double h : heights)
                m_rows.name(h, false);
            for (int p = 1; p < m_grid.pageCount(); ++p) {
                const auto first = size_t(m_grid.pageFirstRow(p));
                if (m_grid.pageSheet(p) == s && m_grid.pageSheet(p - 1) == s &&
                    first < heights.size())
                    m_rows.name(heights[first], true);
            }
        }
        m_rows.write(m_xml);

        const std::vector<double> &widths = m_grid.columnWidthsMm();
        for (size_t c = 0; c < widths.size(); ++c) {
            const QString width = mm(widths[c]);
            bool added = false;
            const QString name = m_columns.name(width, &added);
            if (!added)
                continue;
            m_xml.writeStartElement(kStyle, QStringLiteral("style"));
            m_xml.writeAttribute(kStyle, QStringLiteral("name"), name);
            m_xml.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("table-column"));
            m_xml.writeEmptyElement(kStyle, QStringLiteral("table-column-properties"));
            m_xml.writeAttribute(kStyle, QStringLiteral("column-width"), width);
            m_xml.writeEndElement();
        }

        m_xml.writeStartElement(kStyle, QStringLiteral("style"));
        m_xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("ta1"));
        m_xml.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("table"));
        m_xml.writeAttribute(kStyle, QStringLiteral("master-page-name"), QStringLiteral("Default"));
        m_xml.writeEmptyElement(kStyle, QStringLiteral("table-properties"));
        m_xml.writeAttribute(kTable, QStringLiteral("display"), QStringLiteral("true"));
        m_xml.writeEndElement();

        m_xml.writeStartElement(kStyle, QStringLiteral("style"));
        m_xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("gr1"));
        m_xml.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("graphic"));
        m_xml.writeEmptyElement(kStyle, QStringLiteral("graphic-properties"));
        m_xml.writeAttribute(kDraw, QStringLiteral("stroke"), QStringLiteral("none"));
        m_xml.writeAttribute(kDraw, QStringLiteral("fill"), QStringLiteral("none"));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    void startTable(int sheet)
    {
        m_xml.writeStartElement(kTable, QStringLiteral("table"));
        m_xml.writeAttribute(kTable, QStringLiteral("name"), sheetName(sheet));
        m_xml.writeAttribute(kTable, QStringLiteral("style-name"), QStringLiteral("ta1"));
        for (double w : m_grid.columnWidthsMm()) {
            m_xml.writeEmptyElement(kTable, QStringLiteral("table-column"));
            m_xml.writeAttribute(kTable, QStringLiteral("style-name"), m_columns.value(mm(w)));
        }
    }

    void writePage(int index, bool breakBefore)
    {
        const SheetPage page = m_grid.page(index);
        const int nCols = int(m_grid.columnWidthsMm().size());
        std::vector<int> coveredTo(size_t(nCols), -1); // the last row a merge covers
        std::vector<const SheetPicture *> pictures;
        for (const SheetPicture &p : page.pictures)
            pictures.push_back(&p);
        std::stable_sort(pictures.begin(), pictures.end(), [](const auto *a, const auto *b) {
            return std::pair(a->row, a->col) < std::pair(b->row, b->col);
        });
        size_t next = 0, nextPicture = 0;
        for (size_t r = 0; r < page.rowHeightsMm.size(); ++r) {
            const int row = page.firstRow + int(r);
            m_xml.writeStartElement(kTable, QStringLiteral("table-row"));
            m_xml.writeAttribute(kTable, QStringLiteral("style-name"),
                                 m_rows.name(page.rowHeightsMm[r], breakBefore && r == 0));
            // Runs of plain empty or covered cells go out as one element each.
            int run = 0, written = 0;
            bool runCovered = false;
            const auto flush = [&]() {
                if (run > 0)
                    emptyCells(run, runCovered);
                written += run;
                run = 0;
            };
            for (int c = 0; c < nCols; ++c) {
                std::vector<const SheetPicture *> here;
                while (nextPicture < pictures.size() && pictures[nextPicture]->row == row &&
                       pictures[nextPicture]->col == c)
                    here.push_back(pictures[nextPicture++]);
                const bool starts = next < page.cells.size() && page.cells[next].row == row &&
                                    page.cells[next].col == c;
                const bool covered = !starts && coveredTo[size_t(c)] >= row;
                if (!starts && here.empty()) {
                    if (run > 0 && runCovered != covered)
                        flush();
                    runCovered = covered;
                    ++run;
                    continue;
                }
                flush();
                ++written;
                if (!starts) {
                    m_xml.writeStartElement(kTable, covered ? QStringLiteral("covered-table-cell")
                                                            : QStringLiteral("table-cell"));
                    frames(here, index);
                    m_xml.writeEndElement();
                    continue;
                }
                const SheetCell &cell = page.cells[next++];
                writeCell(cell, index, here);
                for (int cc = cell.col; cc <= cell.lastCol && cc < nCols; ++cc)
                    coveredTo[size_t(cc)] = cell.lastRow;
            }
            // Trailing plain cells are left out; a row holds at least one cell.
            if (run > 0 && (runCovered || written == 0))
                flush();
            m_xml.writeEndElement(); // row
        }
    }

    void emptyCells(int count, bool covered)
    {
        m_xml.writeEmptyElement(kTable, covered ? QStringLiteral("covered-table-cell")
                                                : QStringLiteral("table-cell"));
        if (count > 1)
            m_xml.writeAttribute(kTable, QStringLiteral("number-columns-repeated"),
                                 QString::number(count));
    }

    void writeCell(const SheetCell &cell, int page, const std::vector<const SheetPicture *> &here)
    {
        m_xml.writeStartElement(kTable, QStringLiteral("table-cell"));
        m_xml.writeAttribute(kTable, QStringLiteral("style-name"), m_styles.cellStyle(cell.look));
        if (cell.isMerged()) {
            m_xml.writeAttribute(kTable, QStringLiteral("number-columns-spanned"),
                                 QString::number(cell.lastCol - cell.col + 1));
            m_xml.writeAttribute(kTable, QStringLiteral("number-rows-spanned"),
                                 QString::number(cell.lastRow - cell.row + 1));
        }
        const SheetValue &v = cell.value;
        if (cell.object >= 0) {
            switch (v.kind) {
            case CellValue::Number:
                m_xml.writeAttribute(kOffice, QStringLiteral("value-type"),
                                     QStringLiteral("float"));
                m_xml.writeAttribute(kOffice, QStringLiteral("value"),
                                     QString::number(v.number, 'g', 17));
                break;
            case CellValue::Date:
                m_xml.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("date"));
                m_xml.writeAttribute(kOffice, QStringLiteral("date-value"),
                                     delphiDateTime(v.number).toString(Qt::ISODateWithMs));
                break;
            case CellValue::Text:
                // A string cell: a text that begins with "=" stays that text, never a formula.
                m_xml.writeAttribute(kOffice, QStringLiteral("value-type"),
                                     QStringLiteral("string"));
                break;
            }
        }
        frames(here, page);
        if (cell.object >= 0 && !v.text.isEmpty())
            writeParagraphs(m_xml, v.text);
        m_xml.writeEndElement();
    }

    void frames(const std::vector<const SheetPicture *> &here, int page)
    {
        for (const SheetPicture *p : here) {
            const QByteArray png = objectPng(m_renderer, m_report, page, p->box);
            if (png.isEmpty())
                continue;
            const QString file = QStringLiteral("Pictures/%1.png").arg(m_pictureFiles.size() + 1);
            m_zip.add(file, png, true);
            m_pictureFiles.push_back(file);
            m_xml.writeStartElement(kDraw, QStringLiteral("frame"));
            m_xml.writeAttribute(kDraw, QStringLiteral("style-name"), QStringLiteral("gr1"));
            m_xml.writeAttribute(kDraw, QStringLiteral("name"),
                                 QStringLiteral("Picture %1").arg(m_pictureFiles.size()));
            m_xml.writeAttribute(kDraw, QStringLiteral("z-index"),
                                 QString::number(m_pictureFiles.size() - 1));
            m_xml.writeAttribute(kSvg, QStringLiteral("x"), mm(p->dxMm));
            m_xml.writeAttribute(kSvg, QStringLiteral("y"), mm(p->dyMm));
            m_xml.writeAttribute(kSvg, QStringLiteral("width"), mm(p->box.w));
            m_xml.writeAttribute(kSvg, QStringLiteral("height"), mm(p->box.h));
            m_xml.writeStartElement(kDraw, QStringLiteral("image"));
            m_xml.writeAttribute(kXlink, QStringLiteral("href"), file);
            m_xml.writeAttribute(kXlink, QStringLiteral("type"), QStringLiteral("simple"));
            m_xml.writeAttribute(kXlink, QStringLiteral("show"), QStringLiteral("embed"));
            m_xml.writeAttribute(kXlink, QStringLiteral("actuate"), QStringLiteral("onLoad"));
            m_xml.writeEndElement();
            m_xml.writeEndElement();
        }
    }

    const PreparedReport &m_report;
    const SheetGrid &m_grid;
    ZipArchive &m_zip;
    Styles &m_styles;
    PageRenderer m_renderer;
    RowStyles m_rows;
    StyleNames<QString> m_columns{QStringLiteral("co")};
    QStringList m_pictureFiles;
    std::unique_ptr<QTemporaryFile> m_spool;
    QXmlStreamWriter m_xml;
};

QByteArray stylesXml(const PreparedReport &report, const SheetGrid &grid, Styles &styles)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement(kOffice, QStringLiteral("document-styles"));
    declare(xml);
    xml.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeStartElement(kOffice, QStringLiteral("styles"));
    styles.write(xml);
    xml.writeEndElement();

    PreparedPage first;
    first.sizeMm = QSizeF(210, 297);
    const PreparedPage &page = report.pages.empty() ? first : report.pages.front();
    const QMarginsF margins = grid.printMarginsMm();
    xml.writeStartElement(kOffice, QStringLiteral("automatic-styles"));
    xml.writeStartElement(kStyle, QStringLiteral("page-layout"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("pm1"));
    xml.writeEmptyElement(kStyle, QStringLiteral("page-layout-properties"));
    xml.writeAttribute(kFo, QStringLiteral("page-width"), mm(page.sizeMm.width()));
    xml.writeAttribute(kFo, QStringLiteral("page-height"), mm(page.sizeMm.height()));
    xml.writeAttribute(kStyle, QStringLiteral("print-orientation"),
                       page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    xml.writeAttribute(kFo, QStringLiteral("margin-left"), mm(margins.left()));
    xml.writeAttribute(kFo, QStringLiteral("margin-top"), mm(margins.top()));
    xml.writeAttribute(kFo, QStringLiteral("margin-right"), mm(margins.right()));
    xml.writeAttribute(kFo, QStringLiteral("margin-bottom"), mm(margins.bottom()));
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeStartElement(kOffice, QStringLiteral("master-styles"));
    xml.writeStartElement(kStyle, QStringLiteral("master-page"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("Default"));
    xml.writeAttribute(kStyle, QStringLiteral("page-layout-name"), QStringLiteral("pm1"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QByteArray metaXml()
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement(kOffice, QStringLiteral("document-meta"));
    declare(xml);
    xml.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeStartElement(kOffice, QStringLiteral("meta"));
    xml.writeTextElement(kMeta, QStringLiteral("generator"), QStringLiteral("Vantrel"));
    xml.writeTextElement(kMeta, QStringLiteral("creation-date"),
                         QDateTime::currentDateTime().toString(Qt::ISODate));
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

} // namespace

void writeOds(const PreparedReport &report, const QString &path)
{
    const SheetGrid grid(report);
    ZipArchive zip;
    zip.add(QStringLiteral("mimetype"), kMimeType.toLatin1(), true);
    Styles styles(report);
    QStringList pictures;
    {
        ContentWriter content(report, grid, zip, styles);
        zip.addJoined(QStringLiteral("content.xml"), {}, content.write(pictures));
    }
    zip.add(QStringLiteral("styles.xml"), stylesXml(report, grid, styles));
    zip.add(QStringLiteral("meta.xml"), metaXml());
    zip.add(QStringLiteral("META-INF/manifest.xml"),
            openDocumentManifest(kMimeType, QStringLiteral("1.2"), pictures));
    zip.finish(path);
}

} // namespace report
