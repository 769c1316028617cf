#include "ReportLayout.h"

#include "BandTree.h"
#include "DataRows.h"
#include "LayoutAggregates.h"
#include "LayoutText.h"
#include "ObjectPrimitives.h"
#include "PageFlow.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace report {

namespace {

// One pass over the template: each report page's bands in their tree, the aggregates its
// memos print, and its data rows going down the sheets.
class LayoutPass
{
public:
    LayoutPass(const ReportTemplate &t, const ReportDataSet &data, const FormatSettings &s,
               const QString &folder, const QDateTime &now, const LayoutLimits &limits,
               PreparedReport &out, LayoutObserver *observer, int totalPages, bool counting = false)
        : m_template(t), m_out(out), m_context(&data, t, s, m_aggregates),
          m_primitives(out, m_context, t.fileName, folder),
          m_pages(out, observer, limits, counting, m_context, m_primitives, m_aggregates),
          m_rows(data, m_context, m_pages, observer, out)
    {
        if (now.isValid())
            m_context.setNow(now);
        m_context.setTotalPages(totalPages);
        for (const ReportDataSetRef &d : t.dataSets)
            m_aliases.append(d.dataSetName);
    }

    bool run()
    {
        try {
            for (const ReportPage &page : m_template.pages)
                if (page.visible)
                    runPage(page);
        } catch (const StopLayout &) {
            return false;
        }
        return true;
    }

private:
    void runPage(const ReportPage &page)
    {
        m_tree.emplace(page, m_aliases, m_template.fileName, m_out);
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
    PreparedReport &m_out;
    QStringList m_aliases;
    LayoutAggregates m_aggregates;
    LayoutContext m_context;
    ObjectPrimitives m_primitives;
    PageFlow m_pages;
    DataRows m_rows;
    std::optional<BandTree> m_tree; // the page being laid out
};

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
    int totalPages = 0;
    if (needsTotalPages()) {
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
        LayoutPass pass(m_report, m_data, m_settings, m_folder, m_now, m_limits, counting, &counter,
                        0, true);
        if (!pass.run() && observer)
            return false;
        totalPages = int(counting.pages.size());
    }
    if (m_report.hasScript())
        out.addNote(layoutText("The report's script was not run"));
    // Pages the engine does not print (dialog pages above all) are said once.
    for (const KeptElement &k : m_report.kept) {
        const QString tag =
            k.xml.mid(1).section(QRegularExpression(QStringLiteral("[\\s/>]")), 0, 0);
        if (tag.endsWith(QLatin1String("Page")) && tag != QLatin1String("TfrxDataPage"))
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
    LayoutPass pass(m_report, m_data, m_settings, m_folder, m_now, m_limits, out, told, totalPages);
    return pass.run();
}

} // namespace report
