#include "ReportLayout.h"

#include "BandTree.h"
#include "ChartPicture.h"
#include "DataRows.h"
#include "DataSetBinding.h"
#include "LayoutAggregates.h"
#include "LayoutEngineState.h"
#include "LayoutText.h"
#include "ObjectPrimitives.h"
#include "PageFlow.h"
#include "VerticalBands.h"
#include "report/script/ReportScript.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <memory>
#include <optional>

namespace report {

namespace {

// One pass over the template: each report page's bands in their tree, the aggregates its
// memos print, and its data rows going down the sheets.
class LayoutPass
{
public:
    LayoutPass(const ReportTemplate &t, const ReportDataSet &data, const DataBinding &binding,
               const FormatSettings &s, const QString &folder, const QDateTime &now,
               const LayoutLimits &limits, TextMeasure &measure, PreparedReport &out,
               LayoutObserver *observer, int totalPages, const DialogValues *dialogValues,
               bool counting = false)
        : m_template(t), m_binding(binding), m_data(data), m_out(out),
          m_context(&data, t, s, m_aggregates),
          m_primitives(out, m_context, t.fileName, folder, &measure),
          m_pages(out, observer, limits, counting, m_context, m_primitives, m_aggregates,
                  t.fileName),
          m_rows(data, m_context, m_pages, observer, out), m_engineState(m_pages, totalPages)
    {
        if (now.isValid())
            m_context.setNow(now);
        m_context.setTotalPages(totalPages);
        m_context.setBinding(binding);
        m_context.setDialogValues(dialogValues);
    }

    // The script's handlers hear of this pass's bands and pages.
    void setEvents(ReportEvents *events)
    {
        m_events = events;
        m_pages.setEvents(events);
        if (events)
            events->beginPass(m_context, m_engineState);
    }

    bool run()
    {
        try {
            for (const ReportPage &page : m_template.pages) {
                if (m_events)
                    m_events->pageStarts(page);
                if (page.visible && (page.printIfEmpty || hasRows(page)))
                    runPage(page);
            }
        } catch (const StopLayout &) {
            return false;
        }
        return true;
    }

private:
    // A page that prints only when it has data (PrintIfEmpty off) needs a data band with a
    // row to print: one of a bound data set that has rows, or one printed a number of times.
    bool hasRows(const ReportPage &page) const
    {
        for (const ReportBand &b : page.bands)
            if (b.isDataBand() && b.visible &&
                (b.rowCount > 0 || (m_data.rowCount() > 0 && m_binding.isBound(b.dataSetName))))
                return true;
        return false;
    }

    void runPage(const ReportPage &page)
    {
        m_tree.emplace(page, m_binding, m_template.fileName, m_out);
        m_vertical.emplace(page, m_binding, m_data, m_context, m_out);
        m_pages.setVerticalBands(m_vertical->isEmpty() ? nullptr : &*m_vertical);
        m_charts.emplace(page, m_data, m_context, m_template.fileName, m_out);
        m_primitives.setCharts(&*m_charts);
        m_aggregates.collect(page, *m_tree, m_primitives);
        m_pages.begin(page, *m_tree);
        if (m_tree->title && !page.titleBeforeHeader)
            m_pages.placeBand(*m_tree->title);
        for (const DataNode *root : m_tree->roots())
            m_rows.print(*root);
        if (m_tree->summary)
            m_pages.placeBand(*m_tree->summary);
        m_pages.finishPage(true);
    }

    const ReportTemplate &m_template;
    const DataBinding &m_binding;
    const ReportDataSet &m_data;
    PreparedReport &m_out;
    LayoutAggregates m_aggregates;
    LayoutContext m_context;
    ObjectPrimitives m_primitives;
    PageFlow m_pages;
    DataRows m_rows;
    LayoutEngineState m_engineState;
    ReportEvents *m_events = nullptr;
    std::optional<BandTree> m_tree; // the page being laid out
    std::optional<VerticalBands> m_vertical;
    std::optional<ChartTable> m_charts;
};

// The project folder a script's pictures must lie in: the one that holds the template's
// Report folder, or the template's own folder when it stands elsewhere.
QString projectFolderOf(const QString &templateFolder)
{
    const QFileInfo folder(templateFolder);
    if (folder.fileName().compare(u"Report", Qt::CaseInsensitive) == 0)
        return folder.absolutePath();
    return folder.absoluteFilePath();
}

// Compiles the text by itself, because the question is asked before there is a pass with a painter
// to keep it.
bool memoUses(const ReportObject &o, SystemValue which)
{
    if (o.kind != ObjectKind::Memo && o.kind != ObjectKind::SysMemo)
        return false;
    return MemoText::compile(o.text, o.expressionDelimiters, o.allowExpressions)
        .usesSystemValue(which);
}

} // namespace

ReportLayout::ReportLayout(const ReportTemplate &report, const ReportDataSet &data,
                           const FormatSettings &settings)
    : m_report(report), m_data(data), m_settings(settings),
      m_folder(QFileInfo(report.fileName).absolutePath())
{
}

bool ReportLayout::needsTotalPages() const
{
    // The answer decides whether the report is laid out twice, so the search ends at the first
    // memo that prints the total.
    for (const ReportPage &p : m_report.pages) {
        for (const ReportObject &o : p.objects)
            if (memoUses(o, SystemValue::TotalPages))
                return true;
        for (const ReportBand &b : p.bands)
            for (const ReportObject &o : b.objects)
                if (memoUses(o, SystemValue::TotalPages))
                    return true;
    }
    return false;
}

bool ReportLayout::run(PreparedReport &out, LayoutObserver *observer) const
{
    out.clear();
    const DataSetBinding bound = bindDataSets(m_report, m_data);
    // A script changes the objects as they print: it works on a copy of the template, and
    // its changes live as long as the run.
    std::optional<ReportTemplate> working;
    std::unique_ptr<ReportScript> script;
    if (m_report.hasScript()) {
        working.emplace(m_report);
        script = std::make_unique<ReportScript>(*working, projectFolderOf(m_folder), m_settings,
                                                [&out](const QString &note) { out.addNote(note); });
    }
    const ReportTemplate &report = working ? *working : m_report;
    const bool twoPasses = needsTotalPages();
    // Both passes measure the same texts: the second finds their widths kept.
    TextMeasure measure;
    int totalPages = 0;
    if (twoPasses) {
        // A first pass only counts the pages; its progress is the preview's too.
        PreparedReport counting;
        struct Counter : LayoutObserver
        {
            LayoutObserver *outer = nullptr;
            PreparedReport *pages = nullptr;
            bool pageFinished(const PreparedReport &, int index) override
            {
                // Only the number of pages matters here: their contents go at once.
                PreparedPage &page = pages->pages[size_t(index)];
                std::vector<PageItem>().swap(page.items);
                QString().swap(page.allText);
                return true;
            }
            bool progress(qint64 done, qint64 total) override
            {
                return !outer || outer->progress(done / 2, total);
            }
        } counter;
        counter.pages = &counting;
        counter.outer = observer;
        LayoutPass pass(report, m_data, bound.binding, m_settings, m_folder, m_now, m_limits,
                        measure, counting, &counter, 0, m_dialogValues, true);
        pass.setEvents(script.get());
        if (script)
            script->startReport();
        if (!pass.run() && observer)
            return false;
        totalPages = int(counting.pages.size());
    }
    // Pages the engine does not print (dialog pages above all) are said once.
    for (const KeptElement &k : m_report.kept) {
        const QString tag =
            k.xml.mid(1).section(QRegularExpression(QStringLiteral("[\\s/>]")), 0, 0);
        const bool shown = m_dialogValues && tag == QLatin1String("TfrxDialogPage");
        if (tag.endsWith(QLatin1String("Page")) && tag != QLatin1String("TfrxDataPage") && !shown)
            out.addNote(layoutText("%1 in %2 is not shown")
                            .arg(tag, QFileInfo(m_report.fileName).fileName()));
    }
    // After a counting pass the second one is the second half of the progress.
    struct SecondHalf : LayoutObserver
    {
        LayoutObserver *outer = nullptr;
        bool pageFinished(const PreparedReport &report, int index) override
        {
            return outer->pageFinished(report, index);
        }
        bool progress(qint64 done, qint64 total) override
        {
            return outer->progress(total / 2 + done / 2, total);
        }
    } secondHalf;
    secondHalf.outer = observer;
    LayoutObserver *told = totalPages > 0 && observer ? &secondHalf : observer;
    LayoutPass pass(report, m_data, bound.binding, m_settings, m_folder, m_now, m_limits, measure,
                    out, told, totalPages, m_dialogValues);
    pass.setEvents(script.get());
    if (script && !twoPasses)
        script->startReport();
    const bool finished = pass.run();
    if (script)
        script->stopReport();
    for (const QString &alias : bound.unboundFieldsOnly)
        out.addNote(layoutText("the data set %1 in %2 is not bound; its fields print empty")
                        .arg(alias, QFileInfo(m_report.fileName).fileName()));
    return finished;
}

} // namespace report
