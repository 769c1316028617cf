#pragma once

#include "report/template/ReportAttributes.h"

#include <QByteArray>
#include <QString>

#include <list>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace report {

// One node of a template file as written: an element with its attributes in the order of
// the file, or a text, CDATA section, comment or processing instruction inside one. The
// reader and the merge of inherited templates work on these rather than on Qt's DOM, which
// keeps an element's attributes in a hash, so that a template read and written again would
// come out in another order on every run. Children are a list, so that a node stays where
// it is while others are added around it.
struct XmlNode
{
    enum class Kind
    {
        Element,
        Text,
        CData,
        Comment,
        ProcessingInstruction
    };

    Kind kind = Kind::Element;
    QString name; // an element's tag, a processing instruction's target
    QString text; // a text's, a section's or a comment's content, an instruction's data
    ReportAttributes attributes;
    std::list<XmlNode> children;

    bool isElement() const { return kind == Kind::Element; }
};

// Parses a template. Throws EngineError naming the file when it is not well-formed XML
// ("FILE: the file is not a report template (XML error at line N: ...)") or nests deeper
// than the readers of the project's files accept. Whitespace between elements is dropped.
XmlNode parseTemplateXml(const QByteArray &data, const QString &fileName);

// An element as XML text, as a kept element holds it, and back. The text must be one that
// elementXml wrote; anything else gives an empty element.
QString elementXml(const XmlNode &element);
XmlNode elementOfXml(const QString &xml);

// Writes the node and everything in it.
void writeXmlNode(QXmlStreamWriter &writer, const XmlNode &node);

} // namespace report
