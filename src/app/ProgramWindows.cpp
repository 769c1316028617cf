#include "ProgramWindows.h"

#include "ProgramIcon.h"

#include "controls/CachedIconStyle.h"
#include "project/Project.h"

#include <QApplication>

ProgramWindows::StyleIcons::StyleIcons()
{
    CachedIconStyle::install();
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
