#pragma once

#include <QString>
#include <QStringList>

// Converts files with LibreOffice, as a user checks what we write: `soffice --headless
// --convert-to FILTER --outdir OUTDIR FILE...`, with a profile folder of the caller's own,
// so that no test shares a profile with another or with the user's office.
//
// Returns what went wrong, for the test's failure message: empty when every file came as
// OUTDIR/NAME.EXT (EXT the filter's part before the first colon); else the files that did
// not come, the exit code and everything the program printed.
QString ConvertWithOffice(const QString &profileFolder, const QString &filter,
                          const QString &outFolder, const QStringList &files,
                          int timeoutMs = 240000);
