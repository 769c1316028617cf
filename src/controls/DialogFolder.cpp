#include "DialogFolder.h"

#include "project/Project.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString DialogStartFolder(const Project &project)
{
    if (!project.LastSelectedFolder.isEmpty() && QFileInfo(project.LastSelectedFolder).isDir())
        return project.LastSelectedFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString DialogStartPath(const Project &project, const QString &fileName)
{
    return QDir(DialogStartFolder(project)).filePath(fileName);
}

void RememberDialogFolder(Project &project, const QString &chosenFile)
{
    if (!chosenFile.isEmpty())
        project.LastSelectedFolder = QFileInfo(chosenFile).absolutePath();
}
