#include "report/template/TemplateReader.h"

#include "platform/EngineError.h"
#include "platform/RegularFile.h"
#include "report/template/DotMatrix.h"
#include "report/template/PropData.h"
#include "report/template/TableParts.h"
#include "report/template/TemplateInheritance.h"
#include "report/template/TemplateValues.h"
#include "report/template/XmlNode.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

using L = TemplateLimits;

KeptElement keep(const XmlNode &e, int position)
{
    return KeptElement{position, elementXml(e)};
}

// Reads one element's values, holding each to its limits and listing what it replaced.
class ElementReader
{
public:
    ElementReader(const ReportAttributes &attrs, QString who, ReportTemplate &report)
        : a(attrs), FWho(std::move(who)), FReport(report)
    {
    }

    double number(const QString &name, double fallback, double lo, double hi)
    {
        if (!a.has(name))
            return fallback;
        double v = 0;
        if (!parseTemplateNumber(a.value(name), &v)) {
            warn(name, QStringLiteral("is not a number; %1 used").arg(fallback));
            return fallback;
        }
        if (v < lo || v > hi) {
            const double held = std::clamp(v, lo, hi);
            warn(name, QStringLiteral("is out of range; %1 used").arg(held));
            return held;
        }
        return v;
    }
    int integer(const QString &name, int fallback, int lo, int hi)
    {
        return int(std::llround(number(name, fallback, lo, hi)));
    }
    bool boolean(const QString &name, bool fallback) const { return a.boolean(name, fallback); }
    QString text(const QString &name, const QString &fallback = {}) const
    {
        return a.value(name, fallback);
    }
    qint32 color(const QString &name, qint32 fallback) const
    {
        return a.has(name) ? parseVclColor(a.value(name), fallback) : fallback;
    }

    void warn(const QString &property, const QString &what)
    {
        TemplateWarning w;
        w.objectName = FWho;
        w.property = property;
        w.written = a.value(property);
        w.message =
            QStringLiteral("%1 in %2: %3 \"%4\" %5")
                .arg(FWho, QFileInfo(FReport.fileName).fileName(), property, w.written, what);
        FReport.warnings.push_back(w);
    }

    const ReportAttributes &a;

private:
    QString FWho;
    ReportTemplate &FReport;
};

ReportFont readFont(ElementReader &r, const ReportFont &base, const QString &prefix)
{
    ReportFont f = base;
    f.name = r.text(prefix + QStringLiteral("Name"), f.name);
    if (r.a.has(prefix + QStringLiteral("Height"))) {
        const int h = r.integer(prefix + QStringLiteral("Height"), f.height, -L::maxFontHeight,
                                L::maxFontHeight);
        if (h == 0)
            r.warn(prefix + QStringLiteral("Height"), QStringLiteral("is 0; -13 used"));
        f.height = h == 0 ? -13 : h;
    }
    if (r.a.has(prefix + QStringLiteral("Style")))
        f.style = parseFontStyle(r.text(prefix + QStringLiteral("Style")), f.style);
    f.color = r.color(prefix + QStringLiteral("Color"), f.color);
    f.charset = r.integer(prefix + QStringLiteral("Charset"), f.charset, 0, 255);
    return f;
}

bool hasFontAttributes(const ReportAttributes &a)
{
    for (const auto &item : a.items())
        if (item.first.startsWith(u"Font."))
            return true;
    return false;
}

ReportFrame readFrame(ElementReader &r)
{
    ReportFrame f;
    if (r.a.has(QStringLiteral("Frame.Typ")))
        f.typ = parseFrameTyp(r.text(QStringLiteral("Frame.Typ")));
    f.width = r.number(QStringLiteral("Frame.Width"), f.width, 0, L::maxGap);
    f.color = r.color(QStringLiteral("Frame.Color"), f.color);
    f.style = parseFrameStyle(r.text(QStringLiteral("Frame.Style")));
    const QString sides[] = {QStringLiteral("Frame.LeftLine."), QStringLiteral("Frame.RightLine."),
                             QStringLiteral("Frame.TopLine."), QStringLiteral("Frame.BottomLine.")};
    for (size_t side = 0; side < 4; ++side) {
        ReportFrameLine &l = f.lines[side];
        const QString &prefix = sides[side];
        l.color = r.color(prefix + QStringLiteral("Color"), f.color);
        l.width = r.number(prefix + QStringLiteral("Width"), f.width, 0, L::maxGap);
        l.style = r.a.has(prefix + QStringLiteral("Style"))
                      ? parseFrameStyle(r.text(prefix + QStringLiteral("Style")))
                      : f.style;
    }
    f.dropShadow = r.boolean(QStringLiteral("Frame.DropShadow"), false);
    f.shadowWidth = r.number(QStringLiteral("Frame.ShadowWidth"), f.shadowWidth, 0, L::maxGap);
    f.shadowColor = r.color(QStringLiteral("Frame.ShadowColor"), f.shadowColor);
    return f;
}

ReportFill readFill(ElementReader &r)
{
    ReportFill f;
    f.backColor = r.color(QStringLiteral("Color"), f.backColor);
    f.backColor = r.color(QStringLiteral("Fill.BackColor"), f.backColor);
    if (r.text(QStringLiteral("FillType")) == u"ftGradient") {
        f.gradient = true;
        f.startColor = r.color(QStringLiteral("Fill.StartColor"), f.startColor);
        f.endColor = r.color(QStringLiteral("Fill.EndColor"), f.endColor);
        f.gradientStyle = parseGradientStyle(r.text(QStringLiteral("Fill.GradientStyle")));
    }
    return f;
}

ReportDisplayFormat readDisplayFormat(const ReportAttributes &a, const QString &prefix)
{
    ReportDisplayFormat d;
    d.kind = parseFormatKind(a.value(prefix + QStringLiteral("Kind")));
    d.formatStr = a.value(prefix + QStringLiteral("FormatStr"));
    d.decimalSeparator = a.value(prefix + QStringLiteral("DecimalSeparator"));
    d.thousandSeparator = a.value(prefix + QStringLiteral("ThousandSeparator"));
    return d;
}

QStringList eventHandlers(const ReportAttributes &a)
{
    QStringList out;
    for (const auto &item : a.items())
        if (item.first.startsWith(u"On") && !item.second.trimmed().isEmpty())
            out << item.first;
    return out;
}

// The alias of a band's or object's data set: `DataSetName`, else the alias the report's
// list gives the component named by `DataSet`.
QString dataSetAlias(const ReportAttributes &a, const ReportTemplate &report)
{
    const QString alias = a.value(QStringLiteral("DataSetName"));
    if (!alias.isEmpty())
        return alias;
    const QString component = a.value(QStringLiteral("DataSet"));
    for (const ReportDataSetRef &d : report.dataSets)
        if (d.dataSet.compare(component, Qt::CaseInsensitive) == 0 && !d.dataSetName.isEmpty())
            return d.dataSetName;
    return component;
}

// The object's own attributes, with those of its style filling the gaps.
ReportAttributes withStyle(const ReportAttributes &own, const ReportTemplate &report)
{
    const QString name = own.value(QStringLiteral("Style"));
    const ReportStyle *style = name.isEmpty() ? nullptr : report.style(name);
    if (!style)
        return own;
    ReportAttributes merged = own;
    for (const auto &item : style->attributes.items()) {
        if (item.first == u"Name")
            continue;
        if (!merged.has(item.first))
            merged.set(item.first, item.second);
    }
    return merged;
}

ReportObject readObject(const XmlNode &e, const ReportFont &parentFont, ReportTemplate &report)
{
    ReportObject o;
    o.className = e.name;
    o.kind = objectKindOf(o.className);
    o.attributes = e.attributes;
    const ReportAttributes a = withStyle(o.attributes, report);
    o.name = a.value(QStringLiteral("Name"));
    ElementReader r(a, o.name.isEmpty() ? o.className : o.name, report);
    o.left = r.number(QStringLiteral("Left"), 0, -L::maxUnits, L::maxUnits);
    o.top = r.number(QStringLiteral("Top"), 0, -L::maxUnits, L::maxUnits);
    o.width = r.number(QStringLiteral("Width"), 0, -L::maxUnits, L::maxUnits);
    o.height = r.number(QStringLiteral("Height"), 0, -L::maxUnits, L::maxUnits);
    o.visible = r.boolean(QStringLiteral("Visible"), true);
    o.align = parseBandAlign(r.text(QStringLiteral("Align")));
    o.parentFont = a.has(QStringLiteral("ParentFont"))
                       ? r.boolean(QStringLiteral("ParentFont"), true)
                       : !hasFontAttributes(a);
    o.font = o.parentFont ? parentFont : readFont(r, ReportFont(), QStringLiteral("Font."));
    o.frame = readFrame(r);
    o.fill = readFill(r);
    o.styleName = a.value(QStringLiteral("Style"));

    o.text = memoText(a);
    o.hAlign = parseHAlign(r.text(QStringLiteral("HAlign")));
    o.vAlign = parseVAlign(r.text(QStringLiteral("VAlign")));
    o.wordWrap = r.boolean(QStringLiteral("WordWrap"), true);
    o.autoWidth = r.boolean(QStringLiteral("AutoWidth"), false);
    o.canGrow = r.boolean(QStringLiteral("CanGrow"), false);
    o.canShrink = r.boolean(QStringLiteral("CanShrink"), false);
    o.stretchMode = parseStretchMode(r.text(QStringLiteral("StretchMode")));
    o.gapX = r.number(QStringLiteral("GapX"), o.gapX, -L::maxGap, L::maxGap);
    o.gapY = r.number(QStringLiteral("GapY"), o.gapY, -L::maxGap, L::maxGap);
    o.lineSpacing = r.number(QStringLiteral("LineSpacing"), o.lineSpacing, -L::maxGap, L::maxGap);
    o.charSpacing = r.number(QStringLiteral("CharSpacing"), 0, -L::maxGap, L::maxGap);
    o.paragraphGap = r.number(QStringLiteral("ParagraphGap"), 0, -L::maxGap, L::maxGap);
    o.allowExpressions = r.boolean(QStringLiteral("AllowExpressions"), true);
    o.allowHtmlTags = r.boolean(QStringLiteral("AllowHTMLTags"), false);
    o.expressionDelimiters = r.text(QStringLiteral("ExpressionDelimiters"), o.expressionDelimiters);
    o.rotation = r.integer(QStringLiteral("Rotation"), 0, -3600, 3600);
    o.clipped = r.boolean(QStringLiteral("Clipped"), true);
    o.hideZeros = r.boolean(QStringLiteral("HideZeros"), false);
    o.suppressRepeated = r.boolean(QStringLiteral("SuppressRepeated"), false);
    o.underlines = r.boolean(QStringLiteral("Underlines"), false);
    o.flowTo = a.value(QStringLiteral("FlowTo"));
    o.dataSetName = dataSetAlias(a, report);
    o.dataField = a.value(QStringLiteral("DataField"));
    o.displayFormat = readDisplayFormat(a, QStringLiteral("DisplayFormat."));
    o.highlight.condition = a.value(QStringLiteral("Highlight.Condition"));
    o.highlight.hasFont = false;
    for (const auto &item : a.items())
        if (item.first.startsWith(u"Highlight.Font."))
            o.highlight.hasFont = true;
    o.highlight.font = readFont(r, o.font, QStringLiteral("Highlight.Font."));
    o.highlight.fillColor = r.color(QStringLiteral("Highlight.Color"), kColorNone);
    o.highlight.fillColor =
        r.color(QStringLiteral("Highlight.Fill.BackColor"), o.highlight.fillColor);
    o.highlight.visible = r.boolean(QStringLiteral("Highlight.Visible"), true);
    // A highlight may be told to leave the font or the fill alone.
    o.highlight.hasFont =
        o.highlight.hasFont && r.boolean(QStringLiteral("Highlight.ApplyFont"), true);
    if (!r.boolean(QStringLiteral("Highlight.ApplyFill"), true))
        o.highlight.fillColor = kColorNone;

    o.diagonal = r.boolean(QStringLiteral("Diagonal"), false);
    o.shape = parseShapeKind(r.text(QStringLiteral("Shape")));
    o.curve = r.number(QStringLiteral("Curve"), 0, 0, L::maxGap);
    o.fileLink = a.value(QStringLiteral("FileLink"));
    o.center = r.boolean(QStringLiteral("Center"), false);
    o.stretched = r.boolean(QStringLiteral("Stretched"), true);
    o.keepAspectRatio = r.boolean(QStringLiteral("KeepAspectRatio"), true);
    o.transparent = r.boolean(QStringLiteral("Transparent"), false);
    if (a.has(QStringLiteral("Picture.PropData")))
        decodeEmbeddedPicture(a.value(QStringLiteral("Picture.PropData")), &o.pictureClass,
                              &o.pictureData);
    o.barType = a.value(QStringLiteral("BarType"));
    o.expression = a.value(QStringLiteral("Expression"));
    o.showText = r.boolean(QStringLiteral("ShowText"), true);
    o.zoom = r.number(QStringLiteral("Zoom"), 1, L::minZoom, L::maxZoom);
    o.calcCheckSum = r.boolean(QStringLiteral("CalcCheckSum"), false);
    if (o.kind == ObjectKind::Gradient) {
        o.fill.gradient = true;
        o.fill.startColor = r.color(QStringLiteral("BeginColor"), o.fill.startColor);
        o.fill.endColor = r.color(QStringLiteral("EndColor"), o.fill.endColor);
        o.fill.gradientStyle = parseGradientStyle(r.text(QStringLiteral("Style")));
    }
    o.eventHandlers = eventHandlers(a);

    for (const XmlNode &c : e.children) {
        if (!c.isElement())
            continue;
        o.kept.push_back(keep(c, 0));
        if (o.kind == ObjectKind::Other)
            continue;
        if (c.name == u"Formats") {
            for (const XmlNode &item : c.children)
                if (item.isElement())
                    o.formats.push_back(readDisplayFormat(item.attributes, {}));
        } else if (c.name == u"Highlights" && o.highlight.condition.isEmpty()) {
            const auto first = std::find_if(c.children.cbegin(), c.children.cend(),
                                            [](const XmlNode &n) { return n.isElement(); });
            if (first != c.children.cend()) {
                const ReportAttributes &ha = first->attributes;
                ElementReader hr(ha, o.name, report);
                o.highlight.condition = ha.value(QStringLiteral("Condition"));
                o.highlight.hasFont = hasFontAttributes(ha);
                o.highlight.font = readFont(hr, o.font, QStringLiteral("Font."));
                o.highlight.fillColor = hr.color(QStringLiteral("Fill.BackColor"),
                                                 hr.color(QStringLiteral("Color"), kColorNone));
                o.highlight.visible = hr.boolean(QStringLiteral("Visible"), true);
                o.highlight.hasFont =
                    o.highlight.hasFont && hr.boolean(QStringLiteral("ApplyFont"), true);
                if (!hr.boolean(QStringLiteral("ApplyFill"), true))
                    o.highlight.fillColor = kColorNone;
            }
        }
    }
    if (o.kind == ObjectKind::Table)
        readTableParts(e, o, [&](const XmlNode &cell) { return readObject(cell, o.font, report); });
    return o;
}

ReportBand readBand(const XmlNode &e, const ReportFont &pageFont, ReportTemplate &report)
{
    ReportBand b;
    b.className = e.name;
    b.kind = bandKindOf(b.className);
    b.attributes = e.attributes;
    const ReportAttributes &a = b.attributes;
    b.name = a.value(QStringLiteral("Name"));
    ElementReader r(a, b.name.isEmpty() ? b.className : b.name, report);
    b.left = r.number(QStringLiteral("Left"), 0, -L::maxUnits, L::maxUnits);
    b.top = r.number(QStringLiteral("Top"), 0, -L::maxUnits, L::maxUnits);
    b.width = r.number(QStringLiteral("Width"), 0, 0, L::maxUnits);
    b.height = r.number(QStringLiteral("Height"), 0, 0, L::maxUnits);
    b.visible = r.boolean(QStringLiteral("Visible"), true);
    b.stretched = r.boolean(QStringLiteral("Stretched"), false);
    b.keepTogether = r.boolean(QStringLiteral("KeepTogether"), false);
    b.startNewPage = r.boolean(QStringLiteral("StartNewPage"), false);
    b.printOnFirstPage = r.boolean(QStringLiteral("PrintOnFirstPage"), true);
    b.printOnLastPage = r.boolean(QStringLiteral("PrintOnLastPage"), true);
    b.printOnSinglePage = r.boolean(QStringLiteral("PrintOnSinglePage"), true);
    b.reprintOnNewPage = r.boolean(QStringLiteral("ReprintOnNewPage"), false);
    b.keepChild = r.boolean(QStringLiteral("KeepChild"), false);
    b.keepHeader = r.boolean(QStringLiteral("KeepHeader"), false);
    b.keepFooter = r.boolean(QStringLiteral("KeepFooter"), false);
    b.printChildIfInvisible = r.boolean(QStringLiteral("PrintChildIfInvisible"), false);
    b.allowSplit = r.boolean(QStringLiteral("AllowSplit"), false);
    b.vertical = r.boolean(QStringLiteral("Vertical"), false);
    b.condition = a.value(QStringLiteral("Condition"));
    b.filter = a.value(QStringLiteral("Filter"));
    b.dataSetName = dataSetAlias(a, report);
    b.rowCount = r.integer(QStringLiteral("RowCount"), 0, 0, L::maxRowCount);
    b.columns = r.integer(QStringLiteral("Columns"), 0, 0, L::maxColumns);
    b.columnWidth = r.number(QStringLiteral("ColumnWidth"), 0, 0, L::maxUnits);
    b.columnGap = r.number(QStringLiteral("ColumnGap"), 0, 0, L::maxUnits);
    b.childName = a.value(QStringLiteral("Child"));
    b.outlineText = a.value(QStringLiteral("OutlineText"));
    b.font = readFont(r, pageFont, QStringLiteral("Font."));
    b.fill = readFill(r);
    b.frame = readFrame(r);
    b.eventHandlers = eventHandlers(a);
    for (const XmlNode &c : e.children) {
        if (!c.isElement())
            continue;
        if (c.name.startsWith(u"Tfrx"))
            b.objects.push_back(readObject(c, b.font, report));
        else
            b.kept.push_back(keep(c, int(b.objects.size())));
    }
    return b;
}

ReportPage readPage(const XmlNode &e, ReportTemplate &report)
{
    ReportPage p;
    p.className = e.name;
    p.attributes = e.attributes;
    const ReportAttributes &a = p.attributes;
    p.name = a.value(QStringLiteral("Name"));
    ElementReader r(a, p.name.isEmpty() ? p.className : p.name, report);
    const auto side = [&](const QString &name, double fallback) {
        const double v = r.number(name, fallback, -L::maxPaperMm, L::maxPaperMm);
        if (v > 0)
            return v;
        r.warn(name, QStringLiteral("is not a page size; %1 used").arg(fallback));
        return fallback;
    };
    p.paperWidth = side(QStringLiteral("PaperWidth"), 210);
    p.paperHeight = side(QStringLiteral("PaperHeight"), 297);
    p.paperSize = r.integer(QStringLiteral("PaperSize"), 9, 0, 1 << 16);
    p.orientation =
        r.text(QStringLiteral("Orientation")) == orientationNames().name(Orientation::Landscape)
            ? Orientation::Landscape
            : Orientation::Portrait;
    const double maxMargin = L::maxPaperMm / 2;
    p.leftMargin = r.number(QStringLiteral("LeftMargin"), 10, 0, maxMargin);
    p.topMargin = r.number(QStringLiteral("TopMargin"), 10, 0, maxMargin);
    p.rightMargin = r.number(QStringLiteral("RightMargin"), 10, 0, maxMargin);
    p.bottomMargin = r.number(QStringLiteral("BottomMargin"), 10, 0, maxMargin);
    // Margins that leave no room are the page's mistake, not the layout's: drop them.
    if (p.leftMargin + p.rightMargin >= p.paperWidth) {
        r.warn(QStringLiteral("LeftMargin"), QStringLiteral("leaves no room; 0 used"));
        p.leftMargin = p.rightMargin = 0;
    }
    if (p.topMargin + p.bottomMargin >= p.paperHeight) {
        r.warn(QStringLiteral("TopMargin"), QStringLiteral("leaves no room; 0 used"));
        p.topMargin = p.bottomMargin = 0;
    }
    p.columns = std::max(1, r.integer(QStringLiteral("Columns"), 1, 0, L::maxColumns));
    p.columnWidth = r.number(QStringLiteral("ColumnWidth"), 0, 0, L::maxPaperMm);
    for (const QString &line :
         a.value(QStringLiteral("ColumnPositions.Text"))
             .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        double v = 0;
        if (parseTemplateNumber(line, &v) && p.columnPositions.size() < size_t(L::maxColumns))
            p.columnPositions.push_back(std::clamp(v, 0.0, L::maxPaperMm));
    }
    p.endlessHeight = r.boolean(QStringLiteral("EndlessHeight"), false);
    p.endlessWidth = r.boolean(QStringLiteral("EndlessWidth"), false);
    p.titleBeforeHeader = r.boolean(QStringLiteral("TitleBeforeHeader"), true);
    p.printIfEmpty = r.boolean(QStringLiteral("PrintIfEmpty"), true);
    p.mirrorMargins = r.boolean(QStringLiteral("MirrorMargins"), false);
    p.visible = r.boolean(QStringLiteral("Visible"), true);
    p.font = readFont(r, ReportFont(), QStringLiteral("Font."));
    int position = 0;
    for (const XmlNode &c : e.children) {
        if (!c.isElement())
            continue;
        const QString tag = c.name;
        if (bandKindOf(tag) != BandKind::Other || isBandTag(tag)) {
            p.bands.push_back(readBand(c, p.font, report));
            ++position;
        } else if (tag.startsWith(u"Tfrx")) {
            p.objects.push_back(readObject(c, p.font, report));
        } else {
            p.kept.push_back(keep(c, position));
        }
    }
    return p;
}

void readBlocks(const XmlNode &root, ReportTemplate &report)
{
    if (report.attributes.has(QStringLiteral("PropData"))) {
        PropDataBlocks blocks = decodePropData(report.attributes.value(QStringLiteral("PropData")));
        report.dataSets = std::move(blocks.dataSets);
        report.variables = std::move(blocks.variables);
        report.styles = std::move(blocks.styles);
    }
    for (const XmlNode &c : root.children) {
        if (!c.isElement())
            continue;
        const QString tag = c.name;
        QString category;
        for (const XmlNode &item : c.children) {
            if (!item.isElement())
                continue;
            const ReportAttributes &a = item.attributes;
            if (tag == u"Datasets") {
                report.dataSets.push_back(
                    {a.value(QStringLiteral("DataSet")), a.value(QStringLiteral("DataSetName"))});
            } else if (tag == u"Variables") {
                const QString name = a.value(QStringLiteral("Name"));
                if (name.startsWith(u' '))
                    category = name.trimmed();
                else if (!name.isEmpty())
                    report.variables.push_back({name, a.value(QStringLiteral("Value")), category});
            } else if (tag == u"Styles") {
                report.styles.push_back({a.value(QStringLiteral("Name")), a});
            }
        }
    }
}

ReportTemplate readRoot(const XmlNode &root, const QString &fileName, const QString &parentReport)
{
    ReportTemplate report;
    report.fileName = fileName;
    report.parentReport = parentReport;
    report.rootTag = QStringLiteral("TfrxReport");
    report.attributes = root.attributes;
    report.scriptText = report.attributes.value(QStringLiteral("ScriptText.Text"));
    report.doublePass =
        report.attributes.boolean(QStringLiteral("EngineOptions.DoublePass"), false);
    readBlocks(root, report);
    int position = 0;
    for (const XmlNode &c : root.children) {
        if (!c.isElement())
            continue;
        if (c.name == u"TfrxReportPage" || c.name == u"TfrxDMPPage") {
            report.pages.push_back(readPage(c, report));
            if (isDotMatrixPage(report.pages.back()))
                applyCharacterGrid(report.pages.back());
            ++position;
        } else {
            report.kept.push_back(keep(c, position));
        }
    }
    return report;
}

} // namespace

ReportTemplate readTemplateData(const QByteArray &data, const QString &fileName,
                                const QString &folder)
{
    QString parent;
    const XmlNode root = loadTemplateElements(data, fileName, folder, &parent);
    return readRoot(root, fileName, parent);
}

ReportTemplate readTemplateFile(const QString &path)
{
    QString why;
    const std::optional<QByteArray> bytes =
        ReadRegularFile(path, TemplateLimits::maxFileBytes, &why);
    if (!bytes) {
        throw EngineError(QStringLiteral("%1: the report template cannot be read: %2")
                              .arg(QDir::toNativeSeparators(path), why));
    }
    return readTemplateData(*bytes, path, QFileInfo(path).absolutePath());
}

} // namespace report
