#pragma once

#include <QString>

class QAction;

// The configured database file of settings.ini ([Options] server; empty when absent or
// empty). As it reads, it applies [Options] mniReport to the "Report designer" item: shown
// for a non-zero integer, hidden for 0 or anything else, left alone when the key is absent.
QString ReadDatabaseLocation(const QString &settingsPath, QAction *mniReport);
// The PostgreSQL server of settings.ini ([Options] postgresql, a libpq connection URI);
// empty when absent. When present it wins over the file of [Options] server.
QString ReadServerLocation(const QString &settingsPath);

// The file a configured location names. A full path is used as written: a mounted share, or
// a Windows path (\\PC\share\..., C:\...), which does not exist here and is reported
// missing as written. A relative one lies in the project folder, wherever the program was
// started from, its names found as Windows finds them.
QString ConfiguredDatabasePath(const QString &projectFolder, const QString &configured);
