#include "ChartPicture.h"

#include "report/data/ReportDataSet.h"
#include "report/expr/ReportContext.h"
#include "report/expr/ValueText.h"
#include "report/pages/PreparedPages.h"
#include "report/template/ReportAttributes.h"
#include "report/template/ReportModel.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

constexpr double kPixelsPerMm = 8; // about 200 dots an inch, as printers print pictures
constexpr qint64 kMaxPixels = qint64(16) << 20;

// A source such as `Report."name"`, `<Report."name">` or `[Report."name"]`.
Expression sourceExpression(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(u'[') && t.endsWith(u']'))
        t = t.mid(1, t.size() - 2);
    return t.isEmpty() ? Expression() : Expression::parse(t);
}

QColor vclColor(qint32 c)
{
    return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}

QColor paletteColor(size_t i)
{
    static const QColor colors[] = {QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
                                    QColor(0xff, 0xbf, 0x00), QColor(0x1f, 0x77, 0xb4),
                                    QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                                    QColor(0x17, 0xbe, 0xcf), QColor(0xe3, 0x77, 0xc2)};
    return colors[i % std::size(colors)];
}

QColor seriesColor(const ChartSeries &s, size_t i)
{
    return s.color >= 0 ? vclColor(s.color) : paletteColor(i);
}

QString numberText(double v)
{
    return QString::number(v, 'g', 6);
}

void paintPlaceholder(QPainter &p, const QRectF &r, const QString &text)
{
    p.setPen(QPen(Qt::darkGray, 0.3));
    p.setBrush(QColor(0xf4, 0xf4, 0xf4));
    p.drawRect(r.adjusted(0.2, 0.2, -0.2, -0.2));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(3);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(r.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, text);
}

struct Legend
{
    QStringList texts;
    std::vector<QColor> colors;
};

void paintLegend(QPainter &p, const QRectF &r, const Legend &legend)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(3);
    p.setFont(f);
    double y = r.top() + 1;
    for (qsizetype i = 0; i < legend.texts.size() && y + 4 <= r.bottom(); ++i, y += 4.5) {
        p.setPen(Qt::NoPen);
        p.setBrush(legend.colors[size_t(i)]);
        p.drawRect(QRectF(r.left() + 1, y + 0.5, 3, 3));
        p.setPen(Qt::black);
        p.drawText(QRectF(r.left() + 5.5, y, r.width() - 6, 4), Qt::AlignVCenter | Qt::AlignLeft,
                   legend.texts[i]);
    }
}

void paintPie(QPainter &p, const QRectF &area, const QStringList &, const std::vector<double> &v)
{
    double total = 0;
    for (double x : v)
        total += std::max(0.0, x);
    if (total <= 0)
        return;
    const double side = std::min(area.width(), area.height());
    const QRectF circle(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    double start = 90 * 16; // from the top, clockwise as the chart program draws it
    for (size_t i = 0; i < v.size(); ++i) {
        const double span = -std::max(0.0, v[i]) / total * 360 * 16;
        p.setPen(QPen(Qt::white, 0.2));
        p.setBrush(paletteColor(i));
        p.drawPie(circle, int(std::lround(start)), int(std::lround(span)));
        start += span;
    }
}

void paintAxes(QPainter &p, const ChartValues &c, const QRectF &plot, bool horizontal)
{
    // One range for every series, from zero (or below it) to the largest value.
    double low = 0, high = 0;
    size_t categories = 0;
    for (size_t s = 0; s < c.values.size(); ++s) {
        const ChartSeriesKind kind = c.model.series[s].kind;
        if (kind == ChartSeriesKind::Pie || kind == ChartSeriesKind::Other)
            continue;
        categories = std::max(categories, c.values[s].size());
        for (double v : c.values[s]) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    if (high <= low)
        high = low + 1;
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(3);
    p.setFont(f);
    const double grid = 5;
    for (int i = 0; i <= grid; ++i) {
        const double value = low + (high - low) * i / grid;
        p.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 0.15));
        if (horizontal) {
            const double x = plot.left() + plot.width() * i / grid;
            p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            p.setPen(Qt::black);
            p.drawText(QRectF(x - 6, plot.bottom() + 0.5, 12, 3), Qt::AlignCenter,
                       numberText(value));
        } else {
            const double y = plot.bottom() - plot.height() * i / grid;
            p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            p.setPen(Qt::black);
            p.drawText(QRectF(plot.left() - 13, y - 1.5, 12, 3), Qt::AlignRight | Qt::AlignVCenter,
                       numberText(value));
        }
    }
    p.setPen(QPen(Qt::black, 0.25));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    if (categories == 0)
        return;
    // The labels of the first series with labels name the categories.
    QStringList names;
    for (size_t s = 0; s < c.labels.size() && names.isEmpty(); ++s)
        if (c.model.series[s].kind != ChartSeriesKind::Pie)
            names = c.labels[s];
    const double step = (horizontal ? plot.height() : plot.width()) / double(categories);
    // Bars stand side by side in each category, a slot for each bar series.
    std::vector<size_t> bars;
    for (size_t s = 0; s < c.model.series.size(); ++s)
        if (c.model.series[s].kind == ChartSeriesKind::Bar ||
            c.model.series[s].kind == ChartSeriesKind::HorizBar)
            bars.push_back(s);
    auto toValue = [&](double v) {
        return horizontal ? plot.left() + (v - low) / (high - low) * plot.width()
                          : plot.bottom() - (v - low) / (high - low) * plot.height();
    };
    const double zero = toValue(0);
    for (size_t s = 0; s < c.model.series.size(); ++s) {
        const ChartSeries &series = c.model.series[s];
        const std::vector<double> &v = c.values[s];
        const QColor color = seriesColor(series, s);
        switch (series.kind) {
        case ChartSeriesKind::Bar:
        case ChartSeriesKind::HorizBar: {
            const size_t slot = size_t(std::find(bars.begin(), bars.end(), s) - bars.begin());
            const double width = step * 0.7 / double(bars.size());
            for (size_t i = 0; i < v.size(); ++i) {
                const double at = double(i) * step + step * 0.15 + double(slot) * width;
                const double end = toValue(v[i]);
                const QRectF bar = horizontal ? QRectF(QPointF(zero, plot.top() + at),
                                                       QPointF(end, plot.top() + at + width))
                                              : QRectF(QPointF(plot.left() + at, end),
                                                       QPointF(plot.left() + at + width, zero));
                p.setPen(QPen(color.darker(140), 0.15));
                p.setBrush(color);
                p.drawRect(bar.normalized());
            }
            break;
        }
        case ChartSeriesKind::Line:
        case ChartSeriesKind::Area:
        case ChartSeriesKind::Point: {
            QPainterPath path;
            for (size_t i = 0; i < v.size(); ++i) {
                const QPointF pt(plot.left() + (double(i) + 0.5) * step, toValue(v[i]));
                if (i == 0)
                    path.moveTo(pt);
                else
                    path.lineTo(pt);
            }
            if (series.kind == ChartSeriesKind::Area && !v.empty()) {
                QPainterPath area = path;
                area.lineTo(plot.left() + (double(v.size()) - 0.5) * step, zero);
                area.lineTo(plot.left() + 0.5 * step, zero);
                area.closeSubpath();
                p.fillPath(area, QColor(color.red(), color.green(), color.blue(), 140));
            }
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(color, series.kind == ChartSeriesKind::Point ? 0 : 0.6));
            if (series.kind != ChartSeriesKind::Point)
                p.drawPath(path);
            p.setBrush(color);
            for (size_t i = 0; i < v.size(); ++i)
                p.drawEllipse(QPointF(plot.left() + (double(i) + 0.5) * step, toValue(v[i])), 0.8,
                              0.8);
            break;
        }
        case ChartSeriesKind::Pie:
        case ChartSeriesKind::Other:
            break;
        }
    }
    p.setPen(Qt::black);
    for (size_t i = 0; i < categories && qsizetype(i) < names.size(); ++i) {
        const QRectF cell =
            horizontal ? QRectF(plot.left() - 13, plot.top() + double(i) * step, 12, step)
                       : QRectF(plot.left() + double(i) * step, plot.bottom() + 0.5, step, 3);
        p.drawText(
            cell, Qt::AlignCenter,
            p.fontMetrics().elidedText(names[qsizetype(i)], Qt::ElideRight, int(cell.width())));
    }
}

} // namespace

ChartTable::ChartTable(const ReportPage &page, const ReportDataSet &data, ReportContext &context,
                       const QString &fileName, PreparedReport &out, const LayoutTexts &texts)
    : m_data(data), m_context(context), m_fileName(fileName), m_out(out), m_texts(texts)
{
    for (const ReportBand &b : page.bands)
        for (const ReportObject &o : b.objects)
            gather(o);
    for (const ReportObject &o : page.objects)
        gather(o);
}

const ChartValues *ChartTable::find(const ReportObject *object) const
{
    const auto it = m_charts.constFind(object);
    return it == m_charts.constEnd() ? nullptr : &*it;
}

void ChartTable::gather(const ReportObject &o)
{
    if (!isChart(o.className))
        return;
    ChartValues c;
    c.model = readChart(o);
    const QString where = m_texts.objectInTemplate.arg(o.name, QFileInfo(m_fileName).fileName());
    if (!c.model.readable)
        m_out.addNote(m_texts.chartPlaceholder.arg(where, c.model.problem));
    ReportDataSet &rows = const_cast<ReportDataSet &>(m_data);
    const qint64 saved = rows.recNo();
    for (const ChartSeries &s : c.model.series) {
        QStringList labels;
        std::vector<double> values;
        if (s.kind == ChartSeriesKind::Other)
            m_out.addNote(m_texts.seriesNotDrawn.arg(where, s.title, s.className));
        if (!s.fixedValues.isEmpty()) {
            for (qsizetype i = 0; i < s.fixedValues.size(); ++i) {
                labels << s.fixedLabels.value(i);
                double number = 0;
                if (!parseTemplateNumber(s.fixedValues[i].trimmed(), &number))
                    number = 0;
                values.push_back(number);
            }
        } else if (!s.valuesExpression.isEmpty()) {
            const Expression label = sourceExpression(s.labelsExpression);
            const Expression value = sourceExpression(s.valuesExpression);
            for (qint64 r = 0; r < rows.rowCount(); ++r) {
                rows.setRecNo(r);
                const EvalResult v = value.evaluate(m_context);
                const EvalResult l = label.isEmpty() ? EvalResult() : label.evaluate(m_context);
                labels << (l.ok ? valueText(l.value, m_context.formatSettings()) : QString());
                double number = 0;
                if (!v.ok || !v.value.toNumber(&number))
                    number = 0;
                values.push_back(number);
            }
        }
        c.labels.push_back(labels);
        c.values.push_back(values);
    }
    rows.setRecNo(saved);
    m_charts.insert(&o, c);
}

QImage paintChart(const ChartValues &c, const QSizeF &sizeMm, const QString &caption)
{
    double scale = kPixelsPerMm;
    const double pixels = sizeMm.width() * sizeMm.height() * scale * scale;
    if (pixels > double(kMaxPixels))
        scale *= std::sqrt(double(kMaxPixels) / pixels);
    const QSize size(std::max(1, int(sizeMm.width() * scale)),
                     std::max(1, int(sizeMm.height() * scale)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    QRectF r(QPointF(0, 0), sizeMm);
    if (!c.model.readable) {
        paintPlaceholder(p, r, caption.arg(c.model.problem));
        return image;
    }
    r.adjust(2, 2, -2, -2);
    if (!c.model.title.isEmpty()) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(4);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRectF(r.left(), r.top(), r.width(), 6), Qt::AlignCenter, c.model.title);
        r.setTop(r.top() + 7);
    }
    // A pie shows its slices; the other kinds share one plot.
    const auto pie =
        std::find_if(c.model.series.begin(), c.model.series.end(),
                     [](const ChartSeries &s) { return s.kind == ChartSeriesKind::Pie; });
    Legend legend;
    if (pie != c.model.series.end()) {
        const size_t s = size_t(pie - c.model.series.begin());
        legend.texts = c.labels[s];
        for (qsizetype i = 0; i < legend.texts.size(); ++i)
            legend.colors.push_back(paletteColor(size_t(i)));
    } else {
        for (size_t s = 0; s < c.model.series.size(); ++s) {
            legend.texts << c.model.series[s].title;
            legend.colors.push_back(seriesColor(c.model.series[s], s));
        }
    }
    if (c.model.legend) {
        const double width = std::min(35.0, r.width() * 0.3);
        paintLegend(p, QRectF(r.right() - width, r.top(), width, r.height()), legend);
        r.setRight(r.right() - width - 2);
    }
    if (pie != c.model.series.end()) {
        const size_t s = size_t(pie - c.model.series.begin());
        paintPie(p, r, c.labels[s], c.values[s]);
        return image;
    }
    const bool horizontal =
        std::any_of(c.model.series.begin(), c.model.series.end(),
                    [](const ChartSeries &s) { return s.kind == ChartSeriesKind::HorizBar; });
    paintAxes(p, c, r.adjusted(14, 1, -1, -4), horizontal);
    return image;
}

void addChartPicture(PreparedReport &out, PreparedPage &page, const ReportObject &o,
                     const ChartValues &chart, const QRectF &box, const QString &caption)
{
    const qint64 key = qint64(quintptr(&o)) ^ (qint64(1) << 60);
    const qsizetype before = qsizetype(out.pictures.size());
    const qint32 index = out.pictureIndex(QImage(), key);
    if (qsizetype(index) == before)
        out.pictures[size_t(index)] = paintChart(chart, box.size(), caption);
    PageItem p;
    p.kind = ItemKind::Picture;
    p.x = float(box.x()), p.y = float(box.y()), p.w = float(box.width());
    p.h = float(box.height());
    p.ref = index;
    p.flags = PictureStretched;
    page.items.push_back(p);
}

} // namespace report
