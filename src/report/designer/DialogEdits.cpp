#include "DialogEdits.h"

#include "TemplateEdits.h"
#include "report/template/XmlNode.h"

namespace report {

namespace {

bool isDialogElement(const KeptElement &k)
{
    return k.xml.startsWith(QLatin1String("<TfrxDialogPage"));
}

XmlNode *findControl(XmlNode &parent, const QString &name, int depth)
{
    for (XmlNode &child : parent.children) {
        if (!child.isElement())
            continue;
        if (child.attributes.value(QStringLiteral("Name")) == name)
            return &child;
        if (depth < 16)
            if (XmlNode *found = findControl(child, name, depth + 1))
                return found;
    }
    return nullptr;
}

} // namespace

int keptDialogIndex(const ReportTemplate &report, int dialog)
{
    int seen = 0;
    for (size_t i = 0; i < report.kept.size(); ++i)
        if (isDialogElement(report.kept[i]) && seen++ == dialog)
            return int(i);
    return -1;
}

int dialogCount(const ReportTemplate &report)
{
    int n = 0;
    for (const KeptElement &k : report.kept)
        n += isDialogElement(k) ? 1 : 0;
    return n;
}

bool setDialogAttribute(ReportTemplate &report, int dialog, const QString &control,
                        const QString &name, const QString &value)
{
    const int index = keptDialogIndex(report, dialog);
    if (index < 0)
        return false;
    KeptElement &kept = report.kept[size_t(index)];
    XmlNode form = elementOfXml(kept.xml);
    if (form.name.isEmpty())
        return false;
    XmlNode *target = control.isEmpty() ? &form : findControl(form, control, 0);
    if (!target)
        return false;
    target->attributes.set(name, value);
    kept.xml = elementXml(form);
    return true;
}

bool setDialogGeometry(ReportTemplate &report, int dialog, const QString &control,
                       const QRectF &pixels)
{
    const std::pair<const char *, double> sides[] = {{"Left", pixels.left()},
                                                     {"Top", pixels.top()},
                                                     {"Width", pixels.width()},
                                                     {"Height", pixels.height()}};
    for (const auto &[side, value] : sides)
        if (!setDialogAttribute(report, dialog, control, QString::fromLatin1(side),
                                templateNumber(value)))
            return false;
    return true;
}

} // namespace report
