#pragma once

#include <QString>

// Projects are made on Windows, whose file names ignore letter case: a button may name
// "LIST.fr3" for the file Report/list.fr3, and the folder may be called "report". Every
// project file is looked up here, relative to a folder: the path exactly as written when it
// exists, otherwise each part of it (a folder, then the next, then the file) matched without
// regard to case. Where a part has no match at all, that part and the rest stay as written,
// so a file that is not there yet is created under the name the engine gives it (inside
// the folder that was found). Both "/" and "\" separate the parts; an absolute path is
// returned as it is.
QString FindPathIgnoringCase(const QString &folder, const QString &relativePath);
