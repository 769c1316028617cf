#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The fuzzer's bytes as Qt sees them.
QByteArray FuzzBytes(const uint8_t *data, size_t size);

// The bytes of an XML document, where an input may begin with a line that asks for what
// byte mutations seldom make, elements nested thousands of levels deep:
//
//   #!nest N TAG ATTRIBUTES
//   BEFORE \x01 INSIDE \x01 AFTER
//
// becomes BEFORE, N start tags <TAG ATTRIBUTES>, INSIDE, N end tags </TAG>, AFTER (a part
// left out is empty); "{}" in the attributes becomes the level, 1 to N, so that nested
// controls can have names of their own. N is written in digits, the tag text may hold no
// '<', '>' or '/', so the tags always nest; N is at most 1,000,000 and the whole at most
// 16 MB. Any other input is taken as it is.
QByteArray FuzzDocument(const uint8_t *data, size_t size);

// A file of that name in a temporary folder that lives as long as the process, rewritten for
// each input, for the readers that take a path. An input whose first line is "#!fifo" makes
// the file a FIFO that nobody writes into, one whose first line is "#!device" a link to
// /dev/zero; any other input is written into a regular file as it is. Beside it
// stand fifo.NAME and zero.NAME, a FIFO and a link to /dev/zero, for files the input names
// (a template's parent).
QString WriteFuzzFile(const QString &fileName, const QByteArray &bytes);

// Stops the run with a message when a property of the input does not hold, so the fuzzer
// keeps the input as a finding.
void FuzzCheck(bool holds, const char *what);
