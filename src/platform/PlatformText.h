#pragma once

#include <QCoreApplication>
#include <QString>

// The platform layer's own messages (files that cannot be written, the temporary folder),
// in the interface language: the program installs their translations with the language.
inline QString platformText(const char *text)
{
    return QCoreApplication::translate("Platform", text);
}
