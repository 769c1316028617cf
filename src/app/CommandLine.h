#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program says on the terminal instead of starting: its version for --version, its
// use for --help or -h. Nothing for any other arguments (Qt's own, or none), so that the
// application starts. Answered before any window or display is needed.
std::optional<QString> CommandLineAnswer(const QStringList &arguments);
