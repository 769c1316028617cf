#include "RegularFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileReadError tooLarge(const QString &path, qint64 maxBytes)
{
    constexpr qint64 mb = 1024 * 1024;
    const QString bound = maxBytes % mb == 0 ? QStringLiteral("%1 MB").arg(maxBytes / mb)
                                             : QStringLiteral("%1 bytes").arg(maxBytes);
    return FileReadError(path, QStringLiteral("it is larger than %1").arg(bound));
}

} // namespace

FileReadError::FileReadError(const QString &path, const QString &reason)
    : EngineError(QStringLiteral("Cannot open file \"%1\": %2.")
                      .arg(QDir::toNativeSeparators(path), reason)),
      m_reason(reason)
{
}

std::unique_ptr<QFile> OpenRegularFile(const QString &path, qint64 maxBytes)
{
    // Without O_NONBLOCK opening a FIFO would wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw FileReadError(path, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw FileReadError(path, QStringLiteral("it is not a regular file (a folder, a pipe "
                                                 "or a device)"));
    }
    if (info.st_size > maxBytes) {
        ::close(fd);
        throw tooLarge(path, maxBytes);
    }
    // A regular file never blocks; its reads go back to the ordinary kind.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw FileReadError(path, file->errorString());
    }
    return file;
}

QByteArray ReadRegularFile(const QString &path, qint64 maxBytes)
{
    const std::unique_ptr<QFile> file = OpenRegularFile(path, maxBytes);
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min(file->size(), maxBytes)));
    // A file that grows while it is read stops at the bound all the same.
    char chunk[64 * 1024];
    for (;;) {
        const qint64 read = file->read(chunk, sizeof chunk);
        if (read < 0)
            throw FileReadError(path, file->errorString());
        if (read == 0)
            return bytes;
        if (bytes.size() + read > maxBytes)
            throw tooLarge(path, maxBytes);
        bytes.append(chunk, qsizetype(read));
    }
}
