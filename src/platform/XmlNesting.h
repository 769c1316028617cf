#pragma once

#include <QByteArray>
#include <QString>

// The deepest nesting of elements that a reader of the project's XML files accepts, the
// document's root element being level 1. Forms put panels into group boxes into tab sheets
// a dozen levels deep and templates nest fewer; a file past this is refused before anything
// is built from it, so that no step that walks a document element by element (a DOM's own
// building, copying, saving and freeing among them) can run out of stack or of time on it.
inline constexpr int kMaxXmlDepth = 256;

// Reads the document through once with a streaming reader, which builds nothing, and throws
// EngineError "FILE:LINE: ..." at the first element nested deeper than kMaxXmlDepth. A
// document that is not well-formed is left to its reader, which names the fault in its own
// words; the elements before the fault are checked all the same.
void CheckXmlNesting(const QByteArray &data, const QString &fileName);
