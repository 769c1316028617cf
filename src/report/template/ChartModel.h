#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace report {

struct ReportObject;

enum class ChartSeriesKind : std::uint8_t
{
    Bar,      // TBarSeries: upright bars
    HorizBar, // THorizBarSeries
    Line,     // TLineSeries
    Area,     // TAreaSeries
    Point,    // TPointSeries
    Pie,      // TPieSeries
    Other     // a kind not drawn here
};

// One series of a chart: what the chart program's stream says of it (its kind, title and
// colour) and where the report takes its values from (its series item: expressions over the
// rows of a data set, or fixed lists).
struct ChartSeries
{
    ChartSeriesKind kind = ChartSeriesKind::Other;
    QString className; // "TBarSeries" ...
    QString title;
    qint32 color = -1;                          // a VCL colour, -1: the chart's palette
    QString labelsExpression, valuesExpression; // `XSource`, `YSource` (`Source1`, `Source2`)
    QStringList fixedLabels, fixedValues;       // `XValues`, `YValues`, separated by ';'
};

// A chart object (`TfrxChartView`) as far as it can be read: its series are kept as the
// binary stream of the chart program, of which the chart's title, its legend and the kind
// of each series are read; the report's own series items say what data each one shows.
struct ChartModel
{
    bool readable = false; // the stream was found and read
    QString problem;       // why it was not, for the notes
    QString title;
    bool legend = true;
    std::vector<ChartSeries> series;
};

ChartModel readChart(const ReportObject &object);
inline bool isChart(const QString &className)
{
    return className == u"TfrxChartView";
}

} // namespace report
