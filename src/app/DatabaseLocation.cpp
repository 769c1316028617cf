#include "DatabaseLocation.h"

#include "platform/IniFile.h"

#include <QAction>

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
