#include "report/template/TemplateWriter.h"

#include "platform/EngineError.h"
#include "platform/SafeFileWrite.h"
#include "report/template/XmlNode.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace report {

namespace {

// Attributes are written in the order of the model: as they were read, then the ones set
// since, in the order they were set.
void startElement(QXmlStreamWriter &xml, const QString &tag, const ReportAttributes &a)
{
    xml.writeStartElement(tag);
    for (const auto &[name, value] : a.items())
        xml.writeAttribute(name, value);
}

void writeKept(QXmlStreamWriter &xml, const KeptElement &k)
{
    const XmlNode element = elementOfXml(k.xml);
    if (!element.name.isEmpty()) // never read from anything but well-formed XML
        writeXmlNode(xml, element);
}

// Kept elements go back before the understood child they stood before.
void writeKeptAt(QXmlStreamWriter &xml, const std::vector<KeptElement> &kept, int position,
                 bool andLater)
{
    for (const KeptElement &k : kept)
        if (k.position == position || (andLater && k.position > position))
            writeKept(xml, k);
}

void writeObject(QXmlStreamWriter &xml, const ReportObject &o)
{
    startElement(xml, o.className, o.attributes);
    for (const KeptElement &k : o.kept)
        writeKept(xml, k);
    xml.writeEndElement();
}

void writeBand(QXmlStreamWriter &xml, const ReportBand &b)
{
    startElement(xml, b.className, b.attributes);
    for (size_t i = 0; i < b.objects.size(); ++i) {
        writeKeptAt(xml, b.kept, int(i), false);
        writeObject(xml, b.objects[i]);
    }
    writeKeptAt(xml, b.kept, int(b.objects.size()), true);
    xml.writeEndElement();
}

void writePage(QXmlStreamWriter &xml, const ReportPage &p)
{
    startElement(xml, p.className, p.attributes);
    for (size_t i = 0; i < p.bands.size(); ++i) {
        writeKeptAt(xml, p.kept, int(i), false);
        writeBand(xml, p.bands[i]);
    }
    writeKeptAt(xml, p.kept, int(p.bands.size()), true);
    for (const ReportObject &o : p.objects)
        writeObject(xml, o);
    xml.writeEndElement();
}

} // namespace

QByteArray writeTemplateData(const ReportTemplate &report)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument(QStringLiteral("1.0"));
    ReportAttributes attrs = report.attributes;
    attrs.remove(QStringLiteral("ParentReport"));
    startElement(xml, QStringLiteral("TfrxReport"), attrs);
    for (size_t i = 0; i < report.pages.size(); ++i) {
        writeKeptAt(xml, report.kept, int(i), false);
        writePage(xml, report.pages[i]);
    }
    writeKeptAt(xml, report.kept, int(report.pages.size()), true);
    xml.writeEndElement();
    xml.writeEndDocument();
    // The writer leaves out what XML cannot hold (a control character pasted into a text)
    // and says so; a template that would not read back as it was is not written.
    if (xml.hasError()) {
        throw EngineError(QStringLiteral("%1: a text holds a character that a template file "
                                         "cannot hold (a control character).")
                              .arg(report.fileName.isEmpty()
                                       ? QStringLiteral("The report")
                                       : QFileInfo(report.fileName).fileName()));
    }
    return bytes;
}

void writeTemplateFile(const ReportTemplate &report, const QString &path)
{
    // Every write checked and synced before the rename: a full disk keeps the old template.
    WriteFileSafely(path, writeTemplateData(report));
}

} // namespace report
