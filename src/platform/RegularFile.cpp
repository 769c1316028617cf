#include "RegularFile.h"

#include "PlatformText.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor however the read ends.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::optional<QByteArray> refuse(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString tooLarge(qint64 maxBytes)
{
    return platformText("it is larger than %1").arg(ByteSizeText(maxBytes));
}

} // namespace

QString ByteSizeText(qint64 bytes)
{
    if (bytes >= (qint64(1) << 20) && bytes % (qint64(1) << 20) == 0)
        return QStringLiteral("%1 MB").arg(bytes >> 20);
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KB").arg(bytes >> 10);
    return QStringLiteral("%1 bytes").arg(bytes);
}

std::optional<QByteArray> ReadRegularFile(const QString &path, qint64 maxBytes, QString *why)
{
    // Without O_NONBLOCK opening a pipe waits for a writer, for good if none comes; a
    // regular file reads the same either way.
    const Descriptor file{
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0)
        return refuse(why, systemText(errno));
    struct stat info = {};
    if (::fstat(file.fd, &info) != 0)
        return refuse(why, systemText(errno));
    if (!S_ISREG(info.st_mode))
        return refuse(why, platformText("it is not a regular file"));
    if (info.st_size > maxBytes)
        return refuse(why, tooLarge(maxBytes));
    // The stated size is a first guess only: a file may grow while it is read, and some
    // (those of /proc) state none. One byte past the bound tells a file that is too large.
    QByteArray bytes(qsizetype(std::min<qint64>(info.st_size + 1, maxBytes + 1)),
                     Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes)
                return refuse(why, tooLarge(maxBytes));
            bytes.resize(qsizetype(
                std::min<qint64>(std::max<qint64>(qint64(filled) * 2, 64 * 1024), maxBytes + 1)));
        }
        const ssize_t n = ::read(file.fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return refuse(why, systemText(errno));
        }
        if (n == 0)
            break;
        filled += qsizetype(n);
    }
    bytes.truncate(filled);
    return bytes;
}

FileReadError::FileReadError(const QString &path, const QString &reason)
    : EngineError(QStringLiteral("Cannot open file \"%1\": %2.")
                      .arg(QDir::toNativeSeparators(path), reason)),
      m_reason(reason)
{
}

QByteArray ReadRegularFile(const QString &path, qint64 maxBytes)
{
    QString why;
    std::optional<QByteArray> bytes = ReadRegularFile(path, maxBytes, &why);
    if (!bytes)
        throw FileReadError(path, why);
    return std::move(*bytes);
}

std::unique_ptr<QFile> OpenRegularFile(const QString &path, qint64 maxBytes)
{
    Descriptor fd{
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (fd.fd < 0)
        throw FileReadError(path, systemText(errno));
    struct stat info = {};
    if (::fstat(fd.fd, &info) != 0)
        throw FileReadError(path, systemText(errno));
    if (!S_ISREG(info.st_mode))
        throw FileReadError(path, platformText("it is not a regular file"));
    if (info.st_size > maxBytes)
        throw FileReadError(path, tooLarge(maxBytes));
    // A regular file never blocks; its reads go back to the ordinary kind.
    ::fcntl(fd.fd, F_SETFL, ::fcntl(fd.fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(fd.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw FileReadError(path, file->errorString());
    fd.fd = -1; // the file closes it now
    return file;
}
