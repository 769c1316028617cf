#pragma once

#include "TestProject.h"
#include "app/ProgramWindows.h"

#include <memory>

// The program as main() builds it, on a temporary project folder: the project and the four
// fixed windows. Tests write the project files, then call start() (the start-up the main
// window runs when it is first shown).
struct TestApplication : TestProject
{
    std::unique_ptr<ProgramWindows> windows;
    TfrmMainVantrel *main = nullptr;
    TfrmVantrelImageViewer *viewer = nullptr;
    TfrmOptionsVantrel *options = nullptr;
    TfrmVantrelAbout *about = nullptr;

    TestApplication() { create(); }
    ~TestApplication() { destroy(); }

    void create()
    {
        windows = std::make_unique<ProgramWindows>(*project);
        main = &windows->main;
        viewer = windows->viewer;
        options = windows->options;
        about = windows->about;
    }
    void destroy()
    {
        windows.reset();
        main = nullptr;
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
