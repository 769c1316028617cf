#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace report {

// META-INF/manifest.xml of an OpenDocument package: the package's media type and version,
// its three XML parts and its PNG pictures (paths inside the package).
QByteArray openDocumentManifest(const QString &mediaType, const QString &version,
                                const QStringList &pictures);

} // namespace report
