#include "PathIgnoringCase.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The entry of the folder whose name matches ignoring case; the exact name first, then the
// first in name order, so that two entries differing only in case always give the same one.
QString matchingEntry(const QString &folder, const QString &name)
{
    if (name == u"." || name == u"..")
        return name;
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

} // namespace

QString FindPathIgnoringCase(const QString &folder, const QString &relativePath)
{
    QString written = relativePath;
    written.replace(u'\\', u'/');
    if (QDir::isAbsolutePath(written))
        return relativePath;
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    if (QFileInfo::exists(path + written))
        return path + written;

    const QStringList parts = written.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString found = matchingEntry(path, parts[i]);
        if (found.isEmpty()) {
            // Nothing of that name: the rest as written, below what was found.
            return path + parts.mid(i).join(u'/');
        }
        path += found;
        if (i + 1 < parts.size())
            path += u'/';
    }
    return path;
}
