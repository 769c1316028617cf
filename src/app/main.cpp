#include "app/ProgramWindows.h"
#include "app/ProjectFolder.h"
#include "app/WindowMemory.h"
#include "platform/QtDialogService.h"
#include "platform/UserLanguage.h"
#include "platform/WindowsFonts.h"
#include "project/Project.h"

#include <QApplication>
#include <QDir>
#include <QSettings>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Vantrel"));
    WindowsFonts::install();

    QtDialogService dialogs;
    dialogs.applicationTitle = application.applicationName();
    QtShellService shell;
    const QString programPath = argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString();
    Project project(ProjectFolderFromProgramPath(programPath, QDir::currentPath()), dialogs,
                    shell);
    project.languageId = userDefaultLanguageId();

    // Per user, in the user's configuration folder: the project's files stay untouched.
    QSettings userSettings(QSettings::IniFormat, QSettings::UserScope,
                           application.applicationName(), QStringLiteral("windows"));
    WindowMemory windowMemory(userSettings, project.folder());

    ProgramWindows windows(project);
    windows.main.setWindowMemory(&windowMemory);
    return windows.run();
}
