#pragma once

#include "TfrmMainVantrel.h"
#include "TfrmOptionsVantrel.h"
#include "TfrmVantrelAbout.h"
#include "TfrmVantrelImageViewer.h"
#include "platform/WindowsOnScreen.h"

class Project;

// The program's four fixed windows, created in this order and kept for the whole run: the
// main window, the picture viewer, the database location dialog and the About window. The
// other three are children of the main window and go with it.
class ProgramWindows
{
public:
    explicit ProgramWindows(Project &project);
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    // Shows the main window, which runs the start-up, and then the program, until the main
    // window closes. Returns the program's exit code.
    int run();
    // Windows are kept within the screen the program runs on; the form pictures tool shows
    // every form at its design size instead, whatever its screen.
    void keepWindowsOnScreen(bool keep) { m_onScreen.setActive(keep); }

private:
    // Made before any window: the style with its icons made once.
    struct StyleIcons
    {
        StyleIcons();
    } m_styleIcons;
    // Every window of the program kept within the screen, from the first one on.
    WindowsOnScreen m_onScreen;

public:
    TfrmMainVantrel main;
    TfrmVantrelImageViewer *viewer;
    TfrmOptionsVantrel *options;
    TfrmVantrelAbout *about;
};
