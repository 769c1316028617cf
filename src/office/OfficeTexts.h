#pragma once

#include "platform/PlatformTexts.h"
#include "platform/TextTable.h"

#include <QString>

// Why an office file cannot be written, in the interface language.
struct OfficeTexts
{
    QString spreadsheetNotWritten; // %1: the step ("row", "cell"), %2: the library's reason
    QString noTemporaryFolderIn;   // %1: the temporary folder
    QString spreadsheetNotStarted; // %1: the folder it is made in
    QString sheetNameRefused;      // %1: the name
    // The platform's, in the same language, for the files the office code writes.
    PlatformTexts platform;

    static OfficeTexts english();
    static OfficeTexts russian();
    static OfficeTexts forLanguage(int windowsLanguageId);
    // Every text, in member order.
    static TextKeys<OfficeTexts> keys();
};
