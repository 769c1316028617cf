#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The fuzzer's bytes as Qt sees them.
QByteArray FuzzBytes(const uint8_t *data, size_t size);

// A file in a temporary folder that lives as long as the process, rewritten for each
// input: for the readers that take a path.
QString WriteFuzzFile(const QString &fileName, const QByteArray &bytes);

// Stops the run with a message when a property of the input does not hold, so the fuzzer
// keeps the input as a finding.
void FuzzCheck(bool holds, const char *what);
