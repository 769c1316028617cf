#include "app/ProjectFolder.h"
#include "app/TfrmMainVantrel.h"
#include "app/TfrmOptionsVantrel.h"
#include "app/TfrmVantrelAbout.h"
#include "app/TfrmVantrelImageViewer.h"
#include "platform/QtDialogService.h"
#include "platform/UserLanguage.h"
#include "platform/WindowsFonts.h"
#include "project/Project.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Vantrel"));
    WindowsFonts::install();

    QtDialogService dialogs;
    QtShellService shell;
    const QString programPath = argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString();
    Project project(ProjectFolderFromProgramPath(programPath, QDir::currentPath()), dialogs,
                    shell);
    project.languageId = userDefaultLanguageId();

    // The four fixed windows, in this order, for the whole run.
    TfrmMainVantrel mainWindow(project);
    TfrmVantrelImageViewer viewer(&mainWindow);
    TfrmOptionsVantrel options(project, &mainWindow);
    TfrmVantrelAbout about(&mainWindow);
    mainWindow.setFixedWindows(&viewer, &options, &about);
    project.showImageViewer = [&viewer](const QImage &picture) { viewer.ShowImageViewer(picture); };
    dialogs.applicationTitle = application.applicationName();

    mainWindow.show();
    return application.exec();
}
