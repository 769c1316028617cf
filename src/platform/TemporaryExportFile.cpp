#include "TemporaryExportFile.h"

#include "EngineError.h"
#include "PlatformTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

QString TemporaryExportName(const QString &suffix, const PlatformTexts &texts)
{
    // A temporary folder that does not exist comes back as empty text, which would put
    // the file at the root of the file system: refuse it instead.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw EngineError(texts.noTemporaryFolder.arg(qEnvironmentVariable("TMPDIR", folder)));
    QTemporaryFile reserved(folder + QStringLiteral("/tmpXXXXXX.tmp"));
    reserved.setAutoRemove(false);
    if (!reserved.open())
        throw EngineError(texts.noTemporaryFileIn.arg(folder));
    const QFileInfo info(reserved.fileName());
    return info.path() + QLatin1Char('/') + info.completeBaseName() + suffix;
}
