#pragma once

#include <QString>

// The name part of a path, whichever system wrote it: the text after the last "\", "/" or
// ":" ("C:\Docs\report.pdf", "/home/ann/report.pdf" and "C:report.pdf" all give
// "report.pdf"). Stored and linked names may come from Windows as well as from here.
QString FileNamePart(const QString &path);
