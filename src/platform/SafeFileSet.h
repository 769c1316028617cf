#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Several files that belong together (the pages of a report as pictures) replaced all at
// once or not at all. Each is written in full under a name of its own beside its place first,
// through SafeFileWriter with all its checks; only once every one is on the disk do they take
// their places. A failure on the way removes what was staged and leaves every old file as it
// was. Failures throw EngineError "Unable to write to <path>", naming the file that failed.
class SafeFileSet
{
public:
    SafeFileSet() = default;
    SafeFileSet(const SafeFileSet &) = delete;
    SafeFileSet &operator=(const SafeFileSet &) = delete;
    // Whatever was staged and not committed goes.
    ~SafeFileSet();

    void add(const QString &path, const QByteArray &bytes);
    void commit();

private:
    struct Staged
    {
        QString path;   // as the caller named it, for messages
        QString target; // where it goes (a link's file, as the safe writer does)
        QString staged;
    };
    [[noreturn]] static void fail(const QString &path);

    std::vector<Staged> m_files;
};
