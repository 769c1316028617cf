#include "SafeFileSet.h"

#include "EngineError.h"
#include "SafeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdio>

#include <unistd.h>

namespace {

// A name beside `target` that nothing has.
QString freeNameBeside(const QString &target, const char *kind)
{
    const QFileInfo info(target);
    for (;;) {
        const QString name = QStringLiteral("%1/.%2.%3.%4")
                                 .arg(info.path(), info.fileName(),
                                      QString::number(QRandomGenerator::global()->generate(), 16),
                                      QLatin1String(kind));
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
}

bool move(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

SafeFileSet::~SafeFileSet()
{
    for (const Staged &f : m_files)
        QFile::remove(f.staged);
}

void SafeFileSet::fail(const QString &path)
{
    throw EngineError(PlatformTexts::english().unableToWrite.arg(QDir::toNativeSeparators(path)));
}

void SafeFileSet::add(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    // A folder (or a device) of that name is not replaced by a file.
    if (info.exists() && !info.isFile())
        fail(path);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : path;
    Staged file{path, target, freeNameBeside(target, "part")};
    try {
        WriteFileSafely(file.staged, bytes);
    } catch (const EngineError &) {
        QFile::remove(file.staged);
        fail(path);
    }
    m_files.push_back(file);
    // A new file gets the old one's permissions, as a file replaced on its own does.
    if (QFileInfo::exists(target) &&
        !QFile::setPermissions(file.staged, QFile::permissions(target)))
        fail(path);
}

void SafeFileSet::commit()
{
    // Each old file keeps a second name (a hard link: no copy, no room) until every new one
    // is in place, so that a move that fails half way can put the old ones back. Moving a
    // file within its folder needs no room on the disk, so that hardly ever happens.
    std::vector<QString> backups(m_files.size());
    std::vector<bool> existed(m_files.size());
    for (size_t i = 0; i < m_files.size(); ++i) {
        const Staged &f = m_files[i];
        existed[i] = QFileInfo::exists(f.target);
        if (existed[i]) {
            const QString backup = freeNameBeside(f.target, "old");
            if (::link(QFile::encodeName(f.target).constData(),
                       QFile::encodeName(backup).constData()) == 0)
                backups[i] = backup;
        }
        if (!move(f.staged, f.target)) {
            // A file that was new goes again; one whose old file could not keep a second
            // name (a filesystem without links) stays new.
            for (size_t j = 0; j < i; ++j) {
                if (!backups[j].isEmpty())
                    move(backups[j], m_files[j].target);
                else if (!existed[j])
                    QFile::remove(m_files[j].target);
            }
            if (!backups[i].isEmpty())
                QFile::remove(backups[i]);
            fail(f.path);
        }
    }
    for (const QString &backup : backups)
        if (!backup.isEmpty())
            QFile::remove(backup);
    m_files.clear();
}
