#include "TableEdits.h"

#include "TemplateEdits.h"
#include "report/template/XmlNode.h"

namespace report {

namespace {

XmlNode element(const QString &tag, const QString &name)
{
    XmlNode e;
    e.name = tag;
    e.attributes.set(QStringLiteral("Name"), name);
    return e;
}

} // namespace

void addNewTableParts(ReportObject &table, const QRectF &units)
{
    constexpr int kSide = 3;
    const QString width = templateNumber(units.width() / kSide);
    const QString height = templateNumber(units.height() / kSide);
    for (int c = 1; c <= kSide; ++c) {
        XmlNode column = element(QStringLiteral("TfrxTableColumn"),
                                 QStringLiteral("%1Column%2").arg(table.name).arg(c));
        column.attributes.set(QStringLiteral("Width"), width);
        table.kept.push_back({0, elementXml(column)});
    }
    for (int r = 1; r <= kSide; ++r) {
        XmlNode row = element(QStringLiteral("TfrxTableRow"),
                              QStringLiteral("%1Row%2").arg(table.name).arg(r));
        row.attributes.set(QStringLiteral("Height"), height);
        for (int c = 1; c <= kSide; ++c) {
            XmlNode cell =
                element(QStringLiteral("TfrxTableCell"),
                        QStringLiteral("%1Cell%2").arg(table.name).arg((r - 1) * kSide + c));
            cell.attributes.set(QStringLiteral("Frame.Typ"), QStringLiteral("15"));
            row.children.push_back(cell);
        }
        table.kept.push_back({0, elementXml(row)});
    }
}

void resizeTableParts(ReportObject &table, double width, double height)
{
    // The parts as they stand in the elements (an earlier edit of this change may have
    // sized them already).
    double columns = 0, rows = 0;
    for (const KeptElement &k : table.kept) {
        const XmlNode e = elementOfXml(k.xml);
        if (e.name == u"TfrxTableColumn")
            columns += e.attributes.number(QStringLiteral("Width"), 0);
        else if (e.name == u"TfrxTableRow")
            rows += e.attributes.number(QStringLiteral("Height"), 0);
    }
    const double sx = columns > 0 ? width / columns : 1;
    const double sy = rows > 0 ? height / rows : 1;
    const auto scale = [](ReportAttributes &a, const QString &name, double by) {
        if (a.has(name))
            a.set(name, templateNumber(a.number(name, 0) * by));
    };
    for (KeptElement &k : table.kept) {
        XmlNode e = elementOfXml(k.xml);
        if (e.name == u"TfrxTableColumn") {
            scale(e.attributes, QStringLiteral("Width"), sx);
            scale(e.attributes, QStringLiteral("Left"), sx);
        } else if (e.name == u"TfrxTableRow") {
            scale(e.attributes, QStringLiteral("Height"), sy);
            scale(e.attributes, QStringLiteral("Top"), sy);
        } else {
            continue;
        }
        k.xml = elementXml(e);
    }
}

} // namespace report
