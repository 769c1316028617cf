#pragma once

#include "TextTable.h"

#include <QString>

// The platform layer's own messages, in the interface language: files that cannot be
// written or read, the temporary folder, a database file that fails.
struct PlatformTexts
{
    QString unableToWrite;     // %1: the file
    QString notARegularFile;   // why a file is not read
    QString largerThan;        // why a file is not read; %1: the bound ("16 MB")
    QString noTemporaryFolder; // %1: the folder
    QString noTemporaryFileIn; // %1: the folder
    // What a failed statement reports, followed by the file's path, where SQLite's own
    // text would not tell the user what happened: the file was deleted (or its folder
    // removed) after it was opened; the file, its folder or its disk cannot be written;
    // another program held its lock longer than the busy timeout (%1, in seconds).
    QString databaseNotFound, databaseReadOnly, databaseLocked;
    // A database server (%1) that cannot be reached or refused the connection; what it
    // answered follows on the next line.
    QString databaseServerUnreachable;

    static PlatformTexts english();
    static PlatformTexts russian();
    static PlatformTexts forLanguage(int windowsLanguageId);
    // Every text, in member order.
    static TextKeys<PlatformTexts> keys();
};
