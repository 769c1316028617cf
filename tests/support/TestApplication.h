#pragma once

#include "TestProject.h"
#include "app/TfrmMainVantrel.h"
#include "app/TfrmOptionsVantrel.h"
#include "app/TfrmVantrelAbout.h"
#include "app/TfrmVantrelImageViewer.h"

#include <memory>

// The program as main() builds it, on a temporary project folder: the project and the four
// fixed windows. Tests write the project files, then call start() (the start-up the main
// window runs when it is first shown).
struct TestApplication : TestProject
{
    std::unique_ptr<TfrmMainVantrel> main;
    TfrmVantrelImageViewer *viewer = nullptr;
    TfrmOptionsVantrel *options = nullptr;
    TfrmVantrelAbout *about = nullptr;

    TestApplication() { create(); }
    ~TestApplication() { destroy(); }

    void create()
    {
        main = std::make_unique<TfrmMainVantrel>(*project);
        viewer = new TfrmVantrelImageViewer(main.get());
        options = new TfrmOptionsVantrel(*project, main.get());
        about = new TfrmVantrelAbout(main.get());
        main->setFixedWindows(viewer, options, about);
        project->showImageViewer = [v = viewer](const QImage &pic) { v->ShowImageViewer(pic); };
    }
    void destroy()
    {
        main.reset();
    }
    // Closes and rebuilds everything on the same folder, as a restart of the program would.
    void restart()
    {
        if (main)
            main->FormClose();
        destroy();
        reset();
        create();
    }
    bool start() { return main->FormShow(); }
};
