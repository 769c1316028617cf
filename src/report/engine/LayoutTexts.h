#pragma once

#include "platform/PlatformTexts.h"
#include "platform/TextTable.h"
#include "report/barcode/BarcodeTexts.h"

#include <QString>

namespace report {

// The layout's notes for the status line, in the interface language.
struct LayoutTexts
{
    QString filterFailed;    // %1 the filter, %2 the band, %3 why
    QString conditionFailed; // %1 the group's condition, %2 the band, %3 why
    QString scriptNotRun;    //
    QString pageNotShown;    // %1 the page's kind, %2 the template
    QString aggregateFailed; // %1 the call, %2 why
    QString highlightFailed; // %1 the condition, %2 why
    QString textCut;         // %1 the most characters printed
    QString objectNotDrawn;  // %1 the object, %2 its kind, %3 the template
    QString pictureNotRead;  // %1 the file, %2 why
    QString pictureNotDecoded;
    QString expressionFailed;  // %1 the expression, %2 why
    QString stoppedAtPages;    // %1 pages
    QString stoppedAfterBands; // %1 bands
    QString bandNotPrinted;    // %1 the band, %2 its kind, %3 the template
    // The tables of the code the layout calls, in the same language.
    BarcodeTexts barcode;
    PlatformTexts platform;

    static LayoutTexts english();
    static LayoutTexts russian();
    static LayoutTexts forLanguage(int windowsLanguageId);
    // Every text, in member order.
    static TextKeys<LayoutTexts> keys();
};

} // namespace report
