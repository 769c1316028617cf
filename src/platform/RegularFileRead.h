#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reads a file whose name comes from a project (a report template, a picture a report links
// to), so that no name can stall or exhaust the program: only a regular file is read, a pipe,
// a device or a folder being refused without waiting on it, and only up to `maxBytes`.
// Returns the bytes, or nothing with the reason in `why` ("it is not a regular file", "it is
// larger than 16 MB", the system's own text) for the caller's own message.
std::optional<QByteArray> ReadRegularFile(const QString &path, qint64 maxBytes, QString *why);

// A size bound as users read it: "16 MB", "512 KB".
QString ByteSizeText(qint64 bytes);
