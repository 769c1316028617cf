#pragma once

#include "report/data/ReportDataSet.h"
#include "report/expr/FormatSettings.h"
#include "report/pages/LayoutObserver.h"
#include "report/pages/PreparedPages.h"
#include "report/template/ReportModel.h"

#include <QDateTime>
#include <QString>

namespace report {

class DialogValues;

// Limits that keep any template finite in time and memory: a layout past one of them stops
// with an error that names the bound (EngineError).
struct LayoutLimits
{
    int maxPages = 100000;             // prepared pages
    qint64 maxBytes = qint64(1) << 30; // what the prepared pages and their pictures hold
    qint64 maxBands = 20000000;        // bands placed, in both passes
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
    // What the user gave in the template's dialog forms, read as `Edit1.Text`; it must
    // outlive the layout. Without it the dialog pages are said not to have been shown.
    void setDialogValues(const DialogValues *values) { m_dialogValues = values; }

    // True when some text prints TotalPages, so the report is laid out twice.
    bool needsTotalPages() const;

    // Lays the report out into `out` (emptied first). The observer hears of each page of
    // the final pass as it is finished, and of the progress at every row. Returns false
    // when the observer stopped it. Throws EngineError naming the template when the report
    // passes one of its limits.
    bool run(PreparedReport &out, LayoutObserver *observer = nullptr) const;

private:
    const ReportTemplate &m_report;
    const ReportDataSet &m_data;
    FormatSettings m_settings;
    QString m_folder;
    QDateTime m_now;
    LayoutLimits m_limits;
    const DialogValues *m_dialogValues = nullptr;
};

} // namespace report
