// Saves a picture of every form of a project, as the engine builds it, so a project's
// author can check the layout without clicking through the application:
//   formshots PROJECT_FOLDER OUTPUT_FOLDER
// One picture per form (FORM.png) and one per tab sheet of each page control
// (FORM.SHEET.png). The engine runs on a temporary copy of the project's files, so the
// project folder is left exactly as it was: no database is created there and no grid
// layout is written into its settings.ini.
// Runs on any Qt platform; without a screen use QT_QPA_PLATFORM=offscreen or xvfb-run.

#include "app/ProgramWindows.h"
#include "platform/QtDialogService.h"
#include "platform/UserLanguage.h"
#include "platform/WindowsFonts.h"
#include "project/Project.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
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

// Copies the files the engine reads at start-up (the folder's top level: the schema, the
// forms, the archive, the settings and the database) into the temporary folder.
bool copyProjectFiles(const QDir &from, const QDir &to)
{
    const QFileInfoList files = from.entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files) {
        if (!QFile::copy(file.absoluteFilePath(), to.filePath(file.fileName()))) {
            QTextStream(stderr) << "error: unable to copy " << file.absoluteFilePath() << '\n';
            return false;
        }
    }
    return true;
}

class Shots
{
public:
    explicit Shots(const QDir &out) : m_out(out) {}

    void save(QWidget &window, const QString &name)
    {
        QApplication::processEvents();
        const QString file = m_out.filePath(name + QStringLiteral(".png"));
        if (window.grab().save(file)) {
            QTextStream(stdout) << file << '\n';
            ++m_saved;
        } else {
            QTextStream(stderr) << "error: unable to write " << file << '\n';
        }
    }

    // The form as it opens, then each tab sheet of each page control brought to the front
    // in turn; the page control is left on the sheet it opened with.
    void saveForm(QWidget &window, const QString &formName)
    {
        save(window, formName);
        const QList<QTabWidget *> pageControls = window.findChildren<QTabWidget *>();
        for (QTabWidget *pages : pageControls) {
            const int opened = pages->currentIndex();
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                const QString sheet = pages->widget(i)->objectName();
                save(window, formName + u'.' + (sheet.isEmpty() ? QString::number(i) : sheet));
            }
            pages->setCurrentIndex(opened);
        }
    }

    int saved() const { return m_saved; }

private:
    QDir m_out;
    int m_saved = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: formshots PROJECT_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir source(QString::fromLocal8Bit(argv[1]));
    if (!source.exists()) {
        QTextStream(stderr) << "error: " << source.path() << " is not a folder\n";
        return 2;
    }
    const QTemporaryDir copy;
    if (!copy.isValid() || !copyProjectFiles(source, QDir(copy.path())))
        return 1;
    WindowsFonts::install();
    PrintingDialogs dialogs;
    QtShellService shell;
    Project project(copy.path() + u'/', dialogs, shell);
    project.languageId = userDefaultLanguageId();
    ProgramWindows windows(project);
    // Pictures of the forms as designed, not as a small screen would fit them.
    windows.keepWindowsOnScreen(false);
    TfrmMainVantrel &mainWindow = windows.main;
    mainWindow.show();

    const QDir out(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out.path());
    Shots shots(out);
    for (FormBase *form : project.forms()) {
        QWidget *w = form->widget();
        w->show();
        shots.saveForm(*w, form->name());
        if (w != &mainWindow)
            w->hide();
    }
    for (QWidget *w :
         {static_cast<QWidget *>(windows.options), static_cast<QWidget *>(windows.about)}) {
        w->show();
        shots.save(*w, w->objectName());
        w->hide();
    }
    // The start-up's grid layouts would be saved into the copy at close; nothing reaches
    // the project either way.
    return shots.saved() > 0 ? 0 : 1;
}
