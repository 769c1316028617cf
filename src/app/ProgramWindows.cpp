#include "ProgramWindows.h"

#include "ProgramIcon.h"

#include "controls/CachedIconStyle.h"
#include "project/Project.h"

#include <QApplication>

ProgramWindows::StyleIcons::StyleIcons()
{
    CachedIconStyle::install();
}

int ProgramWindows::run()
{
    // The program is its main window: when that closes, the program ends, whatever other
    // window is still open. The user can close it while the start-up is still at work in
    // an event loop of its own, before the program's loop runs; Qt's quit would then find
    // no loop to end, and the process would live on without a window.
    bool closed = false;
    bool looping = false;
    const QMetaObject::Connection ending =
        QObject::connect(&main, &TfrmMainVantrel::closed, [&closed, &looping] {
            closed = true;
            if (looping)
                QCoreApplication::exit(0);
        });
    main.show();
    int code = 0;
    if (!closed) {
        looping = true;
        code = QApplication::exec();
    }
    QObject::disconnect(ending);
    return code;
}

ProgramWindows::ProgramWindows(Project &project)
    : main(project), viewer(new TfrmVantrelImageViewer(&main)),
      options(new TfrmOptionsVantrel(project, &main)), about(new TfrmVantrelAbout(&main))
{
    // Set on the application, so the forms built later from forms.xml carry it too.
    QApplication::setWindowIcon(ProgramIcon());
    main.setFixedWindows(viewer, options, about);
    // Picture fields open their pictures here; they cannot reach the window themselves.
    project.showImageViewer = [viewer = viewer](const QImage &picture) {
        viewer->ShowImageViewer(picture);
    };
}
