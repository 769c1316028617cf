#pragma once

#include <QString>
#include <QStringList>

// The switches every test starts headless Chromium with, in a profile folder of its own:
// no GPU and none of the browser's own connections, which a closed test network refuses.
// Chromium will not start as root with its sandbox, so only a run as root gives it up.
QStringList headlessChromiumArguments(const QString &profileFolder);
