#include "OpenDocumentManifest.h"

#include <QXmlStreamWriter>

namespace report {

QByteArray openDocumentManifest(const QString &mediaType, const QString &version,
                                const QStringList &pictures)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    const QString ns = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
    xml.writeNamespace(ns, QStringLiteral("manifest"));
    xml.writeStartElement(ns, QStringLiteral("manifest"));
    xml.writeAttribute(ns, QStringLiteral("version"), version);
    const auto entry = [&](const QString &path, const QString &type) {
        xml.writeEmptyElement(ns, QStringLiteral("file-entry"));
        xml.writeAttribute(ns, QStringLiteral("full-path"), path);
        xml.writeAttribute(ns, QStringLiteral("media-type"), type);
        if (path == QLatin1String("/"))
            xml.writeAttribute(ns, QStringLiteral("version"), version);
    };
    entry(QStringLiteral("/"), mediaType);
    for (const char *file : {"content.xml", "styles.xml", "meta.xml"})
        entry(QLatin1String(file), QStringLiteral("text/xml"));
    for (const QString &picture : pictures)
        entry(picture, QStringLiteral("image/png"));
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace report
