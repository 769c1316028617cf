#pragma once

#include "EngineError.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;

// The largest text file of a project that the engine reads (forms.xml, tables.ini,
// settings.ini, a report template): 64 MB, twenty times what a project of hundreds of forms
// needs. Past it a file is refused before it is read, so a file from elsewhere cannot make
// the start-up fill the memory.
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

// Project files come from elsewhere (a mail, a share, an archive someone else unpacked), so
// they are read only when they are regular files: a FIFO would hold the program until
// someone writes to it, a device such as /dev/zero never ends. The check and the reading are
// made on one open file, which a FIFO does not hold up. Throws FileReadError when the file
// cannot be opened, is not a regular file, or holds more than maxBytes.
std::unique_ptr<QFile> OpenRegularFile(const QString &path, qint64 maxBytes);
QByteArray ReadRegularFile(const QString &path, qint64 maxBytes = kMaxProjectFileBytes);
