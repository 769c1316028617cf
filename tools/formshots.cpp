// Saves a picture of every form of a project, as the engine builds it, so a project's
// author can check the layout without clicking through the application:
//   formshots PROJECT_FOLDER OUTPUT_FOLDER
// Runs on any Qt platform; without a screen use QT_QPA_PLATFORM=offscreen or xvfb-run.

#include "app/ProgramWindows.h"
#include "platform/QtDialogService.h"
#include "platform/UserLanguage.h"
#include "platform/WindowsFonts.h"
#include "project/Project.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

namespace {

// Messages of the start-up are printed rather than shown, so the tool never waits.
class PrintingDialogs : public QtDialogService
{
public:
    Answer messageBox(QWidget *, const QString &caption, const QString &text, Icon,
                      Buttons) override
    {
        QTextStream(stderr) << caption << ": " << text << '\n';
        return Answer::Ok;
    }
    void errorBox(QWidget *, const QString &message) override
    {
        QTextStream(stderr) << "error: " << message << '\n';
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: formshots PROJECT_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    WindowsFonts::install();
    PrintingDialogs dialogs;
    QtShellService shell;
    Project project(QString::fromLocal8Bit(argv[1]), dialogs, shell);
    project.languageId = userDefaultLanguageId();
    ProgramWindows windows(project);
    TfrmMainVantrel &mainWindow = windows.main;
    mainWindow.show();

    const QDir out(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out.path());
    int saved = 0;
    for (FormBase *form : project.forms()) {
        QWidget *w = form->widget();
        w->show();
        QApplication::processEvents();
        const QString file = out.filePath(form->name() + QStringLiteral(".png"));
        if (w->grab().save(file)) {
            QTextStream(stdout) << file << '\n';
            ++saved;
        }
        if (w != &mainWindow)
            w->hide();
    }
    for (QWidget *w : {static_cast<QWidget *>(windows.options), static_cast<QWidget *>(windows.about)}) {
        w->show();
        QApplication::processEvents();
        const QString file = out.filePath(w->objectName() + QStringLiteral(".png"));
        if (w->grab().save(file)) {
            QTextStream(stdout) << file << '\n';
            ++saved;
        }
        w->hide();
    }
    return saved > 0 ? 0 : 1;
}
