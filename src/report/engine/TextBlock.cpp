#include "TextBlock.h"

#include <QColor>

#include <cmath>

namespace report {

namespace {

QRgb htmlColor(const QString &value, QRgb fallback)
{
    const QColor c(value.trimmed());
    return c.isValid() ? c.rgba() : fallback;
}

QString attributeValue(const QString &tag, const QString &name)
{
    const qsizetype at = tag.indexOf(name + QLatin1Char('='), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    qsizetype pos = at + name.size() + 1;
    if (pos >= tag.size())
        return {};
    const QChar quote = tag.at(pos);
    if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
        const qsizetype end = tag.indexOf(quote, pos + 1);
        return tag.mid(pos + 1, end < 0 ? -1 : end - pos - 1);
    }
    qsizetype end = pos;
    while (end < tag.size() && !tag.at(end).isSpace())
        ++end;
    return tag.mid(pos, end - pos);
}

QString readEntities(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out = text;
    out.replace(QLatin1String("&lt;"), QLatin1String("<"));
    out.replace(QLatin1String("&gt;"), QLatin1String(">"));
    out.replace(QLatin1String("&quot;"), QLatin1String("\""));
    out.replace(QLatin1String("&nbsp;"), QString(QChar(0xa0)));
    out.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return out;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

std::vector<StyledRun> htmlRuns(const QString &text, const TextStyle &base)
{
    std::vector<StyledRun> runs;
    std::vector<TextStyle> stack{base};
    QString pending;
    auto flush = [&] {
        if (!pending.isEmpty())
            runs.push_back({readEntities(pending), stack.back()});
        pending.clear();
    };
    qsizetype i = 0;
    // The next ">" is looked for once for all the "<" before it, and not at all once there
    // is none: a text of many "<" costs one pass, not one pass for each.
    qsizetype nextClose = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('<') || nextClose < 0) {
            pending += c;
            ++i;
            continue;
        }
        if (nextClose <= i)
            nextClose = text.indexOf(QLatin1Char('>'), i);
        const qsizetype close = nextClose;
        if (close < 0) {
            pending += c;
            ++i;
            continue;
        }
        // Only the start of the tag is read for its name: our names are short, and a "<"
        // far from the next ">" is no tag of ours.
        const QStringView inside = QStringView(text).sliced(i + 1, close - i - 1).trimmed();
        const bool ending = inside.startsWith(QLatin1Char('/'));
        const QStringView head = inside.sliced(ending ? 1 : 0).left(16);
        const qsizetype blank = head.indexOf(QLatin1Char(' '));
        const QString name = head.left(blank < 0 ? head.size() : blank)
                                 .toString()
                                 .toLower()
                                 .remove(QLatin1Char('/'));
        static const QStringList known = {
            QStringLiteral("b"),  QStringLiteral("i"),      QStringLiteral("u"),
            QStringLiteral("s"),  QStringLiteral("strike"), QStringLiteral("font"),
            QStringLiteral("br"), QStringLiteral("sub"),    QStringLiteral("sup")};
        if (!known.contains(name)) {
            // Not a tag of ours: a "<" in the text prints as written.
            pending += c;
            ++i;
            continue;
        }
        flush();
        i = close + 1;
        if (name == QLatin1String("br")) {
            pending = QStringLiteral("\n");
            flush();
            continue;
        }
        if (ending) {
            if (stack.size() > 1)
                stack.pop_back();
            continue;
        }
        TextStyle s = stack.back();
        if (name == QLatin1String("b"))
            s.styleBits |= 1;
        else if (name == QLatin1String("i"))
            s.styleBits |= 2;
        else if (name == QLatin1String("u"))
            s.styleBits |= 4;
        else if (name == QLatin1String("s") || name == QLatin1String("strike"))
            s.styleBits |= 8;
        else if (name == QLatin1String("font"))
            s.color =
                htmlColor(attributeValue(inside.toString(), QStringLiteral("color")), s.color);
        stack.push_back(s);
    }
    flush();
    return runs;
}

TextBlock::TextBlock(TextMeasure &measure, PreparedReport &report, std::vector<StyledRun> runs,
                     const TextBoxOptions &options, double boxWidthMm)
    : m_measure(measure), m_report(report), m_options(options)
{
    breakLines(runs, std::max(0.0, boxWidthMm - 2 * options.gapXMm));
    trimLineEnds();
}

void TextBlock::finishLine(Line &line, double defaultAscent, double defaultHeight)
{
    double ascent = 0, height = 0, width = 0;
    for (size_t i = 0; i < line.pieces.size(); ++i) {
        const FontMeasure &f = *m_fonts.value(line.pieces[i].font);
        ascent = std::max(ascent, f.ascent);
        height = std::max(height, f.lineHeight);
        width += line.pieces[i].width;
        if (i + 1 < line.pieces.size())
            width += line.pieces[i].spaceAfter;
    }
    line.ascent = line.pieces.empty() ? defaultAscent : ascent;
    line.height = m_options.linePitchMm > 0
                      ? m_options.linePitchMm
                      : (line.pieces.empty() ? defaultHeight : height) + m_options.lineSpacingMm;
    line.width = width;
    m_lines.push_back(std::move(line));
    line = Line();
}

namespace {

// Words up to this length are measured whole and their widths kept (a report prints the
// same words again and again); a longer one is measured only as far as its line goes.
constexpr qsizetype kShortWord = 64;

// A font's measures with the memo's character spacing added after each character (a
// character written as two counted once). Without spacing they are the font's own.
struct SpacedFont
{
    const FontMeasure &font;
    double spacing;

    double extra(QStringView text) const
    {
        if (spacing == 0)
            return 0;
        qsizetype n = 0;
        for (const QChar c : text)
            n += c.isLowSurrogate() ? 0 : 1;
        return spacing * double(n);
    }
    double measure(const QString &text, qsizetype length = -1) const
    {
        const qsizetype n = length < 0 ? text.size() : std::min(length, text.size());
        return font.measure(text, n) + extra(QStringView(text).first(n));
    }
};

double wordWidth(const SpacedFont &font, const QString &word)
{
    return (word.size() <= kShortWord ? font.font.width(word) : font.font.measure(word)) +
           font.extra(word);
}

// How many leading characters of `word` fit in `room`: the length doubles until it does not
// fit, then halves its way back, so a word of a million characters costs a few measures of
// what fits, not one of each of its lengths.
qsizetype fittingLength(const SpacedFont &font, const QString &word, double room)
{
    const qsizetype size = word.size();
    qsizetype fits = 0, overflows = size + 1;
    for (qsizetype probe = 1;; probe *= 2) {
        const qsizetype n = std::min(probe, size);
        if (font.measure(word, n) > room) {
            overflows = n;
            break;
        }
        fits = n;
        if (n == size)
            return size;
    }
    while (overflows - fits > 1) {
        const qsizetype n = fits + (overflows - fits) / 2;
        if (font.measure(word, n) > room)
            overflows = n;
        else
            fits = n;
    }
    return fits;
}

} // namespace

void TextBlock::breakLines(const std::vector<StyledRun> &runs, double available)
{
    Line line;
    double used = 0;                  // the line so far, with the blanks after its pieces
    double height = m_options.gapYMm; // from the box's top to the end of the last line
    double defaultAscent = 0, defaultHeight = 0;
    bool atParagraphStart = true;
    // Ends the line; true when the lines reach past what can print.
    const auto endLine = [&] {
        finishLine(line, defaultAscent, defaultHeight);
        used = 0;
        height += m_lines.back().height;
        return height > m_options.maxHeightMm;
    };
    for (const StyledRun &run : runs) {
        const FontMeasure &plain =
            m_measure.font(run.style.face, run.style.pointSize, run.style.styleBits);
        const SpacedFont font{plain, m_options.charSpacingMm};
        const quint16 fontIndex = m_report.fontIndex(plain.font);
        m_fonts[fontIndex] = &plain;
        defaultAscent = plain.ascent;
        defaultHeight = plain.lineHeight;
        const QString &t = run.text;
        qsizetype i = 0;
        while (i < t.size()) {
            const QChar c = t.at(i);
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                if (c == QLatin1Char('\r') && i + 1 < t.size() && t.at(i + 1) == QLatin1Char('\n'))
                    ++i;
                ++i;
                line.endsParagraph = true;
                if (endLine())
                    return;
                atParagraphStart = true;
                continue;
            }
            if (isBlank(c)) {
                qsizetype end = i;
                while (end < t.size() && isBlank(t.at(end)))
                    ++end;
                const QString blanks =
                    t.mid(i, end - i).replace(QLatin1Char('\t'), QLatin1String("    "));
                i = end;
                if (!line.pieces.empty()) {
                    const double w = wordWidth(font, blanks);
                    line.pieces.back().text += blanks;
                    line.pieces.back().spaceAfter += w;
                    used += w;
                } else if (atParagraphStart) {
                    const double w = wordWidth(font, blanks);
                    line.pieces.push_back({blanks, fontIndex, run.style.color, 0, w});
                    used += w;
                }
                continue;
            }
            qsizetype end = i;
            while (end < t.size() && !isBlank(t.at(end)) && t.at(end) != QLatin1Char('\r') &&
                   t.at(end) != QLatin1Char('\n'))
                ++end;
            QString word = t.mid(i, end - i);
            i = end;
            atParagraphStart = false;
            while (!word.isEmpty()) {
                const double room = available - used + 1e-6;
                double w = -1;
                if (!m_options.wordWrap || available <= 0 || word.size() <= kShortWord)
                    w = wordWidth(font, word);
                else if (fittingLength(font, word, room) == word.size())
                    w = font.measure(word);
                if (!m_options.wordWrap || available <= 0 || (w >= 0 && w <= room)) {
                    line.pieces.push_back({word, fontIndex, run.style.color, w, 0});
                    used += w;
                    break;
                }
                if (!line.pieces.empty()) {
                    line.endsParagraph = false;
                    // The blanks where the line broke print nowhere.
                    Piece &last = line.pieces.back();
                    while (!last.text.isEmpty() && isBlank(last.text.back()))
                        last.text.chop(1);
                    last.spaceAfter = 0;
                    if (last.text.isEmpty() && last.width == 0)
                        line.pieces.pop_back();
                    if (!line.pieces.empty()) {
                        if (endLine())
                            return;
                        continue;
                    }
                    used = 0;
                }
                // A word wider than the whole line is broken between its characters (never
                // inside a character written as two).
                qsizetype n = std::max<qsizetype>(1, fittingLength(font, word, available));
                if (n < word.size() && word.at(n - 1).isHighSurrogate())
                    n = n > 1 ? n - 1 : n + 1;
                const QString head = word.left(n);
                const double hw = wordWidth(font, head);
                line.pieces.push_back({head, fontIndex, run.style.color, hw, 0});
                used += hw;
                word = word.mid(n);
                if (!word.isEmpty()) {
                    line.endsParagraph = false;
                    if (endLine())
                        return;
                }
            }
        }
    }
    if (!line.pieces.empty() || m_lines.empty())
        finishLine(line, defaultAscent, defaultHeight);
}

// Blanks that end a line take no room in its alignment.
void TextBlock::trimLineEnds()
{
    for (Line &l : m_lines) {
        if (l.pieces.empty())
            continue;
        Piece &last = l.pieces.back();
        while (!last.text.isEmpty() && isBlank(last.text.back()))
            last.text.chop(1);
        last.spaceAfter = 0;
    }
}

double TextBlock::heightMm() const
{
    return linesHeight(0, int(m_lines.size())) + 2 * m_options.gapYMm;
}

double TextBlock::widthMm() const
{
    double w = 0;
    for (const Line &l : m_lines)
        w = std::max(w, l.width);
    return w + 2 * m_options.gapXMm;
}

QStringList TextBlock::lineTexts() const
{
    QStringList out;
    for (const Line &l : m_lines) {
        QString s;
        for (const Piece &p : l.pieces)
            s += p.text;
        out.append(s);
    }
    return out;
}

double TextBlock::linesHeight(int firstLine, int count) const
{
    double h = 0;
    for (int i = firstLine; i < firstLine + count && i < int(m_lines.size()); ++i)
        h += m_lines[size_t(i)].height;
    return h;
}

int TextBlock::linesFitting(double heightMm, int firstLine) const
{
    double h = 2 * m_options.gapYMm;
    int n = 0;
    for (int i = firstLine; i < int(m_lines.size()); ++i) {
        h += m_lines[size_t(i)].height;
        if (h > heightMm + 1e-6)
            break;
        ++n;
    }
    return n;
}

int TextBlock::place(PreparedPage &page, const QRectF &boxMm) const
{
    return place(page, boxMm, 0);
}

int TextBlock::place(PreparedPage &page, const QRectF &boxMm, int firstLine) const
{
    const int rot = ((m_options.rotation % 360) + 360) % 360;
    const bool sideways = rot == 90 || rot == 270;
    // Lines are laid out in the memo's own frame, then turned onto the page about the
    // box's centre.
    const QSizeF local = sideways ? boxMm.size().transposed() : boxMm.size();
    const double rad = rot * M_PI / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    const QPointF centre = boxMm.center();
    auto toPage = [&](double lx, double ly) {
        const double dx = lx - local.width() / 2, dy = ly - local.height() / 2;
        return centre + QPointF(dx * cs + dy * sn, -dx * sn + dy * cs);
    };

    const int count = int(m_lines.size()) - firstLine;
    const double textHeight = linesHeight(firstLine, count);
    const double inner = local.height() - 2 * m_options.gapYMm;
    double y = m_options.gapYMm;
    if (m_options.vAlign == VAlign::Center)
        y += (inner - textHeight) / 2;
    else if (m_options.vAlign == VAlign::Bottom)
        y += inner - textHeight;
    const double available = local.width() - 2 * m_options.gapXMm;

    int placed = 0;
    for (int li = firstLine; li < int(m_lines.size()); ++li) {
        const Line &line = m_lines[size_t(li)];
        const double baseline = y + line.ascent;
        // A line whose baseline falls below the box would print over what follows it.
        if (baseline > local.height() + 1e-6 && placed > 0)
            break;
        double x = m_options.gapXMm;
        double stretch = 0;
        switch (m_options.hAlign) {
        case HAlign::Left:
            break;
        case HAlign::Center:
            x += (available - line.width) / 2;
            break;
        case HAlign::Right:
            x += available - line.width;
            break;
        case HAlign::Block:
            if (!line.endsParagraph && line.pieces.size() > 1)
                stretch = (available - line.width) / double(line.pieces.size() - 1);
            break;
        }
        size_t i = 0;
        while (i < line.pieces.size()) {
            // Neighbouring pieces of one look become one run, unless justified.
            const Piece &first = line.pieces[i];
            QString text = first.text;
            double w = first.width + first.spaceAfter;
            size_t j = i + 1;
            if (stretch == 0) {
                while (j < line.pieces.size() && line.pieces[j].font == first.font &&
                       line.pieces[j].color == first.color) {
                    text += line.pieces[j].text;
                    w += line.pieces[j].width + line.pieces[j].spaceAfter;
                    ++j;
                }
            }
            if (!text.isEmpty()) {
                PageItem item;
                const QPointF at = toPage(x, baseline);
                item.x = float(at.x());
                item.y = float(at.y());
                item.w = float(w);
                item.h = float(line.height);
                item.extra = float(line.ascent);
                item.spacing = float(m_options.charSpacingMm);
                item.font = first.font;
                item.fill = first.color;
                item.rotation = qint16(rot);
                page.addText(item, text);
            }
            x += w + stretch;
            i = j;
        }
        y += line.height;
        ++placed;
    }
    return placed;
}

} // namespace report
