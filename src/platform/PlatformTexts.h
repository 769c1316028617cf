#pragma once

#include "TextTable.h"

#include <QString>

// The platform layer's own messages, in the interface language: files that cannot be
// written or read, the temporary folder.
struct PlatformTexts
{
    QString unableToWrite;     // %1: the file
    QString notARegularFile;   // why a file is not read
    QString largerThan;        // why a file is not read; %1: the bound ("16 MB")
    QString noTemporaryFolder; // %1: the folder
    QString noTemporaryFileIn; // %1: the folder

    static PlatformTexts english();
    static PlatformTexts russian();
    static PlatformTexts forLanguage(int windowsLanguageId);
    // Every text, in member order.
    static TextKeys<PlatformTexts> keys();
};
