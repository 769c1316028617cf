#pragma once

#include <QString>

class QAction;

// The configured database file of settings.ini ([Options] server; empty when absent or
// empty). As it reads, it applies [Options] mniReport to the "Report designer" item: shown
// for a non-zero integer, hidden for 0 or anything else, left alone when the key is absent.
QString ReadDatabaseLocation(const QString &settingsPath, QAction *mniReport);
