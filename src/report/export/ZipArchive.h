#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace report {

// A zip archive built in memory, for the OpenDocument files. Entries keep the order they
// are added in; an entry added as stored is not compressed (OpenDocument's "mimetype"
// must come first and stored, so that a program can tell the type from the first bytes).
// Throws EngineError when libzip refuses.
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

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace report
