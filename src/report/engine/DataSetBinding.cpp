#include "DataSetBinding.h"

#include "report/expr/MemoText.h"

#include <QRegularExpression>

#include <algorithm>

#include <map>

namespace report {

namespace {

struct Use
{
    QString written;     // the alias as first written
    int order = 0;       // where it was first met
    QStringList columns; // case-folded
    bool hasBands = false;
};

class UseScan
{
public:
    std::map<QString, Use> uses; // by case-folded alias

    Use &use(const QString &alias)
    {
        Use &u = uses[alias.toCaseFolded()];
        if (u.written.isEmpty()) {
            u.written = alias;
            u.order = int(uses.size());
        }
        return u;
    }
    void column(const QString &alias, const QString &column)
    {
        if (alias.isEmpty())
            return;
        Use &u = use(alias);
        const QString key = column.toCaseFolded();
        if (!u.columns.contains(key))
            u.columns << key;
    }
    void fields(const std::vector<FieldReference> &fields)
    {
        for (const FieldReference &f : fields)
            column(f.dataSet, f.column);
    }
    void expression(const QString &text)
    {
        if (!text.trimmed().isEmpty())
            fields(Expression::parse(text).fields());
    }
    void object(const ReportObject &o)
    {
        if (o.kind == ObjectKind::Memo || o.kind == ObjectKind::SysMemo)
            fields(MemoText::compile(o.text, o.expressionDelimiters, o.allowExpressions).fields());
        if (!o.dataField.isEmpty())
            column(o.dataSetName.isEmpty() ? ReportDataSet::reportAlias() : o.dataSetName,
                   o.dataField);
        expression(o.highlight.condition);
        if (o.kind == ObjectKind::BarCode || o.kind == ObjectKind::BarCode2D)
            expression(o.expression);
        if (!o.fileLink.isEmpty())
            fields(MemoText::compile(o.fileLink).fields());
    }
    void script(const QString &text)
    {
        // `<Alias."column">` as scripts write fields.
        static const QRegularExpression field(
            QStringLiteral(R"re(<\s*([A-Za-z_]\w*)\s*\.\s*"([^"]*)"\s*>)re"));
        for (const QRegularExpressionMatch &m : field.globalMatch(text))
            column(m.captured(1), m.captured(2));
    }
};

} // namespace

DataSetBinding bindDataSets(const ReportTemplate &report, const ReportDataSet &data)
{
    QStringList declared;
    for (const ReportDataSetRef &d : report.dataSets)
        declared << d.dataSetName;
    DataSetBinding out;
    out.binding = DataBinding(declared);
    UseScan scan;
    for (const ReportPage &page : report.pages) {
        for (const ReportBand &b : page.bands) {
            if (b.isDataBand() && !b.dataSetName.isEmpty())
                scan.use(b.dataSetName).hasBands = true;
            scan.expression(b.filter);
            scan.expression(b.condition);
            for (const ReportObject &o : b.objects)
                scan.object(o);
        }
        for (const ReportObject &o : page.objects)
            scan.object(o);
    }
    scan.script(report.scriptText);

    std::vector<const Use *> unbound;
    for (const auto &[key, use] : scan.uses) {
        if (out.binding.isBound(use.written))
            continue;
        bool holds = true;
        for (const QString &c : use.columns)
            holds = holds && data.hasField(c);
        if (holds) {
            out.binding.bind(use.written);
        } else {
            out.binding.leaveUnbound(use.written);
            unbound.push_back(&use);
        }
    }
    std::sort(unbound.begin(), unbound.end(),
              [](const Use *a, const Use *b) { return a->order < b->order; });
    for (const Use *u : unbound)
        (u->hasBands ? out.unboundWithBands : out.unboundFieldsOnly) << u->written;
    return out;
}

} // namespace report
