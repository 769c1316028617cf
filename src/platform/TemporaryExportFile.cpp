#include "TemporaryExportFile.h"

#include "EngineError.h"
#include "PlatformText.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

QString TemporaryExportName(const QString &suffix)
{
    // A temporary folder that does not exist comes back as empty text, which would put
    // the file at the root of the file system: refuse it instead.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw EngineError(platformText("The temporary folder %1 does not exist")
                              .arg(qEnvironmentVariable("TMPDIR", folder)));
    QTemporaryFile reserved(folder + QStringLiteral("/tmpXXXXXX.tmp"));
    reserved.setAutoRemove(false);
    if (!reserved.open())
        throw EngineError(platformText("Cannot create a temporary file in %1").arg(folder));
    const QFileInfo info(reserved.fileName());
    return info.path() + QLatin1Char('/') + info.completeBaseName() + suffix;
}
