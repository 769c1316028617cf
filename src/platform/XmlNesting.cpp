#include "XmlNesting.h"

#include "EngineError.h"

#include <QXmlStreamReader>

void CheckXmlNesting(const QByteArray &data, const QString &fileName)
{
    QXmlStreamReader reader(data);
    // As the DOM reads it: prefixes are part of the names, nothing is looked up.
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxXmlDepth)
                throw EngineError(QStringLiteral("%1:%2: the elements nest deeper than %3 "
                                                 "levels; the file is not read.")
                                      .arg(fileName)
                                      .arg(reader.lineNumber())
                                      .arg(kMaxXmlDepth));
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
}
