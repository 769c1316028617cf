#pragma once

#include "PlatformTexts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

// Replaces the file at a path by new bytes, or leaves the old file as it was: the bytes go to
// a temporary file in the same folder, every write is checked, the data is flushed to the
// disk and its size compared, and only then is the temporary file renamed over the old one.
// A full disk is caught at the write that fails, not hidden in a buffer. Failures throw
// EngineError "Unable to write to <path>" in the words of the PlatformTexts given.
//
// SafeFileWriter takes the bytes in pieces (a long report is written as it is made, so its
// whole file never sits in memory); a writer destroyed before commit() leaves the old file.
class SafeFileWriter
{
public:
    explicit SafeFileWriter(const QString &path,
                            const PlatformTexts &texts = PlatformTexts::english());
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    void write(QByteArrayView bytes);
    void commit();

private:
    [[noreturn]] void fail() const;
    void writeAll(QByteArrayView bytes);
    void flushBuffer();

    QString m_path;
    QString m_unableToWrite;
    QSaveFile m_file;
    QByteArray m_buffer;
    qint64 m_written = 0;
};

void WriteFileSafely(const QString &path, const QByteArray &bytes,
                     const PlatformTexts &texts = PlatformTexts::english());
// The file at `source` (made by a library that writes only to files of its own) copied to
// `path` the same way, in pieces.
void CopyFileSafely(const QString &source, const QString &path,
                    const PlatformTexts &texts = PlatformTexts::english());
