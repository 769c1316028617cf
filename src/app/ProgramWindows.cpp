#include "ProgramWindows.h"

#include "project/Project.h"

ProgramWindows::ProgramWindows(Project &project)
    : main(project), viewer(new TfrmVantrelImageViewer(&main)),
      options(new TfrmOptionsVantrel(project, &main)), about(new TfrmVantrelAbout(&main))
{
    main.setFixedWindows(viewer, options, about);
    // Picture fields open their pictures here; they cannot reach the window themselves.
    project.showImageViewer = [viewer = viewer](const QImage &picture) {
        viewer->ShowImageViewer(picture);
    };
}
