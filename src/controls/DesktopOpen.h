#pragma once

#include <QString>

class Project;
class QWidget;

// Opens a file, folder or web address with the desktop's program; when the desktop has
// none for it, tells the user so in a message box over parent, naming what was opened.
// Returns whether it opened.
bool OpenWithDesktop(Project &project, QWidget *parent, const QString &urlOrPath);
