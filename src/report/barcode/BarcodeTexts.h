#pragma once

#include "platform/TextTable.h"

#include <QString>

namespace report {

// Why a barcode cannot be drawn, in the interface language; %1 is the object's text.
struct BarcodeTexts
{
    QString unknownType, notANumber, wrongDigitCount, oddDigitCount, wrongCheckDigit, emptyText,
        outOfMemory, refused;

    static BarcodeTexts english();
    static BarcodeTexts russian();
    static BarcodeTexts forLanguage(int windowsLanguageId);
    // Every text, in member order.
    static TextKeys<BarcodeTexts> keys();
};

} // namespace report
