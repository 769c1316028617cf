#pragma once

#include <QString>

class Project;

// Where the file dialogs of the file and picture fields start: the folder the user last
// chose a file or folder in (the project's LastSelectedFolder), or the user's documents
// folder before the first choice, never the program's own folder.
QString DialogStartFolder(const Project &project);
// The same folder with a file name proposed in it, for a save dialog.
QString DialogStartPath(const Project &project, const QString &fileName);
// Remembers the folder of a file the user chose to open or save.
void RememberDialogFolder(Project &project, const QString &chosenFile);
