#include "ProjectFolder.h"

#include "project/Project.h"

#include <QDir>
#include <QFileInfo>

QString ProjectFolderFromProgramPath(const QString &programPath, const QString &currentFolder)
{
    if (!programPath.contains(u'/'))
        return NormalizeProjectFolder(currentFolder);
    const QString absolute = QDir::isAbsolutePath(programPath)
                                 ? programPath
                                 : QDir(currentFolder).absoluteFilePath(programPath);
    // absolutePath() only cleans the text; it never follows the link.
    return NormalizeProjectFolder(QFileInfo(absolute).absolutePath());
}
