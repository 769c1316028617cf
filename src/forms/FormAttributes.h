#pragma once

#include <QDomElement>
#include <QString>

// The attribute conventions of forms.xml: every attribute optional (absent reads as empty
// text), integers signed 32-bit decimal or "$" hexadecimal, Booleans true only for "True".
namespace FormAttributes {

QString text(const QDomElement &element, const QString &name);
int integer(const QDomElement &element, const QString &name, int defaultValue);
bool boolean(const QDomElement &element, const QString &name);
// Parses an integer text by the rules above.
bool parseInteger(const QString &text, int *value);

} // namespace FormAttributes
