#pragma once

#include "FakeServices.h"
#include "TempProject.h"
#include "project/Project.h"

#include <memory>

// A project on a temporary folder with recording dialog and shell fakes.
struct TestProject
{
    TempProject dir;
    FakeDialogs dialogs;
    FakeShell shell;
    std::unique_ptr<Project> project;

    TestProject() { reset(); }
    // A fresh Project object on the same folder (as a restart would make).
    void reset()
    {
        project.reset();
        project = std::make_unique<Project>(dir.folder(), dialogs, shell);
        project->locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }
};
