#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// A 64 KiB tmpfs mounted on a folder for one test and unmounted again however the test
// ends. Mounting needs root; without it (or where mounting is refused) mounted() is false
// and reason() says why, for the test to skip.
class SmallFilesystem
{
public:
    // Mounts on a new temporary folder, or on folder when one is given (hiding what it held
    // until the end of the test).
    explicit SmallFilesystem(const QString &folder = QString())
        : m_folder(folder.isEmpty() ? m_own.path() : QDir::cleanPath(folder))
    {
        if (::geteuid() != 0) {
            m_reason = QStringLiteral("mounting a small filesystem needs root");
            return;
        }
        const QByteArray target = QFile::encodeName(m_folder);
        if (::mount("tmpfs", target.constData(), "tmpfs", 0, "size=64k") != 0) {
            m_reason = QStringLiteral("cannot mount a tmpfs: %1")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~SmallFilesystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallFilesystem(const SmallFilesystem &) = delete;
    SmallFilesystem &operator=(const SmallFilesystem &) = delete;

    bool mounted() const { return m_mounted; }
    const QString &reason() const { return m_reason; }
    QString path(const QString &fileName) const { return m_folder + u'/' + fileName; }

    // Takes every free block with a filler file, so the next write of any size fails.
    void fill() const
    {
        QFile filler(path(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray chunk(512, 'f');
        while (filler.write(chunk) == chunk.size()) {
        }
    }
    // Mounts the filesystem again read-only, as a share may be: nothing on it can be
    // written any more, by root neither.
    bool makeReadOnly() const
    {
        const QByteArray target = QFile::encodeName(m_folder);
        return m_mounted && ::mount("tmpfs", target.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                                    "size=64k") == 0;
    }
    // The file names in the folder besides the filler, to show no temporary file stayed.
    QStringList files() const
    {
        QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("filler"));
        return names;
    }

private:
    QTemporaryDir m_own;
    QString m_folder;
    QString m_reason;
    bool m_mounted = false;
};
