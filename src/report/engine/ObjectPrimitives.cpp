#include "ObjectPrimitives.h"

#include "ChartPicture.h"
#include "report/template/DotMatrix.h"

#include "platform/PathIgnoringCase.h"
#include "platform/RegularFile.h"
#include "platform/VclColor.h"
#include "report/barcode/Barcode.h"
#include "report/data/ReportDataSet.h"
#include "report/expr/TextLimit.h"
#include "report/expr/ValueText.h"

#include <QFileInfo>
#include <QImage>
#include <QLocale>

#include <cmath>

namespace report {

namespace {

bool isStretching(const ReportObject &o)
{
    return o.stretchMode != StretchMode::DontStretch || o.canGrow || o.canShrink;
}

// The box, turned about its centre for the text's rotation (a quarter turn swaps sides).
TextBoxOptions boxOptions(const ReportObject &o)
{
    TextBoxOptions t;
    t.gapXMm = unitsToMm(o.gapX);
    t.gapYMm = unitsToMm(o.gapY);
    t.lineSpacingMm = unitsToMm(o.lineSpacing);
    t.charSpacingMm = unitsToMm(o.charSpacing);
    if (o.className.startsWith(u"TfrxDMP"))
        t.linePitchMm = unitsToMm(kCharCellHeight);
    t.hAlign = o.hAlign;
    t.vAlign = o.vAlign;
    t.wordWrap = o.wordWrap && !o.autoWidth;
    t.rotation = o.rotation;
    return t;
}

} // namespace

ObjectPrimitives::ObjectPrimitives(PreparedReport &out, ExpressionContext &context,
                                   const QString &fileName, const QString &folder,
                                   const LayoutTexts &texts, TextMeasure *measure)
    : m_out(out), m_context(context), m_fileName(fileName), m_folder(folder), m_texts(texts),
      m_ownMeasure(measure ? nullptr : std::make_unique<TextMeasure>()),
      m_measure(measure ? *measure : *m_ownMeasure)
{
}

QColor ObjectPrimitives::color(qint32 vcl) const
{
    return vclColor(vcl, m_palette);
}

void ObjectPrimitives::note(const ReportObject &object, const QString &message)
{
    m_out.addNote(
        QStringLiteral("%1 in %2: %3").arg(object.name, QFileInfo(m_fileName).fileName(), message));
}

const MemoText &ObjectPrimitives::memo(const ReportObject &o)
{
    auto it = m_memos.find(&o);
    if (it == m_memos.end() || it->text != o.text || it->field != o.dataField) {
        QString text = o.text;
        // A memo bound to a field with no text of its own prints the field.
        if (text.isEmpty() && !o.dataField.isEmpty())
            text = QStringLiteral("[%1.\"%2\"]")
                       .arg(o.dataSetName.isEmpty() ? ReportDataSet::reportAlias() : o.dataSetName,
                            o.dataField);
        it = m_memos.insert(
            &o, CompiledMemo{o.text, o.dataField,
                             MemoText::compile(text, o.expressionDelimiters, o.allowExpressions)});
    }
    return it->memo;
}

const Expression &ObjectPrimitives::highlight(const ReportObject &o)
{
    auto it = m_highlights.find(&o);
    if (it == m_highlights.end())
        it = m_highlights.insert(&o, o.highlight.condition.trimmed().isEmpty()
                                         ? Expression()
                                         : Expression::parse(o.highlight.condition));
    return it.value();
}

ObjectPrimitives::MemoLook ObjectPrimitives::look(const ReportObject &o)
{
    MemoLook l;
    ReportFont font = o.font;
    l.fill = o.fill.backColor;
    l.hidden = false;
    const Expression &h = highlight(o);
    if (!h.isEmpty()) {
        const EvalResult r = h.evaluate(m_context);
        if (!r.ok)
            note(o, m_texts.highlightFailed.arg(o.highlight.condition, r.error));
        else if (isTrue(r)) {
            if (o.highlight.hasFont)
                font = o.highlight.font;
            if (o.highlight.fillColor != kColorNone)
                l.fill = o.highlight.fillColor;
            l.hidden = !o.highlight.visible;
        }
    }
    l.style.face = font.name;
    l.style.pointSize = font.pickedPointSize();
    l.style.styleBits = font.style;
    l.style.color = color(font.color).rgba();
    return l;
}

// HideZeros: a memo that prints one value and nothing else shows nothing for a zero.
bool ObjectPrimitives::isHiddenZero(const ReportObject &o)
{
    const MemoPart *value = nullptr;
    for (const MemoPart &part : memo(o).parts()) {
        if (!part.isExpression) {
            if (!part.text.trimmed().isEmpty())
                return false;
        } else if (value) {
            return false;
        } else {
            value = &part;
        }
    }
    if (!value)
        return false;
    const EvalResult r = value->expression.evaluate(m_context);
    double number = 1;
    return r.ok && r.value.isNumber() && r.value.toNumber(&number) && number == 0;
}

MemoResult ObjectPrimitives::memoResult(const ReportObject &o)
{
    if (o.hideZeros && isHiddenZero(o))
        return {};
    MemoResult r = memo(o).evaluate(m_context, o.displayFormat, o.formats);
    for (const QString &e : r.errors)
        note(o, e);
    if (r.cut)
        note(o,
             m_texts.textCut.arg(QLocale(QLocale::English).toString(qint64(kMaxMemoTextLength))));
    return r;
}

TextBlock ObjectPrimitives::memoBlock(const ReportObject &o, double widthMm, double maxHeightMm)
{
    return memoBlock(o, widthMm, maxHeightMm, look(o), memoResult(o).text);
}

TextBlock ObjectPrimitives::memoBlock(const ReportObject &o, double widthMm, double maxHeightMm,
                                      const MemoLook &l, const QString &text)
{
    std::vector<StyledRun> runs =
        o.allowHtmlTags ? htmlRuns(text, l.style) : std::vector<StyledRun>{{text, l.style}};
    TextBoxOptions options = boxOptions(o);
    options.maxHeightMm = maxHeightMm;
    const int rot = ((o.rotation % 360) + 360) % 360;
    const double width = (rot == 90 || rot == 270) ? unitsToMm(o.height) : widthMm;
    return TextBlock(m_measure, m_out, std::move(runs), options, width);
}

double ObjectPrimitives::neededHeight(const ReportObject &o, double widthMm)
{
    const double own = unitsToMm(o.height);
    if (o.kind == ObjectKind::Table && o.visible) {
        double rows = 0;
        for (double h : tableRowHeights(o))
            rows += h;
        return std::max(own, rows);
    }
    if ((o.kind != ObjectKind::Memo && o.kind != ObjectKind::SysMemo) || !isStretching(o) ||
        !o.visible)
        return own;
    const TextBlock block = memoBlock(o, widthMm, m_tallestText);
    const double text = block.heightMm();
    if (o.canShrink && text < own)
        return text;
    return std::max(own, text);
}

quint16 ObjectPrimitives::stroke(const ReportFrame &frame)
{
    Stroke s;
    s.color = color(frame.color).rgba();
    s.widthMm = float(std::max(unitsToMm(frame.width), 0.05));
    s.style = frame.style;
    return m_out.strokeIndex(s);
}

void ObjectPrimitives::addBox(PreparedPage &page, const ReportFill &fill, const ReportFrame &frame,
                              const QRectF &box)
{
    if (fill.gradient) {
        PageItem g;
        g.kind = ItemKind::Gradient;
        g.x = float(box.x()), g.y = float(box.y()), g.w = float(box.width());
        g.h = float(box.height());
        g.fill = color(fill.startColor).rgba();
        g.fill2 = color(fill.endColor).rgba();
        g.flags = fill.gradientStyle == GradientStyle::Vertical   ? 1
                  : fill.gradientStyle == GradientStyle::Elliptic ? 2
                                                                  : 0;
        page.items.push_back(g);
    } else if (fill.backColor != kColorNone) {
        PageItem r;
        r.kind = ItemKind::Rect;
        r.x = float(box.x()), r.y = float(box.y()), r.w = float(box.width());
        r.h = float(box.height());
        r.fill = color(fill.backColor).rgba();
        page.items.push_back(r);
    }
    if (!(frame.typ & 15))
        return;
    PageItem f;
    f.kind = ItemKind::Frame;
    f.x = float(box.x()), f.y = float(box.y()), f.w = float(box.width());
    f.h = float(box.height());
    if (!frame.sidesDiffer()) {
        f.flags = quint8(frame.typ & 15);
        f.stroke = stroke(frame);
        page.items.push_back(f);
        return;
    }
    // Sides with lines of their own: one frame item a side.
    for (int side = 0; side < 4; ++side) {
        if (!(frame.typ & (1 << side)))
            continue;
        const ReportFrameLine &l = frame.lines[size_t(side)];
        ReportFrame one = frame;
        one.color = l.color, one.width = l.width, one.style = l.style;
        f.flags = quint8(1 << side);
        f.stroke = stroke(one);
        page.items.push_back(f);
    }
}

void ObjectPrimitives::addBandBox(PreparedPage &page, const ReportFill &fill,
                                  const ReportFrame &frame, const QRectF &box)
{
    const auto first = qint32(page.items.size());
    addBox(page, fill, frame, box);
    if (qint32(page.items.size()) == first)
        return;
    PageObject b = objectAt(ObjectRole::Box, box, first, page);
    if (!fill.gradient && fill.backColor != kColorNone)
        b.fill = color(fill.backColor).rgba();
    setFrame(b, frame);
    page.objects.push_back(b);
}

PageObject ObjectPrimitives::objectAt(ObjectRole role, const QRectF &box, qint32 firstItem,
                                      const PreparedPage &page)
{
    PageObject ob;
    ob.role = role;
    ob.x = float(box.x()), ob.y = float(box.y()), ob.w = float(box.width());
    ob.h = float(box.height());
    ob.firstItem = firstItem;
    ob.itemCount = qint32(page.items.size()) - firstItem;
    return ob;
}

void ObjectPrimitives::setFrame(PageObject &ob, const ReportFrame &frame)
{
    ob.frameSides = quint8(frame.typ & 15);
    if (ob.frameSides)
        ob.stroke = stroke(frame);
}

void ObjectPrimitives::addObject(PreparedPage &page, const ReportObject &o, const QRectF &box,
                                 double limit)
{
    if (!o.visible)
        return;
    const auto first = qint32(page.items.size());
    // Memos say what they are themselves; the rest are known by their kind.
    ObjectRole role = ObjectRole::Picture;
    switch (o.kind) {
    case ObjectKind::Memo:
    case ObjectKind::SysMemo:
        addMemo(page, o, box, limit);
        return;
    case ObjectKind::Line:
        addLine(page, o, box);
        role = ObjectRole::Drawing;
        break;
    case ObjectKind::Shape:
        addShape(page, o, box.normalized());
        role = ObjectRole::Drawing;
        break;
    case ObjectKind::Picture:
        addBox(page, o.fill, ReportFrame(), box);
        addPicture(page, o, box);
        addBox(page, ReportFill(), o.frame, box);
        break;
    case ObjectKind::Gradient: {
        ReportFill fill = o.fill;
        fill.gradient = true;
        addBox(page, fill, o.frame, box);
        break;
    }
    case ObjectKind::BarCode:
    case ObjectKind::BarCode2D:
        addBox(page, o.fill, ReportFrame(), box);
        addBarcode(page, o, box);
        addBox(page, ReportFill(), o.frame, box);
        break;
    case ObjectKind::Table:
        addTable(page, o, box, limit);
        return;
    case ObjectKind::Other:
        if (const ChartValues *chart = m_charts ? m_charts->find(&o) : nullptr) {
            addBox(page, o.fill, ReportFrame(), box);
            addChartPicture(m_out, page, o, *chart, box.normalized(), m_texts.chartCaption);
            addBox(page, ReportFill(), o.frame, box);
            break;
        }
        m_out.addNote(
            m_texts.objectNotDrawn.arg(o.name, o.className, QFileInfo(m_fileName).fileName()));
        return;
    }
    if (qint32(page.items.size()) > first)
        page.objects.push_back(objectAt(role, box.normalized(), first, page));
}

const TableGrid &ObjectPrimitives::tableGrid(const ReportObject &table)
{
    auto it = m_tables.find(&table);
    if (it == m_tables.end())
        it = m_tables.emplace(&table, TableGrid(table)).first;
    return it->second;
}

std::vector<double> ObjectPrimitives::tableRowHeights(const ReportObject &table)
{
    return tableGrid(table).rowHeights([this](const ReportObject &cell, double widthMm) {
        return memoBlock(cell, widthMm, m_tallestText).heightMm();
    });
}

// Every cell is a memo of its own in its box: the outputs that rebuild objects get one
// text a cell, and the spreadsheets one cell (merged over a span) for each.
void ObjectPrimitives::addTable(PreparedPage &page, const ReportObject &o, const QRectF &box,
                                double limit, int firstRow, int rowCount, bool grown)
{
    const TableGrid &grid = tableGrid(o);
    // Rows grow only where the band stretched the table.
    const bool part = rowCount >= 0;
    if (!part)
        grown = std::abs(box.height() - unitsToMm(o.height)) > 1e-6;
    const std::vector<double> tops =
        TableGrid::edges(grown ? tableRowHeights(o) : grid.savedRowHeights());
    // A part of a table split over pages: its rows from the part's top; a cell spanning
    // rows past the part ends with it.
    const int endRow = part ? firstRow + rowCount : int(tops.size()) - 1;
    const QPointF origin(box.left(), box.top() - tops[size_t(firstRow)]);
    for (const TableGrid::Cell &c : grid.cells()) {
        if (c.row < firstRow)
            continue;
        if (c.row >= endRow)
            break;
        QRectF cellBox = grid.box(c, origin, tops);
        if (part)
            cellBox.setBottom(std::min(cellBox.bottom(), origin.y() + tops[size_t(endRow)]));
        if (cellBox.top() >= limit)
            break;
        if (c.cell->visible)
            addMemo(page, *c.cell, cellBox, limit);
    }
}

std::vector<double> ObjectPrimitives::splitLineHeights(const ReportObject &o, double widthMm,
                                                       bool stretched, double *gapY)
{
    if (o.kind == ObjectKind::Table) {
        *gapY = 0;
        return stretched ? tableRowHeights(o) : tableGrid(o).savedRowHeights();
    }
    // Every line: a memo that goes on over pages is not held to one page's height.
    const TextBlock block = memoBlock(o, widthMm, std::numeric_limits<double>::infinity());
    std::vector<double> out;
    out.reserve(size_t(block.lineCount()));
    for (int i = 0; i < block.lineCount(); ++i)
        out.push_back(block.linesHeight(i, 1));
    *gapY = unitsToMm(o.gapY);
    return out;
}

void ObjectPrimitives::addSplitPart(PreparedPage &page, const ReportObject &o, const QRectF &box,
                                    bool stretched, int first, int count)
{
    if (!o.visible)
        return;
    if (o.kind == ObjectKind::Table)
        addTable(page, o, box, box.bottom(), first, count, stretched);
    else
        addMemo(page, o, box, box.bottom(), first, count);
}

void ObjectPrimitives::addMemo(PreparedPage &page, const ReportObject &o, const QRectF &box,
                               double limit, int firstLine, int lineCount)
{
    const MemoLook l = look(o);
    if (l.hidden)
        return;
    QRectF shown = box;
    if (shown.bottom() > limit)
        shown.setBottom(std::max(shown.top(), limit));
    MemoResult result = memoResult(o);
    // A value the row above printed already leaves the memo empty, with its fill and frame;
    // a new page shows it again.
    if (o.suppressRepeated) {
        const Printed now{result.text, m_out.pages.size()};
        auto it = m_lastPrinted.find(&o);
        if (it != m_lastPrinted.end() && it->second.text == now.text && it->second.page == now.page)
            result = MemoResult();
        else
            m_lastPrinted[&o] = now;
    }
    // Lines a memo before this one had no room for take the place of its own text.
    if (const auto in = m_flowing.find(o.name.toLower()); in != m_flowing.end()) {
        result = MemoResult();
        result.text = in->second;
        m_flowing.erase(in);
    }
    // A box shows the lines from its top down to its bottom: no further line is measured.
    // Centred or bottom lines stand where the whole text puts them, which is known only
    // when it is laid out as far as any text can print.
    const int rot = ((o.rotation % 360) + 360) % 360;
    const double shownHeight = rot == 90 || rot == 270 ? shown.width() : shown.height();
    const bool flows = !o.flowTo.isEmpty() && lineCount < 0 && rot == 0;
    bool part = lineCount >= 0;
    const double maxHeight = o.vAlign == VAlign::Top && !part && !flows ? shownHeight
                             : part || flows ? std::numeric_limits<double>::infinity()
                                             : m_tallestText;
    TextBlock block = memoBlock(o, box.width(), maxHeight, l, result.text);
    if (flows) {
        // The lines that print in the box are those whose baseline it holds.
        PreparedPage scratch;
        const int fits = block.place(scratch, shown);
        if (fits < block.lineCount()) {
            m_flowing[o.flowTo.toLower()] = flowingText(block, fits);
            part = true;
            firstLine = 0;
            lineCount = fits;
        }
    }
    if (o.autoWidth) {
        const double w = block.widthMm();
        if (o.hAlign == HAlign::Right)
            shown.setLeft(shown.right() - w);
        else if (o.hAlign == HAlign::Center)
            shown.adjust((shown.width() - w) / 2, 0, -(shown.width() - w) / 2, 0);
        else
            shown.setWidth(w);
    }
    ReportFill fill = o.fill;
    fill.backColor = l.fill;
    const auto first = qint32(page.items.size());
    addBox(page, fill, ReportFrame(), shown);
    if (part) {
        // Only the lines of this part: the box ends below the last of them.
        QRectF lines = shown;
        lines.setHeight(std::min(shown.height(), block.linesHeight(firstLine, lineCount) +
                                                     2 * unitsToMm(o.gapY) + 1e-3));
        block.place(page, lines, firstLine);
    } else {
        block.place(page, shown);
    }
    if (o.underlines)
        addUnderlines(page, o, block, shown, part ? firstLine : 0);
    addBox(page, ReportFill(), o.frame, shown);

    PageObject ob = objectAt(ObjectRole::Text, shown, first, page);
    ob.hAlign = o.hAlign;
    ob.vAlign = o.vAlign;
    ob.wordWrap = o.wordWrap && !o.autoWidth;
    ob.rotation = qint16(o.rotation);
    ob.color = l.style.color;
    if (!fill.gradient && fill.backColor != kColorNone)
        ob.fill = color(fill.backColor).rgba();
    setFrame(ob, o.frame);
    // Tags are the memo's look, not its text.
    QString plain;
    if (part)
        plain = block.lineTexts().mid(firstLine, lineCount).join(u'\n');
    else if (o.allowHtmlTags)
        for (const StyledRun &run : htmlRuns(result.text, l.style))
            plain += run.text;
    else
        plain = result.text;
    // A one-line memo's run already holds its text: the object points at it.
    const PageItem *lone = nullptr;
    int runs = 0;
    for (qint32 i = first; i < first + ob.itemCount; ++i)
        if (page.items[size_t(i)].kind == ItemKind::Text && runs++ == 0)
            lone = &page.items[size_t(i)];
    if (runs == 1 && QStringView(page.allText).sliced(lone->ref, qsizetype(lone->fill2)) == plain) {
        ob.textRef = lone->ref;
    } else {
        ob.textRef = qint32(page.allText.size());
        page.allText += plain;
    }
    // Without tags every run is in the memo's own font: the first one names it, and no
    // font need be made again for each row.
    ob.font = runs > 0 && !o.allowHtmlTags
                  ? lone->font
                  : m_out.fontIndex(reportFont(l.style.face, l.style.pointSize, l.style.styleBits));
    ob.textLength = qint32(plain.size());
    if (!part)
        setCellValue(ob, result, plain);
    page.objects.push_back(ob);
}

// The lines of a memo from `first` on as one text again: lines that a paragraph wrapped
// into join with a blank, paragraphs with a line break.
QString ObjectPrimitives::flowingText(const TextBlock &block, int first)
{
    const QStringList lines = block.lineTexts();
    QString out;
    for (int i = first; i < block.lineCount(); ++i) {
        out += lines[i];
        if (i + 1 < block.lineCount())
            out += block.endsParagraph(i) ? QStringLiteral("\r\n") : QStringLiteral(" ");
    }
    return out;
}

// Underlines: a rule under each line of text, in the frame's line, and on down the box at
// the same spacing, as on ruled paper.
void ObjectPrimitives::addUnderlines(PreparedPage &page, const ReportObject &o,
                                     const TextBlock &block, const QRectF &box, int firstLine)
{
    const quint16 rule = stroke(o.frame);
    double step = block.lineCount() > firstLine
                      ? block.linesHeight(firstLine, 1)
                      : m_measure.lineHeight(
                            reportFont(o.font.name, o.font.pickedPointSize(), o.font.style)) +
                            unitsToMm(o.lineSpacing);
    if (step < 0.5)
        return; // a rule every fraction of a millimetre is no ruling
    double y = box.top() + unitsToMm(o.gapY);
    for (int line = firstLine;; ++line) {
        if (line < block.lineCount())
            step = block.linesHeight(line, 1);
        y += step;
        if (y > box.bottom() + 1e-6)
            break;
        PageItem l;
        l.kind = ItemKind::Line;
        l.x = float(box.left());
        l.y = float(y);
        l.w = float(box.width());
        l.h = 0;
        l.stroke = rule;
        page.items.push_back(l);
    }
}

// A memo printing a number (one numeric value, or a text that is a number and nothing
// else) or a date goes into a spreadsheet cell as that number or date.
void ObjectPrimitives::setCellValue(PageObject &ob, const MemoResult &result, const QString &plain)
{
    double number = 0;
    if (result.single && result.value.type() == ReportValue::Type::DateTime) {
        ob.value = CellValue::Date;
        ob.number = result.value.real();
        if (result.format.kind == FormatKind::DateTime)
            ob.format = m_out.formatIndex(result.format);
        return;
    }
    // The database holds dates as their stored texts: one printed through a date format is
    // that date.
    if (result.single && result.format.kind == FormatKind::DateTime &&
        result.value.type() == ReportValue::Type::Text &&
        parseStoredDateTime(result.value.text(), &number)) {
        ob.value = CellValue::Date;
        ob.number = number;
        ob.format = m_out.formatIndex(result.format);
        return;
    }
    if (result.single && (result.value.isNumber() || result.format.kind == FormatKind::Numeric) &&
        result.value.toNumber(&number) && std::isfinite(number)) {
        ob.value = CellValue::Number;
        ob.number = number;
        if (result.format.kind == FormatKind::Numeric)
            ob.format = m_out.formatIndex(result.format);
        return;
    }
    // Most texts are words: only one that starts like a number is read as one.
    const QStringView text = QStringView(plain).trimmed();
    if (text.isEmpty() || !(text.front().isDigit() || text.front() == u'-' ||
                            text.front() == u'+' || text.front() == u'.'))
        return;
    bool ok = false;
    number = text.toDouble(&ok);
    if (ok && std::isfinite(number)) {
        ob.value = CellValue::Number;
        ob.number = number;
    }
}

void ObjectPrimitives::addLine(PreparedPage &page, const ReportObject &o, const QRectF &box)
{
    PageItem line;
    line.kind = ItemKind::Line;
    line.x = float(box.x());
    line.y = float(box.y());
    double w = box.width(), h = box.height();
    if (!o.diagonal) {
        // A straight line runs along its longer side.
        if (std::abs(w) >= std::abs(h))
            h = 0;
        else
            w = 0;
    }
    line.w = float(w);
    line.h = float(h);
    ReportFrame frame = o.frame;
    line.stroke = stroke(frame);
    page.items.push_back(line);
}

void ObjectPrimitives::addShape(PreparedPage &page, const ReportObject &o, const QRectF &box)
{
    PageItem s;
    s.x = float(box.x()), s.y = float(box.y()), s.w = float(box.width());
    s.h = float(box.height());
    s.stroke = stroke(o.frame);
    s.fill = o.fill.backColor == kColorNone ? 0 : color(o.fill.backColor).rgba();
    switch (o.shape) {
    case ShapeKind::Rectangle:
        s.kind = ItemKind::Rect;
        break;
    case ShapeKind::RoundRectangle:
        s.kind = ItemKind::RoundRect;
        // Without a curve of its own the corner is a quarter of the shorter side.
        s.extra =
            float(o.curve > 0 ? unitsToMm(o.curve) * 2 : std::min(box.width(), box.height()) / 4);
        break;
    case ShapeKind::Ellipse:
        s.kind = ItemKind::Ellipse;
        break;
    case ShapeKind::Triangle:
        s.kind = ItemKind::Triangle;
        break;
    case ShapeKind::Diamond:
        s.kind = ItemKind::Diamond;
        break;
    case ShapeKind::Diagonal1:
    case ShapeKind::Diagonal2:
        s.kind = ItemKind::Line;
        if (o.shape == ShapeKind::Diagonal1) {
            s.y = float(box.bottom());
            s.h = -s.h;
        }
        break;
    }
    page.items.push_back(s);
}

void ObjectPrimitives::addPicture(PreparedPage &page, const ReportObject &o, const QRectF &box)
{
    QByteArray bytes;
    qint64 key = 0;
    if (!o.dataField.isEmpty()) {
        const auto v = m_context.field(
            o.dataSetName.isEmpty() ? ReportDataSet::reportAlias() : o.dataSetName, o.dataField);
        if (!v || v->isNull())
            return;
        bytes = v->type() == ReportValue::Type::Blob ? v->blob() : v->text().toUtf8();
        key = qint64(qHash(bytes)) ^ (qint64(bytes.size()) << 40);
    } else if (!o.fileLink.isEmpty()) {
        QString path = MemoText::compile(o.fileLink).evaluate(m_context).text.trimmed();
        if (path.isEmpty())
            return;
        // Relative to the template's folder, named as on Windows: in any case, with "\\".
        if (QFileInfo(path).isRelative())
            path = FindPathIgnoringCase(m_folder, path);
        QString why;
        std::optional<QByteArray> read =
            ReadRegularFile(path, kMaxPictureFileBytes, &why, m_texts.platform);
        if (!read) {
            note(o, m_texts.pictureNotRead.arg(path, why));
            return;
        }
        bytes = std::move(*read);
        key = qint64(qHash(path)) ^ (qint64(1) << 62);
    } else if (!o.pictureData.isEmpty()) {
        bytes = o.pictureData;
        // The object's own picture is decoded once; one a script loaded is another.
        EmbeddedPicture &known = m_embedded[&o];
        if (!known.bytes.isSharedWith(bytes)) {
            known.bytes = bytes;
            known.key = qint64(qHash(bytes)) ^ (qint64(bytes.size()) << 40) ^ (qint64(1) << 61);
        }
        key = known.key;
    } else {
        return;
    }
    const qsizetype before = qsizetype(m_out.pictures.size());
    QImage image;
    qint32 index = m_out.pictureIndex(QImage(), key);
    if (qsizetype(index) == before) {
        image = QImage::fromData(bytes);
        if (image.isNull())
            note(o, m_texts.pictureNotDecoded);
        m_out.pictures[size_t(index)] = image;
    }
    if (m_out.pictures[size_t(index)].isNull())
        return;
    PageItem p;
    p.kind = ItemKind::Picture;
    p.x = float(box.x()), p.y = float(box.y()), p.w = float(box.width());
    p.h = float(box.height());
    p.ref = index;
    p.flags = quint8((o.stretched ? PictureStretched : 0) |
                     (o.keepAspectRatio ? PictureKeepAspect : 0) | (o.center ? PictureCenter : 0));
    page.items.push_back(p);
}

void ObjectPrimitives::addBarcode(PreparedPage &page, const ReportObject &o, const QRectF &box)
{
    QString text;
    if (!o.expression.trimmed().isEmpty()) {
        auto it = m_barcodes.find(&o);
        if (it == m_barcodes.end() || it->text != o.expression)
            it = m_barcodes.insert(
                &o, CompiledExpression{o.expression, Expression::parse(o.expression)});
        const EvalResult r = it->expression.evaluate(m_context);
        if (!r.ok) {
            note(o, m_texts.expressionFailed.arg(o.expression, r.error));
            return;
        }
        text = valueText(r.value, m_context.formatSettings());
    } else {
        text = memoResult(o).text.trimmed();
    }
    BarcodeKind kind = barcodeKind(o.barType);
    if (kind == BarcodeKind::Unknown && o.kind == ObjectKind::BarCode2D)
        kind = BarcodeKind::Qr;
    const BarcodeSymbol symbol = encodeBarcode(kind, text, o.showText, m_texts.barcode);
    if (!symbol.ok()) {
        note(o, symbol.error);
        return;
    }
    const int rot = ((o.rotation % 360) + 360) % 360;
    const bool sideways = rot == 90 || rot == 270;
    // The symbol in its own upright frame, filling the box: the designer sized the box
    // from the symbol and its Zoom. A QR code stays square.
    const QSizeF local = sideways ? box.size().transposed() : box.size();
    double sx = local.width() / symbol.size.width();
    double sy = local.height() / symbol.size.height();
    if (kind == BarcodeKind::Qr)
        sx = sy = std::min(sx, sy);
    // The caption is in the barcode's own font, on a strip at the bottom as tall as that
    // font's line; the bars take the rest, their guards reaching down between the digits.
    const QFont font = reportFont(o.font.name, o.font.pickedPointSize(), o.font.style);
    const double lineHeight = m_measure.lineHeight(font);
    const double descent = lineHeight - m_measure.ascent(font);
    if (!symbol.labels.empty() && kind != BarcodeKind::Qr) {
        double barsEnd = symbol.size.height(); // where the shortest bars end
        for (const QRectF &bar : symbol.bars)
            barsEnd = std::min(barsEnd, bar.bottom());
        if (barsEnd > 0 && local.height() > lineHeight)
            sy = (local.height() - lineHeight) / barsEnd;
    }
    const double bottom = local.height() / sy; // the box's bottom in symbol units
    auto toPage = [&](QPointF p) {
        const double x = p.x() * sx, y = p.y() * sy;
        switch (rot) {
        case 90:
            return QPointF(box.left() + y, box.bottom() - x);
        case 180:
            return QPointF(box.right() - x, box.bottom() - y);
        case 270:
            return QPointF(box.right() - y, box.top() + x);
        default:
            return QPointF(box.left() + x, box.top() + y);
        }
    };
    const QRgb ink = color(o.font.color).rgba();
    for (const QRectF &bar : symbol.bars) {
        if (bar.top() >= bottom)
            continue;
        const QPointF end(bar.right(), std::min(bar.bottom(), bottom));
        const QRectF r = QRectF(toPage(bar.topLeft()), toPage(end)).normalized();
        PageItem b;
        b.kind = ItemKind::Rect;
        b.x = float(r.x()), b.y = float(r.y()), b.w = float(r.width()), b.h = float(r.height());
        b.fill = 0xff000000;
        page.items.push_back(b);
    }
    for (const BarcodeSymbol::Label &label : symbol.labels) {
        const double w = m_measure.width(font, label.text);
        double x = label.anchor.x() * sx;
        if (label.halign == 0)
            x -= w / 2;
        else if (label.halign == 2)
            x -= w;
        PageItem t;
        const QPointF at = toPage(QPointF(x / sx, (local.height() - descent) / sy));
        t.x = float(at.x());
        t.y = float(at.y());
        t.w = float(w);
        t.h = float(lineHeight);
        t.extra = float(m_measure.ascent(font));
        t.font = m_out.fontIndex(font);
        t.fill = ink;
        t.rotation = qint16(rot);
        page.addText(t, label.text);
    }
}

} // namespace report
