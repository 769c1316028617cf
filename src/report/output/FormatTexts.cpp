#include "FormatTexts.h"

#include "project/Lang.h"

namespace report {

FormatTexts FormatTexts::english()
{
    FormatTexts t;
    t.pdfFilter = QStringLiteral("PDF file (*.pdf)");
    t.jpegFilter = QStringLiteral("JPEG picture (*.jpg)");
    t.tiffFilter = QStringLiteral("TIFF picture (*.tif)");
    t.xlsxFilter = QStringLiteral("Excel workbook (*.xlsx)");
    t.odsFilter = QStringLiteral("OpenDocument spreadsheet (*.ods)");
    t.rtfFilter = QStringLiteral("Rich Text document (*.rtf)");
    t.odtFilter = QStringLiteral("OpenDocument text (*.odt)");
    t.htmlFilter = QStringLiteral("Web page (*.html *.htm)");
    return t;
}

FormatTexts FormatTexts::russian()
{
    FormatTexts t;
    t.pdfFilter = QStringLiteral("Файл PDF (*.pdf)");
    t.jpegFilter = QStringLiteral("Рисунок JPEG (*.jpg)");
    t.tiffFilter = QStringLiteral("Рисунок TIFF (*.tif)");
    t.xlsxFilter = QStringLiteral("Книга Excel (*.xlsx)");
    t.odsFilter = QStringLiteral("Электронная таблица OpenDocument (*.ods)");
    t.rtfFilter = QStringLiteral("Документ RTF (*.rtf)");
    t.odtFilter = QStringLiteral("Текстовый документ OpenDocument (*.odt)");
    t.htmlFilter = QStringLiteral("Веб-страница (*.html *.htm)");
    return t;
}

FormatTexts FormatTexts::forLanguage(int windowsLanguageId)
{
    return LanguageSelectsRussian(windowsLanguageId) ? russian() : english();
}

TextKeys<FormatTexts> FormatTexts::keys()
{
    static const TextKey<FormatTexts> list[] = {
        {"pdfFilter", &FormatTexts::pdfFilter},   {"jpegFilter", &FormatTexts::jpegFilter},
        {"tiffFilter", &FormatTexts::tiffFilter}, {"xlsxFilter", &FormatTexts::xlsxFilter},
        {"odsFilter", &FormatTexts::odsFilter},   {"rtfFilter", &FormatTexts::rtfFilter},
        {"odtFilter", &FormatTexts::odtFilter},   {"htmlFilter", &FormatTexts::htmlFilter},
    };
    return list;
}

} // namespace report
