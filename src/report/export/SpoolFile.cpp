#include "report/export/SpoolFile.h"

#include <QDir>

namespace report {

std::unique_ptr<QTemporaryFile> openSpoolFile(const char *kind)
{
    auto spool = std::make_unique<QTemporaryFile>(
        QDir::temp().filePath(QStringLiteral("vantrel-%1-XXXXXX").arg(QLatin1String(kind))));
    if (!spool->open())
        throw EngineError(QStringLiteral("Cannot create a temporary file in %1")
                              .arg(QDir::toNativeSeparators(QDir::tempPath())));
    return spool;
}

EngineError spoolFailure(const QTemporaryFile &spool)
{
    return EngineError(
        QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(spool.fileName())));
}

} // namespace report
