#pragma once

#include "project/TextKeys.h"

#include <QString>

namespace report {

// The preview window's own texts, in the interface language.
struct PreviewTexts
{
    QString caption, first, previous, next, last, zoomWhole, zoomWidth, zoom100, find, findNext,
        print, savePdf, savePictures, saveAs, close, cancel, pageOf, preparing, notFound,
        pdfFilter, jpegFilter, tiffFilter, xlsxFilter, odsFilter, rtfFilter, odtFilter,
        htmlFilter, saveCaption, pictureZoom;
    QString notEnoughMemory; // %1: the report's template, the file being written or the task

    static PreviewTexts english();
    static PreviewTexts russian();
    static PreviewTexts forLanguage(int windowsLanguageId);
    // Every text, in member order.
    static TextKeys<PreviewTexts> keys();
};

} // namespace report
