#pragma once

#include "report/template/ChartModel.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QStringList>

#include <vector>

namespace report {

class PreparedReport;
class ReportContext;
class ReportDataSet;
struct PreparedPage;
struct ReportObject;
struct ReportPage;

// What a chart shows: its model with the labels and values of each series, taken from
// every row of the data (or from the series' fixed lists).
struct ChartValues
{
    ChartModel model;
    std::vector<QStringList> labels;         // per series
    std::vector<std::vector<double>> values; // per series, as many as its labels
};

// The charts of a report page, their values gathered once before the page is laid out (a
// chart shows the whole data wherever it prints). What cannot be drawn is told in the notes.
class ChartTable
{
public:
    ChartTable(const ReportPage &page, const ReportDataSet &data, ReportContext &context,
               const QString &fileName, PreparedReport &out);

    const ChartValues *find(const ReportObject *object) const;

private:
    void gather(const ReportObject &o);

    const ReportDataSet &m_data;
    ReportContext &m_context;
    QString m_fileName;
    PreparedReport &m_out;
    QHash<const ReportObject *, ChartValues> m_charts;
};

// The chart drawn into a picture of `sizeMm`: its title, the legend at the right, and its
// bar, line, area, point or pie series; a framed note in its place when its data could not
// be read.
QImage paintChart(const ChartValues &chart, const QSizeF &sizeMm);

// Adds the chart's picture in `boxMm` (painted once, shared by every place it prints).
void addChartPicture(PreparedReport &out, PreparedPage &page, const ReportObject &object,
                     const ChartValues &chart, const QRectF &boxMm);

} // namespace report
