#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// A zip archive built in memory, for the OpenDocument files. Entries keep the order they
// are added in; an entry added as stored is not compressed (OpenDocument's "mimetype"
// must come first and stored, so that a program can tell the type from the first bytes).
// Throws EngineError when libzip refuses. Also changes one entry of a zip file on disk
// (a written workbook).
class ZipArchive
{
public:
    ZipArchive();
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    void add(const QString &name, const QByteArray &bytes, bool stored = false);
    // Closes the archive and gives its bytes; nothing may be added afterwards.
    QByteArray finish();

    // Replaces the entry `name` of the zip file at `path` by what `change` makes of its
    // bytes. The other entries are copied as they are, and the file is replaced only when
    // the new one is complete, so a failure (change's own included) leaves it as it was.
    // Throws EngineError "Unable to write to <path>" when the file cannot be read or
    // written, or holds no such entry.
    static void rewriteEntry(const QString &path, const char *name,
                             const std::function<QByteArray(QByteArray)> &change);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
