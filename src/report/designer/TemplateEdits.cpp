#include "TemplateEdits.h"
#include "TableEdits.h"

#include "report/data/ReportDataSet.h"
#include "report/template/TemplateReader.h"
#include "report/template/TemplateValues.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// A new band's height: 6 mm.
constexpr double kNewBandHeight = 22.67718;

struct BandEntry
{
    BandKind kind;
    const char *prefix; // of new bands' names
};

// Print order from the top of the page down; child bands follow the band they belong to.
const BandEntry kBands[] = {
    {BandKind::ReportTitle, "ReportTitle"},
    {BandKind::PageHeader, "PageHeader"},
    {BandKind::ColumnHeader, "ColumnHeader"},
    {BandKind::Header, "Header"},
    {BandKind::GroupHeader, "GroupHeader"},
    {BandKind::MasterData, "MasterData"},
    {BandKind::DetailData, "DetailData"},
    {BandKind::SubdetailData, "SubdetailData"},
    {BandKind::DataBand4, "DataBand4_"},
    {BandKind::DataBand5, "DataBand5_"},
    {BandKind::DataBand6, "DataBand6_"},
    {BandKind::GroupFooter, "GroupFooter"},
    {BandKind::Footer, "Footer"},
    {BandKind::ReportSummary, "ReportSummary"},
    {BandKind::ColumnFooter, "ColumnFooter"},
    {BandKind::PageFooter, "PageFooter"},
    {BandKind::Overlay, "Overlay"},
    {BandKind::Child, "Child"},
};

int rankOf(BandKind kind)
{
    for (size_t i = 0; i < std::size(kBands); ++i)
        if (kBands[i].kind == kind)
            return int(i);
    return int(std::size(kBands));
}

} // namespace

bool isNameTaken(const ReportTemplate &report, const QString &name)
{
    const auto same = [&](const QString &other) {
        return other.compare(name, Qt::CaseInsensitive) == 0;
    };
    for (const ReportPage &p : report.pages) {
        if (same(p.name))
            return true;
        for (const ReportObject &o : p.objects)
            if (same(o.name))
                return true;
        for (const ReportBand &b : p.bands) {
            if (same(b.name))
                return true;
            for (const ReportObject &o : b.objects)
                if (same(o.name))
                    return true;
        }
    }
    return false;
}

namespace {

void setBandTop(ReportBand &band, double top)
{
    band.top = top;
    setNumber(band.attributes, QStringLiteral("Top"), top);
}

} // namespace

QString templateNumber(double value)
{
    if (std::abs(value) < 5e-6)
        return QStringLiteral("0");
    QString text = QString::number(value, 'f', 5);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

void setNumber(ReportAttributes &attributes, const QString &name, double value)
{
    attributes.set(name, templateNumber(value));
}

void setBoolean(ReportAttributes &attributes, const QString &name, bool value)
{
    attributes.set(name, value ? QStringLiteral("True") : QStringLiteral("False"));
}

ReportTemplate newReport(bool reportData)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                     "<TfrxReport Version=\"4.0\" ScriptLanguage=\"PascalScript\" "
                     "ScriptText.Text=\"begin&#13;&#10;&#13;&#10;end.\">";
    if (reportData)
        xml += "<Datasets><item DataSet=\"frxDBDataset\" DataSetName=\"" +
               ReportDataSet::reportAlias().toUtf8() + "\"/></Datasets>";
    xml += "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" "
           "PaperSize=\"9\" LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" "
           "BottomMargin=\"10\" Font.Name=\"Arial\" Font.Height=\"-13\"/></TfrxReport>";
    return readTemplateData(xml, QString());
}

ReportPage newPage(const ReportTemplate &report)
{
    ReportTemplate one = newReport(false);
    ReportPage page = one.pages.front();
    page.name = uniqueName(report, QStringLiteral("Page"));
    page.attributes.set(QStringLiteral("Name"), page.name);
    return page;
}

QString bandClassName(BandKind kind)
{
    const QString name = bandClassNames().name(kind);
    return name.isEmpty() ? bandClassNames().name(BandKind::Child) : name;
}

const std::vector<BandKind> &insertableBands()
{
    static const std::vector<BandKind> kinds = [] {
        std::vector<BandKind> out;
        for (const BandEntry &e : kBands)
            if (e.kind != BandKind::DataBand4 && e.kind != BandKind::DataBand5 &&
                e.kind != BandKind::DataBand6)
                out.push_back(e.kind);
        return out;
    }();
    return kinds;
}

QString namePrefix(const QString &className)
{
    for (const BandEntry &e : kBands)
        if (className == bandClassName(e.kind))
            return QString::fromLatin1(e.prefix);
    QString prefix = className;
    if (prefix.startsWith(u"Tfrx"))
        prefix = prefix.mid(4);
    if (prefix.endsWith(u"View"))
        prefix.chop(4);
    else if (prefix.endsWith(u"Object") && prefix.size() > 6) // "TableObject": Table1
        prefix.chop(6);
    return prefix.isEmpty() ? QStringLiteral("Object") : prefix;
}

QString uniqueName(const ReportTemplate &report, const QString &prefix)
{
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!isNameTaken(report, name))
            return name;
    }
}

ReportObject newObject(const QString &className, const QString &name, const QRectF &units)
{
    ReportObject o;
    o.className = className;
    o.kind = objectKindOf(className);
    o.name = name;
    ReportAttributes &a = o.attributes;
    a.set(QStringLiteral("Name"), name);
    setGeometry(a, units);
    if (o.kind == ObjectKind::Memo || o.kind == ObjectKind::SysMemo) {
        // New texts carry their own font, the designer's default.
        a.set(QStringLiteral("Font.Charset"), QStringLiteral("1"));
        a.set(QStringLiteral("Font.Color"), QStringLiteral("0"));
        a.set(QStringLiteral("Font.Height"), QStringLiteral("-13"));
        a.set(QStringLiteral("Font.Name"), QStringLiteral("Arial"));
        a.set(QStringLiteral("Font.Style"), QStringLiteral("0"));
        a.set(QStringLiteral("ParentFont"), QStringLiteral("False"));
    } else if (o.kind == ObjectKind::Shape) {
        a.set(QStringLiteral("Shape"), shapeKindNames().name(ShapeKind::Rectangle));
    } else if (o.kind == ObjectKind::BarCode) {
        a.set(QStringLiteral("BarType"), QStringLiteral("bcCode128"));
        a.set(QStringLiteral("Text"), QStringLiteral("12345678"));
    } else if (o.kind == ObjectKind::BarCode2D) {
        a.set(QStringLiteral("BarType"), QStringLiteral("bsQRCode"));
        a.set(QStringLiteral("Text"), QStringLiteral("12345678"));
    } else if (o.kind == ObjectKind::Table) {
        addNewTableParts(o, units);
    }
    return o;
}

QString fieldExpression(const QString &alias, const QString &column)
{
    return QStringLiteral("[%1.\"%2\"]").arg(alias, column);
}

std::vector<int> bandsInPrintOrder(const ReportPage &page)
{
    std::vector<int> order(page.bands.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return page.bands[size_t(a)].top < page.bands[size_t(b)].top;
    });
    return order;
}

double printableWidthUnits(const ReportPage &page)
{
    return (page.paperWidth - page.leftMargin - page.rightMargin) * kUnitsPerMm;
}

int insertBand(ReportTemplate &report, int pageIndex, BandKind kind, int after)
{
    ReportPage &page = report.pages[size_t(pageIndex)];
    const std::vector<int> order = bandsInPrintOrder(page);
    // Where in print order it goes: a child right after its band; any other kind before
    // the first band that prints after it (group footers before the footers already
    // there: the new group is the innermost).
    size_t at = order.size();
    if (kind == BandKind::Child) {
        const auto it = std::find(order.begin(), order.end(), after);
        if (it != order.end())
            at = size_t(it - order.begin()) + 1;
    } else {
        const int rank = rankOf(kind);
        int previousRank = -1;
        for (size_t i = 0; i < order.size(); ++i) {
            const ReportBand &b = page.bands[size_t(order[i])];
            const int r = b.kind == BandKind::Child ? previousRank : rankOf(b.kind);
            previousRank = r;
            if (r > rank || (kind == BandKind::GroupFooter && r == rank)) {
                at = i;
                break;
            }
        }
    }
    double top = kBandGap;
    if (at > 0) {
        const ReportBand &above = page.bands[size_t(order[at - 1])];
        top = above.top + above.height + kBandGap;
    }

    ReportBand band;
    band.className = bandClassName(kind);
    band.kind = kind;
    band.name = uniqueName(report, namePrefix(band.className));
    band.height = kNewBandHeight;
    band.width = printableWidthUnits(page);
    ReportAttributes &a = band.attributes;
    a.set(QStringLiteral("Name"), band.name);
    setNumber(a, QStringLiteral("Height"), band.height);
    a.set(QStringLiteral("Left"), QStringLiteral("0"));
    setBandTop(band, top);
    setNumber(a, QStringLiteral("Width"), band.width);
    if (band.isDataBand()) {
        a.set(QStringLiteral("DataSet"), QStringLiteral("frxDBDataset"));
        a.set(QStringLiteral("DataSetName"), ReportDataSet::reportAlias());
        band.dataSetName = ReportDataSet::reportAlias();
    }
    if (kind == BandKind::Child && after >= 0 && size_t(after) < page.bands.size())
        page.bands[size_t(after)].attributes.set(QStringLiteral("Child"), band.name);

    // Everything from the insertion point down moves below the new band.
    double bottom = top + band.height;
    for (size_t i = at; i < order.size(); ++i) {
        ReportBand &b = page.bands[size_t(order[i])];
        if (b.top < bottom + kBandGap)
            setBandTop(b, bottom + kBandGap);
        bottom = b.top + b.height;
    }
    page.bands.push_back(std::move(band));
    return int(page.bands.size()) - 1;
}

void restackBands(ReportPage &page)
{
    const std::vector<int> order = bandsInPrintOrder(page);
    double bottom = -1e9;
    for (int index : order) {
        ReportBand &b = page.bands[size_t(index)];
        if (b.top < bottom)
            setBandTop(b, bottom + kBandGap);
        bottom = b.top + b.height;
    }
}

ObjectRef findByName(const ReportPage &page, const QString &name)
{
    if (name.isEmpty())
        return {};
    for (size_t i = 0; i < page.objects.size(); ++i)
        if (page.objects[i].name == name)
            return {-1, int(i)};
    for (size_t b = 0; b < page.bands.size(); ++b) {
        if (page.bands[b].name == name)
            return {int(b), -1};
        for (size_t i = 0; i < page.bands[b].objects.size(); ++i)
            if (page.bands[b].objects[i].name == name)
                return {int(b), int(i)};
    }
    return {};
}

const ReportObject *objectAt(const ReportPage &page, const ObjectRef &ref)
{
    if (ref.object < 0)
        return nullptr;
    if (ref.band < 0)
        return size_t(ref.object) < page.objects.size() ? &page.objects[size_t(ref.object)]
                                                        : nullptr;
    if (size_t(ref.band) >= page.bands.size())
        return nullptr;
    const ReportBand &b = page.bands[size_t(ref.band)];
    return size_t(ref.object) < b.objects.size() ? &b.objects[size_t(ref.object)] : nullptr;
}

ReportObject *objectAt(ReportPage &page, const ObjectRef &ref)
{
    return const_cast<ReportObject *>(objectAt(std::as_const(page), ref));
}

ReportAttributes *attributesAt(ReportPage &page, const ObjectRef &ref)
{
    if (ref.isBand())
        return size_t(ref.band) < page.bands.size() ? &page.bands[size_t(ref.band)].attributes
                                                    : nullptr;
    ReportObject *o = objectAt(page, ref);
    return o ? &o->attributes : nullptr;
}

void setGeometry(ReportAttributes &attributes, const QRectF &units)
{
    setNumber(attributes, QStringLiteral("Left"), units.x());
    setNumber(attributes, QStringLiteral("Top"), units.y());
    setNumber(attributes, QStringLiteral("Width"), units.width());
    setNumber(attributes, QStringLiteral("Height"), units.height());
}

} // namespace report
