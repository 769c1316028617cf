#pragma once

#include "project/TextKeys.h"
#include "report/template/ReportModel.h"

#include <QString>

namespace report {

// The designer's own texts, in the interface language.
struct DesignerTexts
{
    // Window, menus and file dialogs
    QString caption, untitled, menuFile, menuEdit, menuInsert, menuAlign, menuView, newReport, open,
        save, saveAs, preview, close, undo, redo, cut, copy, paste, remove, selectAll, bringToFront,
        sendToBack, newPage, deletePage, zoomIn, zoomOut, zoom100, zoomWhole, alignLeft, alignRight,
        alignTop, alignBottom, alignHCenter, alignVCenter, sameWidth, sameHeight, sameSize,
        templateFilter, openCaption, saveCaption, askSave, notATemplate, refusedChange;
    // Toolbox
    QString select, memo, pageNumber, totalPages, date, time, lineNumber, line, shape, picture,
        barcode, qrCode, chart, bands;
    // Bands, in the engine's kinds
    QString reportTitle, reportSummary, pageHeader, pageFooter, columnHeader, columnFooter, header,
        footer, masterData, detailData, subdetailData, groupHeader, groupFooter, child, overlay,
        otherBand;
    // Data tree and memo editor
    QString data, variables, fields, functions, systemValues, memoEditor, ok, cancel, insert;
    // Property panel
    QString properties, propName, propLeft, propTop, propWidth, propHeight, propText, propFontName,
        propFontSize, propBold, propItalic, propUnderline, propFontColor, propHAlign, propVAlign,
        propFrameLeft, propFrameRight, propFrameTop, propFrameBottom, propFrameWidth,
        propFrameStyle, propFrameColor, propFill, propFormatKind, propFormat, propDecimalSeparator,
        propStretch, propWordWrap, propAutoWidth, propCanGrow, propCanShrink, propVisible,
        propDiagonal, propShape, propCenter, propStretched, propKeepAspect, propFileLink,
        propDataField, propBarType, propExpression, propShowText, propRotation, propDataSet,
        propRowCount, propCondition, propFilter, propVertical, propStartNewPage, propKeepTogether,
        propBandStretched, propPrintOnFirstPage, propPrintOnLastPage, propReprintOnNewPage,
        propKeepChild, propChild, propColumns, propColumnWidth, propColumnGap, propPaperSize,
        propPaperWidth, propPaperHeight, propOrientation, propLeftMargin, propTopMargin,
        propRightMargin, propBottomMargin, portrait, landscape, custom, none, editText;
    // Tables, and what decides whether and where a page, band or text prints
    QString table, propAllowSplit, propPrintIfEmpty, propEndlessHeight, propEndlessWidth,
        propSuppressRepeated, propUnderlines;
    // The values of the choices, named as the template writes them (haLeft ...)
    QString haLeft, haCenter, haRight, haBlock, vaTop, vaCenter, vaBottom, fsSolid, fsDash, fsDot,
        fsDashDot, fsDashDotDot, fsDouble, fkText, fkNumeric, fkDateTime, fkBoolean, smDontStretch,
        smActualHeight, smMaxHeight, skRectangle, skRoundRectangle, skEllipse, skTriangle,
        skDiamond, skDiagonal1, skDiagonal2, clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple,
        clTeal, clGray, clSilver, clRed, clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite;
    // The data tree and the preview without a data source
    QString noData;
    // The Code tab: the template's script
    QString designTab, codeTab, scriptError;

    // The caption of a band kind.
    QString band(BandKind kind) const;

    static DesignerTexts english();
    static DesignerTexts russian();
    static DesignerTexts forLanguage(int windowsLanguageId);
    // Every text, in member order.
    static TextKeys<DesignerTexts> keys();
};

} // namespace report
