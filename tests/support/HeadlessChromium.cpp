#include "HeadlessChromium.h"

#include <unistd.h>

QStringList headlessChromiumArguments(const QString &profileFolder)
{
    QStringList args{QStringLiteral("--headless"),
                     QStringLiteral("--disable-gpu"),
                     QStringLiteral("--no-first-run"),
                     QStringLiteral("--disable-background-networking"),
                     QStringLiteral("--disable-component-update"),
                     QStringLiteral("--disable-sync"),
                     QStringLiteral("--user-data-dir=") + profileFolder};
    if (::geteuid() == 0)
        args.append(QStringLiteral("--no-sandbox"));
    return args;
}
