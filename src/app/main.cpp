#include "app/CommandLine.h"
#include "app/CopyDatabaseCommand.h"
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

#include <cstdio>

int main(int argc, char *argv[])
{
    // --version and --help are answered on the terminal, before Qt looks for a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const auto answer = CommandLineAnswer(arguments)) {
        std::fputs(answer->toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    if (const auto target = CopyDatabaseTarget(arguments)) {
        if (target->isEmpty()) {
            std::fputs("vantrel: --copy-database-to needs the URI of a PostgreSQL database\n",
                       stderr);
            return 2;
        }
        return RunCopyDatabase(
            ProjectFolderFromProgramPath(arguments.value(0), QDir::currentPath()), *target, stdout,
            stderr);
    }

    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Vantrel"));
    // The installed desktop entry's name: desktops take the windows' icon and name from it.
    QGuiApplication::setDesktopFileName(QStringLiteral("vantrel"));
    WindowsFonts::install();

    QtDialogService dialogs;
    dialogs.applicationTitle = application.applicationName();
    QtShellService shell;
    Project project(ProjectFolderFromProgramPath(arguments.value(0), QDir::currentPath()), dialogs,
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
