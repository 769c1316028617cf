#pragma once

#include "project/TextKeys.h"

#include <QString>

namespace report {

// The file formats' names in the save dialogs (their filters), in the interface language.
struct FormatTexts
{
    QString pdfFilter, jpegFilter, tiffFilter, xlsxFilter, odsFilter, rtfFilter, odtFilter,
        htmlFilter;

    static FormatTexts english();
    static FormatTexts russian();
    static FormatTexts forLanguage(int windowsLanguageId);
    // Every text, in member order.
    static TextKeys<FormatTexts> keys();
};

} // namespace report
