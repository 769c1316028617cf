#include "report/template/XmlNode.h"

#include "platform/EngineError.h"
#include "platform/XmlNesting.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <vector>

namespace report {

namespace {

// Whether every character of the text is one XML allows. The reader lets through half of a
// surrogate pair that a decoder made (UTF-7 can spell one), which no writer can write again.
bool isXmlText(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF ||
            (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'))
            return false;
    }
    return true;
}

// Reads the element the reader stands on, with everything in it, leaving the reader on its
// end. The open elements are kept on a stack of their own, so that no nesting, however
// deep, runs deeper on the program's stack.
XmlNode readElement(QXmlStreamReader &reader)
{
    XmlNode root;
    std::vector<XmlNode *> open;
    const auto check = [&](QStringView text) {
        if (!isXmlText(text))
            reader.raiseError(QStringLiteral("a character that XML does not allow"));
    };
    const auto startElement = [&](XmlNode &e) {
        e.name = reader.qualifiedName().toString();
        check(e.name);
        for (const QXmlStreamAttribute &a : reader.attributes()) {
            e.attributes.set(a.qualifiedName().toString(), a.value().toString());
            check(a.qualifiedName());
            check(a.value());
        }
        open.push_back(&e);
    };
    const auto append = [&](XmlNode::Kind kind, const QString &name, const QString &text) {
        check(name);
        check(text);
        XmlNode &n = open.back()->children.emplace_back();
        n.kind = kind;
        n.name = name;
        n.text = text;
        return &n;
    };
    startElement(root);
    while (!open.empty() && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            startElement(*append(XmlNode::Kind::Element, {}, {}));
            break;
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA())
                append(XmlNode::Kind::CData, {}, reader.text().toString());
            else if (!reader.isWhitespace())
                append(XmlNode::Kind::Text, {}, reader.text().toString());
            break;
        case QXmlStreamReader::EntityReference:
            append(XmlNode::Kind::Text, {}, reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            append(XmlNode::Kind::Comment, {}, reader.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            append(XmlNode::Kind::ProcessingInstruction,
                   reader.processingInstructionTarget().toString(),
                   reader.processingInstructionData().toString());
            break;
        default:
            break;
        }
    }
    return root;
}

QXmlStreamReader::TokenType toFirstElement(QXmlStreamReader &reader)
{
    // As the DOM reads it: prefixes are part of the names, nothing is looked up.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return QXmlStreamReader::StartElement;
    return reader.tokenType();
}

// A carriage return written as it is would read back as a line feed (XML makes every line
// end one); a character reference keeps it.
void writeText(QXmlStreamWriter &writer, const QString &text, bool cdata)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype cr = text.indexOf(u'\r', start);
        const QString piece = text.mid(start, cr < 0 ? -1 : cr - start);
        if (!piece.isEmpty() || (cr < 0 && start == 0)) {
            if (cdata)
                writer.writeCDATA(piece);
            else
                writer.writeCharacters(piece);
        }
        if (cr < 0)
            return;
        writer.writeEntityReference(QStringLiteral("#13"));
        start = cr + 1;
    }
}

} // namespace

XmlNode parseTemplateXml(const QByteArray &data, const QString &fileName)
{
    CheckXmlNesting(data, fileName);
    QXmlStreamReader reader(data);
    XmlNode root;
    if (toFirstElement(reader) == QXmlStreamReader::StartElement)
        root = readElement(reader);
    // What follows the root may still be a fault (a second root, text, a cut).
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError()) {
        throw EngineError(QStringLiteral("%1: the file is not a report template (XML error "
                                         "at line %2: %3)")
                              .arg(fileName)
                              .arg(reader.lineNumber())
                              .arg(reader.errorString()));
    }
    return root;
}

QString elementXml(const XmlNode &element)
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    writeXmlNode(writer, element);
    return xml;
}

XmlNode elementOfXml(const QString &xml)
{
    QXmlStreamReader reader(xml);
    if (toFirstElement(reader) != QXmlStreamReader::StartElement)
        return {};
    return readElement(reader);
}

void writeXmlNode(QXmlStreamWriter &writer, const XmlNode &node)
{
    // Depth first with a stack of its own, like the reading.
    struct Step
    {
        const XmlNode *node;
        std::list<XmlNode>::const_iterator next;
    };
    const auto writeLeaf = [&](const XmlNode &n) {
        switch (n.kind) {
        case XmlNode::Kind::Text:
        case XmlNode::Kind::CData:
            writeText(writer, n.text, n.kind == XmlNode::Kind::CData);
            break;
        case XmlNode::Kind::Comment:
            writer.writeComment(n.text);
            break;
        case XmlNode::Kind::ProcessingInstruction:
            writer.writeProcessingInstruction(n.name, n.text);
            break;
        case XmlNode::Kind::Element:
            break;
        }
    };
    const auto start = [&](const XmlNode &e) {
        writer.writeStartElement(e.name);
        for (const auto &[name, value] : e.attributes.items())
            writer.writeAttribute(name, value);
    };
    if (!node.isElement()) {
        writeLeaf(node);
        return;
    }
    std::vector<Step> stack;
    start(node);
    stack.push_back({&node, node.children.cbegin()});
    while (!stack.empty()) {
        Step &top = stack.back();
        if (top.next == top.node->children.cend()) {
            writer.writeEndElement();
            stack.pop_back();
            continue;
        }
        const XmlNode &child = *top.next++;
        if (child.isElement()) {
            start(child);
            stack.push_back({&child, child.children.cbegin()});
        } else {
            writeLeaf(child);
        }
    }
}

} // namespace report
