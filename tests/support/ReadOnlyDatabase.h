#pragma once

#include "SmallFilesystem.h"
#include "platform/SqliteConnection.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

// A database the program can read but not write, made so in one of the ways users meet:
// the file's mode, its folder's mode (no journal can be made beside the file), or a disk
// mounted read-only. File modes do not stop root, and only root can mount, so a way that
// cannot be made here leaves ready() false and reason() saying why, for the test to skip.
class ReadOnlyDatabase
{
public:
    enum class Way
    {
        File,
        Folder,
        Disk
    };

    // The way this user can make: a read-only disk for root, a read-only file otherwise.
    static Way wayForThisUser() { return ::geteuid() == 0 ? Way::Disk : Way::File; }

    // The database data/NAME in folder, made with the statements setup and then read-only.
    ReadOnlyDatabase(Way way, const QString &folder, const QString &name, const QString &setup)
        : m_way(way), m_folder(QDir(folder).filePath(QStringLiteral("data"))),
          m_path(QDir(m_folder).filePath(name))
    {
        if (way != Way::Disk && ::geteuid() == 0) {
            m_reason = QStringLiteral("root writes into read-only files and folders");
            return;
        }
        QDir().mkpath(m_folder);
        if (way == Way::Disk) {
            m_disk = std::make_unique<SmallFilesystem>(m_folder);
            if (!m_disk->mounted()) {
                m_reason = m_disk->reason();
                return;
            }
        }
        {
            SqliteConnection db;
            db.open(m_path);
            db.execute(setup);
        }
        switch (way) {
        case Way::File:
            ::chmod(QFile::encodeName(m_path).constData(), 0444);
            break;
        case Way::Folder:
            ::chmod(QFile::encodeName(m_folder).constData(), 0555);
            break;
        case Way::Disk:
            if (!m_disk->makeReadOnly()) {
                m_reason = QStringLiteral("cannot mount the filesystem read-only");
                return;
            }
            break;
        }
        m_ready = true;
    }
    ~ReadOnlyDatabase()
    {
        // The temporary folder must be removable afterwards.
        if (m_way == Way::Folder)
            ::chmod(QFile::encodeName(m_folder).constData(), 0755);
    }
    ReadOnlyDatabase(const ReadOnlyDatabase &) = delete;
    ReadOnlyDatabase &operator=(const ReadOnlyDatabase &) = delete;

    bool ready() const { return m_ready; }
    const QString &reason() const { return m_reason; }
    const QString &path() const { return m_path; }

private:
    Way m_way;
    QString m_folder;
    QString m_path;
    QString m_reason;
    bool m_ready = false;
    std::unique_ptr<SmallFilesystem> m_disk;
};
