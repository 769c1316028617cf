#pragma once

#include "project/TextKeys.h"
#include "report/output/FormatTexts.h"

#include <QString>

namespace report {

// The preview window's texts in the interface language: the formats it saves to, in the
// same language, and its own.
struct PreviewTexts : FormatTexts
{
    QString caption, first, previous, next, last, zoomWhole, zoomWidth, zoom100, find, findNext,
        print, savePdf, savePictures, saveAs, close, cancel, pageOf, preparing, notFound,
        saveCaption, pictureZoom;
    QString notEnoughMemory; // %1: the report's template, the file being written or the task

    static PreviewTexts english();
    static PreviewTexts russian();
    static PreviewTexts forLanguage(int windowsLanguageId);
    // Every text, in member order: the formats' first.
    static TextKeys<PreviewTexts> keys();
};

} // namespace report
