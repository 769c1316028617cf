#pragma once

#include "platform/DialogService.h"

#include <QString>

class Project;
class QWidget;

// Opening with the desktop's program: the one route for everything the engine opens so
// (a grid's workbook, a report's file, a file field's file or folder, an edit's web
// address). When the desktop has no program for it, the user is told so in a message box
// captioned "Error" over the window the request came from.
class DesktopOpen
{
public:
    DesktopOpen(Project &project, QWidget *parent);

    // What the user is told when there is no program; by default that no program is set
    // up to open what was named, with the warning icon.
    void setNoProgramText(const QString &text, DialogService::Icon icon);

    // Whether the desktop names a program for files of mimeType, asked before writing a
    // file that only such a program can show (fileName: what it will be called).
    bool hasProgramFor(const QString &mimeType, const QString &fileName);
    // Opens a file, folder or web address; false when the desktop did not.
    bool open(const QString &urlOrPath);

private:
    void tellNoProgram(const QString &urlOrPath);

    Project &FProject;
    QWidget *FParent;
    QString FNoProgramText;
    DialogService::Icon FNoProgramIcon = DialogService::Icon::Warning;
};
