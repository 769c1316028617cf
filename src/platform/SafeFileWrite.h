#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path by bytes, or leaves the old file as it was: the bytes go to a
// temporary file in the same folder, every write is checked, the data is flushed to the
// disk and its size compared, and only then is the temporary file renamed over the old one.
// A full disk is caught at the write that fails, not hidden in a buffer. Throws EngineError
// "Unable to write to <path>".
void WriteFileSafely(const QString &path, const QByteArray &bytes);
