#include "DatabaseLocation.h"

#include "platform/IniFile.h"
#include "platform/PathIgnoringCase.h"

#include <QAction>
#include <QRegularExpression>

QString ReadDatabaseLocation(const QString &settingsPath, QAction *mniReport)
{
    const IniFile settings(settingsPath);
    const QString options = QStringLiteral("Options");
    if (mniReport && settings.hasKey(options, QStringLiteral("mniReport"))) {
        bool ok = false;
        const int value = settings.value(options, QStringLiteral("mniReport")).toInt(&ok);
        mniReport->setVisible(ok && value != 0);
    }
    return settings.value(options, QStringLiteral("server"));
}

QString ReadServerLocation(const QString &settingsPath)
{
    const IniFile settings(settingsPath);
    return settings.value(QStringLiteral("Options"), QStringLiteral("postgresql")).trimmed();
}

QString ConfiguredDatabasePath(const QString &projectFolder, const QString &configured)
{
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (driveLetter.match(configured).hasMatch())
        return configured;
    // Absolute paths, a share's \\PC\share among them, come back as they are.
    return FindPathIgnoringCase(projectFolder, configured);
}
