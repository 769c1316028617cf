#pragma once

#include "platform/PlatformTexts.h"
#include "platform/TextTable.h"
#include "report/barcode/BarcodeTexts.h"
#include "report/script/ScriptTexts.h"

#include <QString>

namespace report {

// The layout's notes for the status line, in the interface language.
struct LayoutTexts
{
    QString filterFailed;    // %1 the filter, %2 the band, %3 why
    QString conditionFailed; // %1 the group's condition, %2 the band, %3 why
    QString pageNotShown;    // %1 the page's kind, %2 the template
    QString aggregateFailed; // %1 the call, %2 why
    QString highlightFailed; // %1 the condition, %2 why
    QString textCut;         // %1 the most characters printed
    QString objectNotDrawn;  // %1 the object, %2 its kind, %3 the template
    QString pictureNotRead;  // %1 the file, %2 why
    QString pictureNotDecoded;
    QString expressionFailed; // %1 the expression, %2 why
    QString bandNotPrinted;   // %1 the band, %2 its kind, %3 the template
    QString pagesTooMany;     // %1 pages
    QString memoryTooMuch;    // %1 the size
    QString bandsTooMany;     // %1 bands
    QString bandsUnbound;     // %1 the data set, %2 the template, %3 its bands
    QString fieldsUnbound;    // %1 the data set, %2 the template
    QString columnsCut;       // %1 the vertical band, %2 the page
    QString objectInTemplate; // %1 the object, %2 the template
    QString chartCaption;     // %1 why the chart cannot be drawn
    QString chartPlaceholder; // %1 the chart, %2 why
    QString seriesNotDrawn;   // %1 the chart, %2 the series, %3 its kind
    // The tables of the code the layout calls, in the same language.
    BarcodeTexts barcode;
    ScriptTexts script;
    PlatformTexts platform;

    static LayoutTexts english();
    static LayoutTexts russian();
    static LayoutTexts forLanguage(int windowsLanguageId);
    // Every text, in member order.
    static TextKeys<LayoutTexts> keys();
};

} // namespace report
