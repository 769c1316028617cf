#pragma once

#include "EngineError.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QFile;

// The largest text file of a project that the engine reads (forms.xml, tables.ini,
// settings.ini): 64 MB, twenty times what a project of hundreds of forms needs. Past it a
// file is refused before it is read, so a file from elsewhere cannot make the start-up fill
// the memory.
inline constexpr qint64 kMaxProjectFileBytes = 64 * 1024 * 1024;

// A project file that is not read: "Cannot open file "PATH": REASON". Readers that speak of
// their file in words of their own use reason() alone.
class FileReadError : public EngineError
{
public:
    FileReadError(const QString &path, const QString &reason);
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

// Project files come from elsewhere (a mail, a share, an archive someone else unpacked), and
// so do the names a project gives (a report's template, a picture it links to). They are
// read only when they are regular files: a FIFO would hold the program until someone writes
// to it, a device such as /dev/zero never ends. The check and the reading are made on one
// open file, which a FIFO does not hold up, and only up to `maxBytes`.
//
// Returns the bytes, or nothing with the reason in `why` ("it is not a regular file", "it is
// larger than 16 MB", the system's own text) for the caller's own message.
std::optional<QByteArray> ReadRegularFile(const QString &path, qint64 maxBytes, QString *why);
// The same, throwing FileReadError.
QByteArray ReadRegularFile(const QString &path, qint64 maxBytes = kMaxProjectFileBytes);
// The open file, for a reader that streams it (the picture archive); throws FileReadError.
std::unique_ptr<QFile> OpenRegularFile(const QString &path, qint64 maxBytes);

// A size bound as users read it: "16 MB", "512 KB".
QString ByteSizeText(qint64 bytes);
