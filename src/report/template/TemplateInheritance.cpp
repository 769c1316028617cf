#include "report/template/TemplateInheritance.h"

#include "platform/EngineError.h"
#include "platform/PathIgnoringCase.h"
#include "platform/RegularFileRead.h"
#include "report/template/TemplateReader.h"

#include <QDir>
#include <QFileInfo>

namespace report {

namespace {

const QString kInherited = QStringLiteral("inherited");
const QString kName = QStringLiteral("Name");

QDomDocument parseDom(const QByteArray &data, const QString &fileName)
{
    QDomDocument doc;
    QString message;
    int line = 0;
    if (!doc.setContent(data, &message, &line)) {
        throw EngineError(QStringLiteral("%1: the file is not a report template (XML error "
                                         "at line %2: %3)")
                              .arg(fileName)
                              .arg(line)
                              .arg(message));
    }
    const QString root = doc.documentElement().tagName();
    if (root != u"TfrxReport" && root != kInherited) {
        throw EngineError(QStringLiteral("%1: the file is not a report template (its root "
                                         "element is %2, not TfrxReport)")
                              .arg(fileName, root));
    }
    return doc;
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
// are not looked into, so that no file can make the merge recurse without end.
constexpr int kMaxDepth = 32;

QDomElement findNamed(const QDomElement &within, const QString &name, int depth = 0)
{
    if (depth > kMaxDepth)
        return {};
    for (QDomElement e = within.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.attribute(kName).compare(name, Qt::CaseInsensitive) == 0)
            return e;
    for (QDomElement e = within.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QDomElement found = findNamed(e, name, depth + 1);
        if (!found.isNull())
            return found;
    }
    return {};
}

void copyAttributes(const QDomElement &from, QDomElement &to)
{
    const QDomNamedNodeMap map = from.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomAttr a = map.item(i).toAttr();
        if (a.name() != u"ParentReport")
            to.setAttribute(a.name(), a.value());
    }
}

void mergeChild(QDomDocument &doc, QDomElement target, const QDomElement &child, int depth = 0)
{
    if (depth > kMaxDepth)
        return;
    if (child.tagName() == kInherited) {
        QDomElement named = findNamed(target, child.attribute(kName));
        if (named.isNull())
            named = findNamed(doc.documentElement(), child.attribute(kName));
        if (named.isNull())
            return; // the parent no longer has it: nothing to change
        copyAttributes(child, named);
        for (QDomElement c = child.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            mergeChild(doc, named, c, depth + 1);
        return;
    }
    // A block without a name (Datasets, Variables, Formats ...) replaces the parent's.
    if (!child.hasAttribute(kName)) {
        const QDomElement same = target.firstChildElement(child.tagName());
        if (!same.isNull()) {
            target.replaceChild(doc.importNode(child, true), same);
            return;
        }
    }
    target.appendChild(doc.importNode(child, true));
}

QDomDocument load(const QByteArray &data, const QString &fileName, const QString &folder,
                  QStringList &chain, QString *parentReport)
{
    QDomDocument doc = parseDom(data, fileName);
    const QDomElement root = doc.documentElement();
    if (root.tagName() != kInherited)
        return doc;
    const QString parent = root.attribute(QStringLiteral("ParentReport"));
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
    QDomDocument merged = load(*bytes, path, folder, chain, nullptr);
    QDomElement mergedRoot = merged.documentElement();
    copyAttributes(root, mergedRoot);
    for (QDomElement c = root.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        mergeChild(merged, mergedRoot, c);
    return merged;
}

} // namespace

QDomDocument loadTemplateDom(const QByteArray &data, const QString &fileName, const QString &folder,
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
