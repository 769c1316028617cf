#include "report/template/TemplateInheritance.h"

#include "platform/EngineError.h"
#include "platform/PathIgnoringCase.h"
#include "platform/RegularFile.h"
#include "report/template/PropData.h"
#include "report/template/TemplateReader.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace report {

namespace {

const QString kInherited = QStringLiteral("inherited");
const QString kName = QStringLiteral("Name");

XmlNode parseRoot(const QByteArray &data, const QString &fileName)
{
    XmlNode root = parseTemplateXml(data, fileName);
    if (root.name != u"TfrxReport" && root.name != kInherited) {
        throw EngineError(QStringLiteral("%1: the file is not a report template (its root "
                                         "element is %2, not TfrxReport)")
                              .arg(fileName, root.name));
    }
    return root;
}

// The parent file in the folder, found ignoring case as Windows would.
QString parentPath(const QString &folder, const QString &parentReport)
{
    QString name = parentReport;
    name.replace(u'\\', u'/');
    name = QFileInfo(name).fileName();
    if (name.isEmpty() || folder.isEmpty())
        return {};
    // Whatever the name finds is read as the parent, which refuses a folder, a pipe or a
    // device with its reason.
    const QString path = FindPathIgnoringCase(folder, name);
    return QFileInfo::exists(path) ? path : QString();
}

// Templates nest a few levels (report, page, band, object, its blocks); deeper elements
// are not looked into.
constexpr int kMaxDepth = 32;

XmlNode *findNamed(XmlNode &within, const QString &name, int depth = 0)
{
    if (depth > kMaxDepth)
        return nullptr;
    for (XmlNode &e : within.children)
        if (e.isElement() && e.attributes.value(kName).compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    for (XmlNode &e : within.children) {
        if (!e.isElement())
            continue;
        if (XmlNode *found = findNamed(e, name, depth + 1))
            return found;
    }
    return nullptr;
}

void copyAttributes(const XmlNode &from, XmlNode &to)
{
    // Attributes the parent has keep their places; new ones follow in the child's order.
    for (const auto &[name, value] : from.attributes.items())
        if (name != u"ParentReport")
            to.attributes.set(name, value);
}

XmlNode blockElement(const QString &tag)
{
    XmlNode block;
    block.name = tag;
    return block;
}

void addItem(XmlNode &block, ReportAttributes attributes)
{
    XmlNode item;
    item.name = QStringLiteral("item");
    item.attributes = std::move(attributes);
    block.children.push_back(std::move(item));
}

// Old templates keep their data sets, variables and styles in the root's PropData. Where
// a parent and a child are merged, those blocks become the elements newer files write, so
// that both kinds merge item by item.
void propDataAsElements(XmlNode &root)
{
    const QString propData = QStringLiteral("PropData");
    if (!root.attributes.has(propData))
        return;
    const PropDataBlocks blocks = decodePropData(root.attributes.value(propData));
    root.attributes.remove(propData);
    XmlNode dataSets = blockElement(QStringLiteral("Datasets"));
    for (const ReportDataSetRef &d : blocks.dataSets) {
        ReportAttributes a;
        a.set(QStringLiteral("DataSet"), d.dataSet);
        a.set(QStringLiteral("DataSetName"), d.dataSetName);
        addItem(dataSets, std::move(a));
    }
    XmlNode variables = blockElement(QStringLiteral("Variables"));
    QString category;
    for (const ReportVariable &v : blocks.variables) {
        ReportAttributes a;
        if (v.category != category) {
            category = v.category;
            a.set(kName, u' ' + category);
            addItem(variables, a);
            a = {};
        }
        a.set(kName, v.name);
        a.set(QStringLiteral("Value"), v.value);
        addItem(variables, std::move(a));
    }
    XmlNode styles = blockElement(QStringLiteral("Styles"));
    for (const ReportStyle &st : blocks.styles)
        addItem(styles, st.attributes);
    for (XmlNode *block : {&styles, &variables, &dataSets})
        if (!block->children.empty())
            root.children.push_front(std::move(*block));
}

// The attribute an item of a block is known by, or null for a block replaced whole.
QString itemKey(const QString &blockTag)
{
    if (blockTag == u"Datasets")
        return QStringLiteral("DataSetName");
    if (blockTag == u"Variables")
        return kName;
    return {};
}

// The child's items change the parent's of the same name (a variable's value, a data
// set's component) and the new ones follow them; the parent's others stay.
void mergeItems(XmlNode &parentBlock, const XmlNode &childBlock, const QString &key)
{
    for (const XmlNode &item : childBlock.children) {
        if (!item.isElement())
            continue;
        const QString name = item.attributes.value(key);
        XmlNode *same = nullptr;
        for (XmlNode &p : parentBlock.children)
            if (p.isElement() && !name.isEmpty() &&
                p.attributes.value(key).compare(name, Qt::CaseInsensitive) == 0)
                same = &p;
        if (same)
            copyAttributes(item, *same);
        else
            parentBlock.children.push_back(item);
    }
}

// Merges the child's elements into the parent's. Elements of the merged tree are found by
// name from anywhere in it, so none is ever freed while the merge runs: a replaced element
// is moved to `replaced` instead, and whatever still refers to it changes it unseen.
class Merge
{
public:
    explicit Merge(XmlNode &root) : FRoot(root) {}

    void child(XmlNode &target, const XmlNode &child, int depth = 0)
    {
        if (depth > kMaxDepth)
            return;
        if (child.name == kInherited) {
            XmlNode *named = findNamed(target, child.attributes.value(kName));
            if (!named)
                named = findNamed(FRoot, child.attributes.value(kName));
            if (!named)
                return; // the parent no longer has it: nothing to change
            copyAttributes(child, *named);
            for (const XmlNode &c : child.children)
                if (c.isElement())
                    this->child(*named, c, depth + 1);
            return;
        }
        // A block without a name (Styles, Formats ...) replaces the parent's; data sets and
        // variables are merged item by item.
        if (!child.attributes.has(kName)) {
            for (auto it = target.children.begin(); it != target.children.end(); ++it) {
                if (!it->isElement() || it->name != child.name)
                    continue;
                if (const QString key = itemKey(child.name); !key.isNull()) {
                    mergeItems(*it, child, key);
                    return;
                }
                target.children.insert(it, child);
                FReplaced.splice(FReplaced.end(), target.children, it);
                return;
            }
        }
        target.children.push_back(child);
    }

private:
    XmlNode &FRoot;
    std::list<XmlNode> FReplaced;
};

XmlNode load(const QByteArray &data, const QString &fileName, const QString &folder,
             QStringList &chain, QString *parentReport)
{
    XmlNode root = parseRoot(data, fileName);
    if (root.name != kInherited)
        return root;
    const QString parent = root.attributes.value(QStringLiteral("ParentReport"));
    if (parentReport)
        *parentReport = parent;
    const QString path = parentPath(folder, parent);
    if (path.isEmpty()) {
        throw EngineError(QStringLiteral("%1: the parent template \"%2\" is not found in %3")
                              .arg(fileName, parent, QDir::toNativeSeparators(folder)));
    }
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (chain.contains(canonical)) {
        throw EngineError(QStringLiteral("%1: the template inherits from itself (through "
                                         "\"%2\")")
                              .arg(fileName, parent));
    }
    QString why;
    const std::optional<QByteArray> bytes =
        ReadRegularFile(path, TemplateLimits::maxFileBytes, &why);
    if (!bytes) {
        throw EngineError(QStringLiteral("%1: the parent template %2 cannot be read: %3")
                              .arg(fileName, QDir::toNativeSeparators(path), why));
    }
    chain << canonical;
    XmlNode merged = load(*bytes, path, folder, chain, nullptr);
    propDataAsElements(merged);
    propDataAsElements(root);
    copyAttributes(root, merged);
    Merge merge(merged);
    for (const XmlNode &c : root.children)
        if (c.isElement())
            merge.child(merged, c);
    return merged;
}

} // namespace

XmlNode loadTemplateElements(const QByteArray &data, const QString &fileName, const QString &folder,
                             QString *parentReport)
{
    QStringList chain;
    if (!fileName.isEmpty() && !folder.isEmpty()) {
        const QString self =
            QFileInfo(QDir(folder).filePath(QFileInfo(fileName).fileName())).canonicalFilePath();
        if (!self.isEmpty())
            chain << self;
    }
    return load(data, fileName, folder, chain, parentReport);
}

} // namespace report
