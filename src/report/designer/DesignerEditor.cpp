#include "DesignerEditor.h"
#include "TableEdits.h"

#include "DesignerDocument.h"
#include "PaperSizes.h"
#include "report/template/TemplateValues.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace report {

namespace {

QRectF boxOf(const ReportObject &o)
{
    return QRectF(o.left, o.top, o.width, o.height);
}

void setPosition(ReportAttributes &a, double left, double top)
{
    setNumber(a, QStringLiteral("Left"), left);
    setNumber(a, QStringLiteral("Top"), top);
}

void setSize(ReportAttributes &a, double width, double height)
{
    setNumber(a, QStringLiteral("Width"), width);
    setNumber(a, QStringLiteral("Height"), height);
}

std::vector<ReportObject> &objectsOf(ReportPage &page, int band)
{
    return band < 0 ? page.objects : page.bands[size_t(band)].objects;
}

// The font an object prints with, written out as its own.
void ownFont(ReportObject &o)
{
    if (!o.parentFont)
        return;
    ReportAttributes &a = o.attributes;
    a.set(QStringLiteral("Font.Charset"), QString::number(o.font.charset));
    a.set(QStringLiteral("Font.Color"), QString::number(o.font.color));
    a.set(QStringLiteral("Font.Height"), QString::number(o.font.height));
    a.set(QStringLiteral("Font.Name"), o.font.name);
    a.set(QStringLiteral("Font.Style"), QString::number(o.font.style));
    a.set(QStringLiteral("ParentFont"), QStringLiteral("False"));
}

} // namespace

DesignerEditor::DesignerEditor(DesignerDocument &document, QObject *parent)
    : QObject(parent), m_document(document)
{
    connect(&m_document, &DesignerDocument::changed, this, &DesignerEditor::keepSelectionValid);
}

const ReportTemplate &DesignerEditor::model() const
{
    return m_document.model();
}

const ReportPage &DesignerEditor::page() const
{
    return model().pages[size_t(m_page)];
}

void DesignerEditor::setCurrentPage(int page)
{
    if (page < 0 || size_t(page) >= model().pages.size() || page == m_page)
        return;
    m_page = page;
    m_selection.clear();
    emit pageChanged();
    emit selectionChanged();
}

void DesignerEditor::keepSelectionValid()
{
    if (model().pages.empty())
        return;
    m_page = std::clamp(m_page, 0, int(model().pages.size()) - 1);
    QStringList kept;
    for (const QString &name : std::as_const(m_selection))
        if (findByName(page(), name).isValid())
            kept << name;
    if (kept != m_selection) {
        m_selection = kept;
        emit selectionChanged();
    }
}

void DesignerEditor::setSelection(const QStringList &names)
{
    QStringList kept;
    for (const QString &name : names)
        if (!kept.contains(name) && findByName(page(), name).isValid())
            kept << name;
    if (kept == m_selection)
        return;
    m_selection = kept;
    emit selectionChanged();
}

std::vector<ObjectRef> DesignerEditor::selectedRefs() const
{
    std::vector<ObjectRef> refs;
    for (const QString &name : m_selection) {
        const ObjectRef r = findByName(page(), name);
        if (r.isValid())
            refs.push_back(r);
    }
    return refs;
}

std::vector<ObjectRef> DesignerEditor::selectedObjects() const
{
    std::vector<ObjectRef> refs = selectedRefs();
    std::erase_if(refs, [](const ObjectRef &r) { return r.isBand(); });
    return refs;
}

QString DesignerEditor::insertObject(const QString &className, int band, QPointF at,
                                     const QString &text)
{
    QString name;
    m_document.change(QStringLiteral("insert"), [&](ReportTemplate &t) {
        name = uniqueName(t, namePrefix(className));
        QSizeF size(94.48819, 18.89765); // 25 mm x 5 mm
        if (className == u"TfrxLineView")
            size = QSizeF(94.48819, 0);
        else if (className != u"TfrxMemoView" && className != u"TfrxSysMemoView")
            size = QSizeF(75.5906, 75.5906); // 20 mm square
        ReportObject o = newObject(className, name, QRectF(at, size));
        if (!text.isEmpty())
            o.attributes.set(QStringLiteral("Text"), text);
        objectsOf(pageOf(t), band).push_back(std::move(o));
    });
    setSelection({name});
    return name;
}

QString DesignerEditor::dropField(const QString &expression, int band, QPointF at)
{
    QString name;
    m_document.change(QStringLiteral("drop"), [&](ReportTemplate &t) {
        name = uniqueName(t, namePrefix(QStringLiteral("TfrxMemoView")));
        // A field's memo is as high as the band allows, up to one line of 10 pt; as wide as
        // its longest value prints (to the next millimetre of the grid), 32 mm when that is
        // not known, and never past the band's right edge.
        double height = 18.89765;
        double width = 120.94496;
        double room = std::numeric_limits<double>::max();
        if (band >= 0) {
            const ReportBand &b = pageOf(t).bands[size_t(band)];
            height = std::min(height, std::max(1.0, b.height - at.y()));
            const double bandWidth = b.width > 0 ? b.width : printableWidthUnits(pageOf(t));
            room = std::max(gridStep(), bandWidth - at.x());
        }
        ReportObject o =
            newObject(QStringLiteral("TfrxMemoView"), name, QRectF(at, QSizeF(width, height)));
        if (const double needed = m_fieldWidth ? m_fieldWidth(expression, o) : 0; needed > 0)
            width = std::ceil(needed / gridStep() - 1e-9) * gridStep();
        setGeometry(o.attributes, QRectF(at, QSizeF(std::min(width, room), height)));
        o.attributes.set(QStringLiteral("Text"), expression);
        objectsOf(pageOf(t), band).push_back(std::move(o));
    });
    setSelection({name});
    return name;
}

QString DesignerEditor::insertBand(BandKind kind)
{
    int after = -1;
    for (const ObjectRef &r : selectedRefs())
        if (r.band >= 0) {
            after = r.band;
            break;
        }
    QString name;
    m_document.change(QStringLiteral("band"), [&](ReportTemplate &t) {
        const int index = report::insertBand(t, m_page, kind, after);
        name = pageOf(t).bands[size_t(index)].name;
    });
    setSelection({name});
    return name;
}

void DesignerEditor::moveSelection(double dx, double dy, int mergeId)
{
    const std::vector<ObjectRef> refs = selectedObjects();
    if (refs.empty())
        return;
    m_document.change(
        QStringLiteral("move"),
        [&](ReportTemplate &t) {
            for (const ObjectRef &r : refs) {
                ReportObject *o = objectAt(pageOf(t), r);
                setPosition(o->attributes, o->left + dx, o->top + dy);
            }
        },
        mergeId);
}

void DesignerEditor::resizeSelection(double dw, double dh, int mergeId)
{
    const std::vector<ObjectRef> refs = selectedRefs();
    if (refs.empty())
        return;
    m_document.change(
        QStringLiteral("resize"),
        [&](ReportTemplate &t) {
            ReportPage &p = pageOf(t);
            for (const ObjectRef &r : refs) {
                if (r.isBand()) {
                    ReportBand &b = p.bands[size_t(r.band)];
                    b.height = std::max(0.0, b.height + dh);
                    setNumber(b.attributes, QStringLiteral("Height"), b.height);
                    continue;
                }
                ReportObject *o = objectAt(p, r);
                // Lines keep their length along one side; boxes never turn inside out.
                const double w =
                    o->kind == ObjectKind::Line ? o->width + dw : std::max(0.0, o->width + dw);
                const double h =
                    o->kind == ObjectKind::Line ? o->height + dh : std::max(0.0, o->height + dh);
                setSize(o->attributes, w, h);
                if (o->kind == ObjectKind::Table)
                    resizeTableParts(*o, w, h);
            }
            restackBands(p);
        },
        mergeId);
}

void DesignerEditor::place(const std::vector<Placement> &placements)
{
    if (placements.empty())
        return;
    QStringList names;
    m_document.change(QStringLiteral("place"), [&](ReportTemplate &t) {
        ReportPage &p = pageOf(t);
        // Objects that change bands leave their old band first, from the back, so the
        // indexes of the others stay right.
        std::vector<std::pair<int, ReportObject>> moving;
        std::vector<Placement> sorted = placements;
        std::sort(sorted.begin(), sorted.end(), [](const Placement &a, const Placement &b) {
            return std::tie(a.ref.band, a.ref.object) > std::tie(b.ref.band, b.ref.object);
        });
        for (const Placement &pl : sorted) {
            ReportObject *o = objectAt(p, pl.ref);
            if (!o)
                continue;
            names << o->name;
            setPosition(o->attributes, pl.units.x(), pl.units.y());
            setSize(o->attributes, pl.units.width(), pl.units.height());
            if (o->kind == ObjectKind::Table)
                resizeTableParts(*o, pl.units.width(), pl.units.height());
            if (pl.band != pl.ref.band) {
                std::vector<ReportObject> &from = objectsOf(p, pl.ref.band);
                moving.emplace_back(pl.band, std::move(from[size_t(pl.ref.object)]));
                from.erase(from.begin() + pl.ref.object);
            }
        }
        for (auto it = moving.rbegin(); it != moving.rend(); ++it)
            objectsOf(p, it->first).push_back(std::move(it->second));
    });
    setSelection(names);
}

void DesignerEditor::resizeBand(int band, double height)
{
    m_document.change(QStringLiteral("band height"), [&](ReportTemplate &t) {
        ReportPage &p = pageOf(t);
        ReportBand &b = p.bands[size_t(band)];
        b.height = std::max(0.0, height);
        setNumber(b.attributes, QStringLiteral("Height"), b.height);
        restackBands(p);
    });
}

void DesignerEditor::align(Align how)
{
    const std::vector<ObjectRef> refs = selectedObjects();
    if (refs.size() < 2)
        return;
    m_document.change(QStringLiteral("align"), [&](ReportTemplate &t) {
        ReportPage &p = pageOf(t);
        const QRectF first = boxOf(*objectAt(p, refs.front())).normalized();
        for (size_t i = 1; i < refs.size(); ++i) {
            ReportObject *o = objectAt(p, refs[i]);
            QRectF box = boxOf(*o);
            const QRectF n = box.normalized();
            QPointF d;
            switch (how) {
            case Align::Left:
                d.setX(first.left() - n.left());
                break;
            case Align::Right:
                d.setX(first.right() - n.right());
                break;
            case Align::Top:
                d.setY(first.top() - n.top());
                break;
            case Align::Bottom:
                d.setY(first.bottom() - n.bottom());
                break;
            case Align::HCenter:
                d.setX(first.center().x() - n.center().x());
                break;
            case Align::VCenter:
                d.setY(first.center().y() - n.center().y());
                break;
            }
            setPosition(o->attributes, box.x() + d.x(), box.y() + d.y());
        }
    });
}

void DesignerEditor::sameSize(Size how)
{
    const std::vector<ObjectRef> refs = selectedObjects();
    if (refs.size() < 2)
        return;
    m_document.change(QStringLiteral("size"), [&](ReportTemplate &t) {
        ReportPage &p = pageOf(t);
        const ReportObject first = *objectAt(p, refs.front());
        for (size_t i = 1; i < refs.size(); ++i) {
            ReportObject *o = objectAt(p, refs[i]);
            setSize(o->attributes, how == Size::Height ? o->width : first.width,
                    how == Size::Width ? o->height : first.height);
            if (o->kind == ObjectKind::Table)
                resizeTableParts(*o, how == Size::Height ? o->width : first.width,
                                 how == Size::Width ? o->height : first.height);
        }
    });
}

void DesignerEditor::removeSelection()
{
    std::vector<ObjectRef> refs = selectedRefs();
    if (refs.empty())
        return;
    // From the back, so that the indexes of the others stay right; objects before bands.
    std::sort(refs.begin(), refs.end(), [](const ObjectRef &a, const ObjectRef &b) {
        if (a.isBand() != b.isBand())
            return !a.isBand();
        return std::tie(a.band, a.object) > std::tie(b.band, b.object);
    });
    m_document.change(QStringLiteral("delete"), [&](ReportTemplate &t) {
        ReportPage &p = pageOf(t);
        for (const ObjectRef &r : refs) {
            if (r.isBand()) {
                const QString gone = p.bands[size_t(r.band)].name;
                p.bands.erase(p.bands.begin() + r.band);
                // A band that named it as its child prints none now.
                for (ReportBand &b : p.bands)
                    if (b.childName == gone)
                        b.attributes.remove(QStringLiteral("Child"));
            } else {
                std::vector<ReportObject> &list = objectsOf(p, r.band);
                list.erase(list.begin() + r.object);
            }
        }
    });
    setSelection({});
}

void DesignerEditor::copySelection()
{
    std::vector<ReportObject> copied;
    for (const ObjectRef &r : selectedObjects())
        copied.push_back(*objectAt(page(), r));
    if (!copied.empty())
        m_clipboard = std::move(copied);
}

void DesignerEditor::cutSelection()
{
    copySelection();
    QStringList objects;
    for (const ObjectRef &r : selectedObjects())
        objects << objectAt(page(), r)->name;
    setSelection(objects);
    removeSelection();
}

void DesignerEditor::paste()
{
    if (m_clipboard.empty())
        return;
    // Into the selected band (or the band of the selected object); else the first band in
    // print order; a page without bands takes the objects itself.
    int band = -1;
    const std::vector<ObjectRef> refs = selectedRefs();
    if (!refs.empty())
        band = refs.front().band;
    else if (!page().bands.empty())
        band = bandsInPrintOrder(page()).front();
    QStringList names;
    m_document.change(QStringLiteral("paste"), [&](ReportTemplate &t) {
        std::vector<ReportObject> &list = objectsOf(pageOf(t), band);
        for (ReportObject o : m_clipboard) {
            o.name = uniqueName(t, namePrefix(o.className));
            o.attributes.set(QStringLiteral("Name"), o.name);
            // A copy beside its original, so both are seen.
            const double shift = 2 * gridStep();
            setPosition(o.attributes, o.left + shift, o.top + shift);
            names << o.name;
            list.push_back(std::move(o));
        }
    });
    setSelection(names);
}

// Takes the objects out of their bands, the front-most first; the others' indexes stay
// right because the refs are taken from the back.
std::vector<std::pair<int, ReportObject>> DesignerEditor::takeObjects(ReportPage &page,
                                                                      std::vector<ObjectRef> refs)
{
    std::sort(refs.begin(), refs.end(), [](const ObjectRef &a, const ObjectRef &b) {
        return std::tie(a.band, a.object) > std::tie(b.band, b.object);
    });
    std::vector<std::pair<int, ReportObject>> taken;
    for (const ObjectRef &r : refs) {
        std::vector<ReportObject> &list = objectsOf(page, r.band);
        taken.emplace_back(r.band, std::move(list[size_t(r.object)]));
        list.erase(list.begin() + r.object);
    }
    return taken;
}

void DesignerEditor::bringToFront()
{
    const std::vector<ObjectRef> refs = selectedObjects();
    if (refs.empty())
        return;
    m_document.change(QStringLiteral("front"), [&](ReportTemplate &t) {
        ReportPage &p = pageOf(t);
        auto lifted = takeObjects(p, refs);
        for (auto it = lifted.rbegin(); it != lifted.rend(); ++it)
            objectsOf(p, it->first).push_back(std::move(it->second));
    });
}

void DesignerEditor::sendToBack()
{
    const std::vector<ObjectRef> refs = selectedObjects();
    if (refs.empty())
        return;
    m_document.change(QStringLiteral("back"), [&](ReportTemplate &t) {
        ReportPage &p = pageOf(t);
        // The front-most of them goes in first, so they keep their order among themselves.
        for (auto &[band, o] : takeObjects(p, refs)) {
            std::vector<ReportObject> &list = objectsOf(p, band);
            list.insert(list.begin(), std::move(o));
        }
    });
}

void DesignerEditor::setAttribute(const QString &name, const QString &value,
                                  const QStringList &targets)
{
    setAttributes({{name, value}}, targets);
}

void DesignerEditor::setAttributes(const std::vector<std::pair<QString, QString>> &values,
                                   const QStringList &targets)
{
    std::vector<ObjectRef> refs;
    for (const QString &target : targets.isEmpty() ? m_selection : targets)
        if (const ObjectRef r = findByName(page(), target); r.isValid())
            refs.push_back(r);
    if (refs.empty() || values.empty())
        return;
    QStringList renamed = m_selection;
    for (const auto &[name, value] : values) {
        if (name != u"Name")
            continue;
        // Names are how expressions, children and aggregates find bands and objects.
        if (refs.size() != 1 || value.trimmed().isEmpty() || isNameTaken(model(), value))
            return;
        const QString old = refs.front().isBand() ? page().bands[size_t(refs.front().band)].name
                                                  : objectAt(page(), refs.front())->name;
        renamed.replaceInStrings(QRegularExpression(u'^' + QRegularExpression::escape(old) + u'$'),
                                 value);
    }
    m_document.change(values.front().first, [&](ReportTemplate &t) {
        ReportPage &p = pageOf(t);
        for (const ObjectRef &r : refs) {
            for (const auto &[name, value] : values) {
                if (ReportObject *o = objectAt(p, r); o && name.startsWith(u"Font."))
                    ownFont(*o);
                ReportAttributes *a = attributesAt(p, r);
                if (r.isBand() && name == u"Name")
                    for (ReportBand &b : p.bands)
                        if (b.childName == p.bands[size_t(r.band)].name)
                            b.attributes.set(QStringLiteral("Child"), value);
                if (value.isEmpty())
                    a->remove(name);
                else
                    a->set(name, value);
                // The frame's colour, width and style are every side's: lines a side had
                // of its own give way to them.
                if (name == u"Frame.Color" || name == u"Frame.Width" || name == u"Frame.Style")
                    for (const char *side : {"Left", "Right", "Top", "Bottom"})
                        a->remove(QStringLiteral("Frame.%1Line.%2")
                                      .arg(QLatin1String(side), name.mid(6)));
                if (r.isBand() && name == u"Height") {
                    p.bands[size_t(r.band)].height = a->number(name, 0);
                    restackBands(p);
                }
                if (ReportObject *o = objectAt(p, r);
                    o && o->kind == ObjectKind::Table && (name == u"Width" || name == u"Height"))
                    resizeTableParts(*o, a->number(QStringLiteral("Width"), o->width),
                                     a->number(QStringLiteral("Height"), o->height));
            }
        }
    });
    if (renamed != m_selection) {
        m_selection = renamed;
        emit selectionChanged();
    }
}

void DesignerEditor::setScript(const QString &text)
{
    m_document.change(QStringLiteral("ScriptText.Text"), [&](ReportTemplate &t) {
        t.attributes.set(QStringLiteral("ScriptText.Text"), text);
        t.scriptText = text;
    });
}

void DesignerEditor::setPageAttribute(const QString &name, const QString &value)
{
    m_document.change(name, [&](ReportTemplate &t) {
        ReportPage &p = pageOf(t);
        ReportAttributes &a = p.attributes;
        if (name == u"Orientation") {
            const bool landscape = value == orientationNames().name(Orientation::Landscape);
            const bool wasLandscape = p.orientation == Orientation::Landscape;
            if (landscape != wasLandscape) {
                setNumber(a, QStringLiteral("PaperWidth"), p.paperHeight);
                setNumber(a, QStringLiteral("PaperHeight"), p.paperWidth);
            }
            if (landscape)
                a.set(name, value);
            else
                a.remove(name);
            return;
        }
        a.set(name, value);
        if (name == u"PaperSize") {
            const QSizeF mm = paperSizeMm(value.toInt());
            if (mm.isValid()) {
                const bool landscape = p.orientation == Orientation::Landscape;
                setNumber(a, QStringLiteral("PaperWidth"), landscape ? mm.height() : mm.width());
                setNumber(a, QStringLiteral("PaperHeight"), landscape ? mm.width() : mm.height());
            }
        } else if (name == u"PaperWidth" || name == u"PaperHeight") {
            a.set(QStringLiteral("PaperSize"), QString::number(kCustomPaper));
        }
    });
}

void DesignerEditor::addPage()
{
    m_document.change(QStringLiteral("page"),
                      [&](ReportTemplate &t) { t.pages.push_back(newPage(t)); });
    setCurrentPage(int(model().pages.size()) - 1);
}

void DesignerEditor::removePage()
{
    if (model().pages.size() < 2)
        return;
    const int gone = m_page;
    m_document.change(QStringLiteral("delete page"), [&](ReportTemplate &t) {
        t.pages.erase(t.pages.begin() + gone);
        // Kept elements after it stay after the pages before them.
        for (KeptElement &k : t.kept)
            if (k.position > gone)
                --k.position;
    });
    m_selection.clear();
    emit selectionChanged();
}

} // namespace report
