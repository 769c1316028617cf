#include "BandTree.h"

#include "LayoutText.h"
#include "report/pages/PreparedPages.h"

#include <QFileInfo>

#include <algorithm>

namespace report {

namespace {

int dataLevel(BandKind kind)
{
    switch (kind) {
    case BandKind::MasterData:
        return 1;
    case BandKind::DetailData:
        return 2;
    case BandKind::SubdetailData:
        return 3;
    case BandKind::DataBand4:
        return 4;
    case BandKind::DataBand5:
        return 5;
    case BandKind::DataBand6:
        return 6;
    default:
        return 0;
    }
}

} // namespace

BandTree::BandTree(const ReportPage &page, const DataBinding &binding, const QString &fileName,
                   PreparedReport &out)
    : m_page(page)
{
    std::vector<const ReportBand *> bands;
    for (const ReportBand &b : page.bands)
        bands.push_back(&b);
    std::stable_sort(bands.begin(), bands.end(),
                     [](const ReportBand *a, const ReportBand *b) { return a->top < b->top; });
    const ReportBand *pendingHeader = nullptr;
    std::vector<const ReportBand *> pendingGroups;
    std::vector<DataNode *> open; // by level, for parents
    for (const ReportBand *b : bands) {
        if (b->vertical)
            continue; // laid out across the page by VerticalBands
        switch (b->kind) {
        case BandKind::ReportTitle:
            title = b;
            break;
        case BandKind::ReportSummary:
            summary = b;
            break;
        case BandKind::PageHeader:
            pageHeader = b;
            break;
        case BandKind::PageFooter:
            pageFooter = b;
            break;
        case BandKind::ColumnHeader:
            columnHeader = b;
            break;
        case BandKind::ColumnFooter:
            columnFooter = b;
            break;
        case BandKind::Overlay:
            overlay = b;
            break;
        case BandKind::Header:
            pendingHeader = b;
            break;
        case BandKind::GroupHeader:
            pendingGroups.push_back(b);
            break;
        case BandKind::GroupFooter: {
            // The innermost group still without a footer, of the latest data band.
            for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
                DataNode &n = **it;
                auto unclosed = std::find(n.groupFooters.rbegin(), n.groupFooters.rend(), nullptr);
                if (unclosed != n.groupFooters.rend()) {
                    *unclosed = b;
                    break;
                }
            }
            break;
        }
        case BandKind::Footer:
            for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it)
                if (!(*it)->footer) {
                    (*it)->footer = b;
                    break;
                }
            break;
        case BandKind::MasterData:
        case BandKind::DetailData:
        case BandKind::SubdetailData:
        case BandKind::DataBand4:
        case BandKind::DataBand5:
        case BandKind::DataBand6: {
            auto node = std::make_unique<DataNode>();
            node->band = b;
            node->level = dataLevel(b->kind);
            node->header = pendingHeader;
            node->groupHeaders = pendingGroups;
            node->groupFooters.assign(pendingGroups.size(), nullptr);
            for (const ReportBand *g : pendingGroups)
                node->conditions.push_back(Expression::parse(g->condition));
            if (!b->filter.trimmed().isEmpty())
                node->filter = Expression::parse(b->filter);
            node->hasData = !b->dataSetName.isEmpty() && binding.isBound(b->dataSetName);
            node->unbound = !b->dataSetName.isEmpty() && !node->hasData;
            pendingHeader = nullptr;
            pendingGroups.clear();
            while (!open.empty() && open.back()->level >= node->level)
                open.pop_back();
            if (open.empty())
                m_roots.push_back(node.get());
            else
                open.back()->children.push_back(node.get());
            open.push_back(node.get());
            m_nodes.push_back(std::move(node));
            break;
        }
        case BandKind::Child:
            break;
        default:
            out.addNote(layoutText("%1 (%2) in %3 is not printed")
                            .arg(b->name, b->className, QFileInfo(fileName).fileName()));
            break;
        }
    }
    noteUnbound(fileName, out);
}

void BandTree::noteUnbound(const QString &fileName, PreparedReport &out) const
{
    // Every band that goes with an unbound data band, its details' bands included.
    std::vector<std::pair<QString, QStringList>> left; // by data set, in print order
    const auto collect = [](const DataNode &n, QStringList &names, const auto &self) -> void {
        for (const ReportBand *b : {n.band, n.header, n.footer})
            if (b)
                names << b->name;
        for (const ReportBand *g : n.groupHeaders)
            names << g->name;
        for (const ReportBand *g : n.groupFooters)
            if (g)
                names << g->name;
        for (const DataNode *c : n.children)
            self(*c, names, self);
    };
    const auto add = [&](const DataNode &n, const auto &self) -> void {
        if (!n.unbound) {
            for (const DataNode *c : n.children)
                self(*c, self);
            return;
        }
        const QString &alias = n.band->dataSetName;
        auto it = std::find_if(left.begin(), left.end(), [&](const auto &e) {
            return e.first.compare(alias, Qt::CaseInsensitive) == 0;
        });
        if (it == left.end())
            it = left.insert(left.end(), {alias, {}});
        collect(n, it->second, collect);
    };
    for (const DataNode *root : m_roots)
        add(*root, add);
    for (const auto &[alias, names] : left)
        out.addNote(layoutText("the data set %1 in %2 is not bound; its bands are left out: %3")
                        .arg(alias, QFileInfo(fileName).fileName(), names.join(u", ")));
}

const ReportBand *BandTree::bandNamed(const QString &name) const
{
    for (const ReportBand &b : m_page.bands)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

const DataNode *BandTree::nodeFor(const ReportBand *band) const
{
    for (const auto &n : m_nodes) {
        if (n->band == band || n->header == band || n->footer == band)
            return n.get();
        for (const ReportBand *g : n->groupHeaders)
            if (g == band)
                return n.get();
        for (const ReportBand *g : n->groupFooters)
            if (g == band)
                return n.get();
    }
    return nullptr;
}

} // namespace report
