#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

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
    // An entry made of `head`, all of `body` from its start, then `tail`, read only when the
    // archive closes: a long part written to a file first is never held in memory whole.
    // The archive owns the body until then.
    void addJoined(const QString &name, const QByteArray &head, std::unique_ptr<QIODevice> body,
                   const QByteArray &tail = {});
    // Closes the archive and writes it to `path` through the safe file writer, a piece at a
    // time (the finished archive is not copied whole); nothing may be added afterwards.
    // Throws EngineError "Unable to write to <path>" when the file cannot be written.
    void finish(const QString &path);

    // Replaces the entry `name` of the zip file at `path` by what `change` makes of its
    // bytes. The other entries are copied as they are, and the file is replaced only when
    // the new one is complete, so a failure (change's own included) leaves it as it was.
    // Throws EngineError "Unable to write to <path>" when the file cannot be read or
    // written, or holds no such entry.
    static void rewriteEntry(const QString &path, const char *name,
                             const std::function<QByteArray(QByteArray)> &change);

private:
    void addSource(const QString &name, struct zip_source *source, bool stored);

    struct State;
    std::unique_ptr<State> m_state;
};
