#include "report/template/TableParts.h"

#include "report/template/TemplateReader.h"

#include <algorithm>

namespace report {

namespace {

double size(const ReportAttributes &a, const QString &name)
{
    double v = 0;
    if (!parseTemplateNumber(a.value(name), &v))
        return 0;
    return std::clamp(v, 0.0, TemplateLimits::maxUnits);
}

int span(const ReportAttributes &a, const QString &name)
{
    double v = 1;
    if (!parseTemplateNumber(a.value(name, QStringLiteral("1")), &v))
        return 1;
    return int(std::clamp(v, 1.0, 100000.0));
}

} // namespace

void readTableParts(const XmlNode &table, ReportObject &o,
                    const std::function<ReportObject(const XmlNode &)> &readCell)
{
    for (const XmlNode &c : table.children) {
        if (!c.isElement())
            continue;
        if (c.name == u"TfrxTableColumn") {
            o.tableColumns.push_back({c.attributes.value(QStringLiteral("Name")),
                                      size(c.attributes, QStringLiteral("Width"))});
        } else if (c.name == u"TfrxTableRow") {
            ReportTableRow row;
            row.name = c.attributes.value(QStringLiteral("Name"));
            row.height = size(c.attributes, QStringLiteral("Height"));
            row.autoSize = c.attributes.boolean(QStringLiteral("AutoSize"), false);
            o.tableRows.push_back(row);
        }
    }
    // Cells past the last column belong to no column: a table that lost a column in
    // another program's hands still prints the rest.
    const size_t columns = o.tableColumns.size();
    size_t row = 0;
    for (const XmlNode &c : table.children) {
        if (!c.isElement() || c.name != u"TfrxTableRow")
            continue;
        ReportTableRow &r = o.tableRows[row++];
        for (const XmlNode &cell : c.children) {
            if (!cell.isElement() || !cell.name.startsWith(u"Tfrx"))
                continue;
            if (size_t(r.cellCount) >= columns)
                break;
            ReportObject m = readCell(cell);
            m.kind = ObjectKind::Memo;
            m.colSpan = span(cell.attributes, QStringLiteral("ColSpan"));
            m.rowSpan = span(cell.attributes, QStringLiteral("RowSpan"));
            o.tableCells.push_back(std::move(m));
            ++r.cellCount;
        }
    }
}

} // namespace report
