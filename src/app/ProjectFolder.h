#pragma once

#include <QString>

// The project folder is the folder the program was started from. On Linux the engine is
// installed once and linked into each project folder, so the link is not resolved: the
// folder is that of the path the program was started by. Started by its bare name (found
// on PATH), the current folder is the project: `cd myproject && vantrel`.
QString ProjectFolderFromProgramPath(const QString &programPath, const QString &currentFolder);
