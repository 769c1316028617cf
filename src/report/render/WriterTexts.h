#pragma once

#include "office/OfficeTexts.h"
#include "platform/PlatformTexts.h"
#include "platform/TextTable.h"

#include <QString>

namespace report {

// Why a prepared report cannot be written or printed, in the interface language.
struct WriterTexts
{
    QString cannotWriteFile;    // %1: the file
    QString pageTooLarge;       // %1: the page, %2 × %3: the picture's dots
    QString printerCannotPrint; // %1: the printer
    // The tables of the code the writers call, in the same language.
    PlatformTexts platform;
    OfficeTexts office;

    static WriterTexts english();
    static WriterTexts russian();
    static WriterTexts forLanguage(int windowsLanguageId);
    // Every text, in member order.
    static TextKeys<WriterTexts> keys();
};

} // namespace report
