#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program says on the terminal instead of starting: its version for --version, its
// use for --help or -h. Nothing for any other arguments (Qt's own, or none), so that the
// application starts. Answered before any window or display is needed.
std::optional<QString> CommandLineAnswer(const QStringList &arguments);
// The URI of --copy-database-to URI (empty when the URI is missing); nothing without it.
std::optional<QString> CopyDatabaseTarget(const QStringList &arguments);
