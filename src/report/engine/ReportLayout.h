#pragma once

#include "report/data/ReportDataSet.h"
#include "report/expr/FormatSettings.h"
#include "report/pages/LayoutObserver.h"
#include "report/pages/PreparedPages.h"
#include "report/template/ReportModel.h"

#include <QDateTime>
#include <QString>

namespace report {

// Limits that keep any template finite: a layout stops there and says so in the notes.
struct LayoutLimits
{
    int maxPages = 100000;
    qint64 maxBands = 20000000;
};

// Template + data -> prepared pages. Bands print in the order of their tops, data bands
// once per row, headers, footers and groups around them; a band that does not fit on an
// empty page is cut at the page's end, so the layout always ends.
//
// Each pass over a report page takes its bands as a BandTree, collects the aggregates its
// memos print (LayoutAggregates), and prints the rows of its data bands (DataRows) into
// the PageFlow, which places each band (BandGeometry: where its objects stand) and breaks
// the pages; ObjectPrimitives turns each object into the page's primitives.
class ReportLayout
{
public:
    // The template and the data are read, not copied: both must outlive the layout.
    ReportLayout(const ReportTemplate &report, const ReportDataSet &data,
                 const FormatSettings &settings);
    ReportLayout(const ReportTemplate &&, const ReportDataSet &, const FormatSettings &) = delete;
    ReportLayout(const ReportTemplate &, const ReportDataSet &&, const FormatSettings &) = delete;

    // The folder FileLink pictures are read from when relative (the template's own).
    void setFolder(const QString &folder) { m_folder = folder; }
    // The moment Date, Time and Now print (tests fix it).
    void setNow(const QDateTime &now) { m_now = now; }
    void setLimits(const LayoutLimits &limits) { m_limits = limits; }

    // True when some text prints TotalPages, so the report is laid out twice.
    bool needsTotalPages() const;

    // Lays the report out into `out` (emptied first). The observer hears of each page of
    // the final pass as it is finished. Returns false when the observer stopped it.
    bool run(PreparedReport &out, LayoutObserver *observer = nullptr) const;

private:
    const ReportTemplate &m_report;
    const ReportDataSet &m_data;
    FormatSettings m_settings;
    QString m_folder;
    QDateTime m_now;
    LayoutLimits m_limits;
};

} // namespace report
