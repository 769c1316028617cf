/*
 * Builds an XML document from the report model and turns it into bytes or a file. The tree is made
 * from the top down, report, pages, bands, then objects, each element taking its attributes from
 * the stored list and not from parsed fields, so a change to a parsed field alone does not reach
 * the output. Elements kept as raw XML are woven in between the understood children by their
 * recorded position.
 */
#include "report/template/TemplateWriter.h"

#include "platform/EngineError.h"
#include "platform/SafeFileWrite.h"

#include <QDir>
#include <QDomDocument>
#include <QSaveFile>

namespace report {

namespace {

void setAttributes(QDomElement &e, const ReportAttributes &a)
{
    for (const auto &[name, value] : a.items())
        e.setAttribute(name, value);
}

void appendKept(QDomDocument &doc, QDomElement &parent, const KeptElement &k)
{
    QDomDocument fragment;
    if (!fragment.setContent(k.xml))
        return; // never read from anything but well-formed XML
    // The fragment is a document of its own, so its root is copied into doc, with all its
    // children, before it is attached.
    parent.appendChild(doc.importNode(fragment.documentElement(), true));
}

// Kept elements go back before the understood child they stood before.
void appendKeptAt(QDomDocument &doc, QDomElement &parent, const std::vector<KeptElement> &kept,
                  int position, bool andLater)
{
    // Elements with the same position keep their order in the list.
    for (const KeptElement &k : kept)
        if (k.position == position || (andLater && k.position > position))
            appendKept(doc, parent, k);
}

QDomElement objectElement(QDomDocument &doc, const ReportObject &o)
{
    QDomElement e = doc.createElement(o.className);
    setAttributes(e, o.attributes);
    // Positions play no part here, as an object has no understood children to stand between.
    for (const KeptElement &k : o.kept)
        appendKept(doc, e, k);
    return e;
}

QDomElement bandElement(QDomDocument &doc, const ReportBand &b)
{
    QDomElement e = doc.createElement(b.className);
    setAttributes(e, b.attributes);
    for (size_t i = 0; i < b.objects.size(); ++i) {
        appendKeptAt(doc, e, b.kept, int(i), false);
        e.appendChild(objectElement(doc, b.objects[i]));
    }
    // The last call also takes positions past the end, so nothing is lost if the model now holds
    // fewer children: with 2 objects, elements at 2 and 5 both land after the second.
    appendKeptAt(doc, e, b.kept, int(b.objects.size()), true);
    return e;
}

QDomElement pageElement(QDomDocument &doc, const ReportPage &p)
{
    QDomElement e = doc.createElement(p.className);
    setAttributes(e, p.attributes);
    for (size_t i = 0; i < p.bands.size(); ++i) {
        appendKeptAt(doc, e, p.kept, int(i), false);
        e.appendChild(bandElement(doc, p.bands[i]));
    }
    // Positions count bands only; the page's own objects follow after all of these.
    appendKeptAt(doc, e, p.kept, int(p.bands.size()), true);
    for (const ReportObject &o : p.objects)
        e.appendChild(objectElement(doc, o));
    return e;
}

} // namespace

QByteArray writeTemplateData(const ReportTemplate &report)
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" "
                                                                   "encoding=\"utf-8\"")));
    QDomElement root = doc.createElement(QStringLiteral("TfrxReport"));
    // Changed on a copy, as the report is const. The merged content already includes the parent's,
    // so the output must not name a parent again.
    ReportAttributes attrs = report.attributes;
    attrs.remove(QStringLiteral("ParentReport"));
    setAttributes(root, attrs);
    for (size_t i = 0; i < report.pages.size(); ++i) {
        appendKeptAt(doc, root, report.kept, int(i), false);
        root.appendChild(pageElement(doc, report.pages[i]));
    }
    appendKeptAt(doc, root, report.kept, int(report.pages.size()), true);
    doc.appendChild(root);
    return doc.toByteArray(1);
}

void writeTemplateFile(const ReportTemplate &report, const QString &path)
{
    // Every write checked and synced before the rename: a full disk keeps the old template.
    WriteFileSafely(path, writeTemplateData(report));
}

} // namespace report
