#include "ChartModel.h"

#include "report/template/DelphiStream.h"
#include "report/template/ReportModel.h"

#include <QDomDocument>
#include <QRegularExpression>

namespace report {

namespace {

ChartSeriesKind seriesKind(const QString &className)
{
    if (className == u"TBarSeries")
        return ChartSeriesKind::Bar;
    if (className == u"THorizBarSeries")
        return ChartSeriesKind::HorizBar;
    if (className == u"TLineSeries" || className == u"TFastLineSeries")
        return ChartSeriesKind::Line;
    if (className == u"TAreaSeries")
        return ChartSeriesKind::Area;
    if (className == u"TPointSeries")
        return ChartSeriesKind::Point;
    if (className == u"TPieSeries")
        return ChartSeriesKind::Pie;
    return ChartSeriesKind::Other;
}

// The chart program's stream: the one attribute whose hexadecimal text holds "TPF0" near its
// start (after the length some versions put first).
QByteArray chartStream(const ReportObject &o)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]+$"));
    for (const auto &[name, value] : o.attributes.items()) {
        if (value.size() < 16 || !hex.match(value).hasMatch())
            continue;
        const QByteArray bytes = QByteArray::fromHex(value.toLatin1());
        const qsizetype at = bytes.indexOf("TPF0");
        if (at >= 0 && at < 16)
            return bytes.mid(at);
    }
    return {};
}

QString joinedText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QVariantList) {
        QStringList lines;
        for (const QVariant &line : v.toList())
            lines << line.toString();
        return lines.join(u' ');
    }
    return v.toString();
}

// The series items of the report, in order: child elements kept as written.
std::vector<QDomElement> seriesItems(const ReportObject &o, QDomDocument &doc)
{
    std::vector<QDomElement> items;
    QString xml = QStringLiteral("<kept>");
    for (const KeptElement &k : o.kept)
        xml += k.xml;
    xml += QStringLiteral("</kept>");
    if (!doc.setContent(xml))
        return items;
    const QDomNodeList list = doc.elementsByTagName(QStringLiteral("TfrxSeriesItem"));
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.item(i).toElement());
    return items;
}

QStringList fixedList(const QString &text)
{
    return text.isEmpty() ? QStringList() : text.split(u';');
}

} // namespace

ChartModel readChart(const ReportObject &o)
{
    ChartModel chart;
    DelphiObject root;
    const QByteArray stream = chartStream(o);
    if (stream.isEmpty()) {
        chart.problem = QStringLiteral("its chart data is missing");
        return chart;
    }
    if (!readDelphiStream(stream, &root)) {
        chart.problem = QStringLiteral("its chart data cannot be read");
        return chart;
    }
    chart.readable = true;
    chart.title = joinedText(root.property(QStringLiteral("Title.Text.Strings"))).trimmed();
    const QVariant legend = root.property(QStringLiteral("Legend.Visible"));
    chart.legend = !legend.isValid() || legend.toBool();
    for (const DelphiObject &c : root.children) {
        ChartSeries s;
        s.className = c.className;
        s.kind = seriesKind(c.className);
        s.title = c.property(QStringLiteral("Title")).toString();
        if (s.title.isEmpty())
            s.title = c.name;
        const QVariant color = c.property(QStringLiteral("SeriesColor"));
        if (color.isValid() && color.typeId() != QMetaType::QString)
            s.color = color.toInt();
        chart.series.push_back(s);
    }
    QDomDocument doc;
    const std::vector<QDomElement> items = seriesItems(o, doc);
    for (size_t i = 0; i < items.size() && i < chart.series.size(); ++i) {
        const QDomElement &e = items[i];
        ChartSeries &s = chart.series[i];
        s.labelsExpression =
            e.attribute(QStringLiteral("XSource"), e.attribute(QStringLiteral("Source1")));
        s.valuesExpression =
            e.attribute(QStringLiteral("YSource"), e.attribute(QStringLiteral("Source2")));
        s.fixedLabels = fixedList(e.attribute(QStringLiteral("XValues")));
        s.fixedValues = fixedList(e.attribute(QStringLiteral("YValues")));
    }
    return chart;
}

} // namespace report
