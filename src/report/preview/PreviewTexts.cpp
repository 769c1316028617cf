#include "PreviewTexts.h"

#include "project/Lang.h"

#include <iterator>
#include <vector>

namespace report {

PreviewTexts PreviewTexts::english()
{
    PreviewTexts t;
    static_cast<FormatTexts &>(t) = FormatTexts::english();
    t.caption = QStringLiteral("Preview");
    t.first = QStringLiteral("First page");
    t.previous = QStringLiteral("Previous page");
    t.next = QStringLiteral("Next page");
    t.last = QStringLiteral("Last page");
    t.zoomWhole = QStringLiteral("Whole page");
    t.zoomWidth = QStringLiteral("Page width");
    t.zoom100 = QStringLiteral("100%");
    t.find = QStringLiteral("Find");
    t.findNext = QStringLiteral("Find next");
    t.print = QStringLiteral("Print");
    t.savePdf = QStringLiteral("Save as PDF");
    t.savePictures = QStringLiteral("Save as pictures");
    t.saveAs = QStringLiteral("Export");
    t.close = QStringLiteral("Close");
    t.cancel = QStringLiteral("Cancel");
    t.pageOf = QStringLiteral("Page %1 of %2");
    t.preparing = QStringLiteral("Preparing...");
    t.notFound = QStringLiteral("\"%1\" not found");
    t.notEnoughMemory = QStringLiteral("%1: there is not enough memory to finish this");
    t.saveCaption = QStringLiteral("Save report");
    t.pictureZoom = QStringLiteral("Picture zoom");
    return t;
}

PreviewTexts PreviewTexts::russian()
{
    PreviewTexts t;
    static_cast<FormatTexts &>(t) = FormatTexts::russian();
    t.caption = QStringLiteral("Предварительный просмотр");
    t.first = QStringLiteral("Первая страница");
    t.previous = QStringLiteral("Предыдущая страница");
    t.next = QStringLiteral("Следующая страница");
    t.last = QStringLiteral("Последняя страница");
    t.zoomWhole = QStringLiteral("Страница целиком");
    t.zoomWidth = QStringLiteral("По ширине");
    t.zoom100 = QStringLiteral("100%");
    t.find = QStringLiteral("Найти");
    t.findNext = QStringLiteral("Найти далее");
    t.print = QStringLiteral("Печать");
    t.savePdf = QStringLiteral("Сохранить в PDF");
    t.savePictures = QStringLiteral("Сохранить как рисунки");
    t.saveAs = QStringLiteral("Экспорт");
    t.close = QStringLiteral("Закрыть");
    t.cancel = QStringLiteral("Отмена");
    t.pageOf = QStringLiteral("Страница %1 из %2");
    t.preparing = QStringLiteral("Подготовка...");
    t.notFound = QStringLiteral("\"%1\" не найдено");
    t.notEnoughMemory = QStringLiteral("%1: недостаточно памяти, чтобы закончить это");
    t.saveCaption = QStringLiteral("Сохранить отчёт");
    t.pictureZoom = QStringLiteral("Масштаб рисунков");
    return t;
}

PreviewTexts PreviewTexts::forLanguage(int windowsLanguageId)
{
    return LanguageSelectsRussian(windowsLanguageId) ? russian() : english();
}

TextKeys<PreviewTexts> PreviewTexts::keys()
{
    static const TextKey<PreviewTexts> own[] = {
        {"caption", &PreviewTexts::caption},
        {"first", &PreviewTexts::first},
        {"previous", &PreviewTexts::previous},
        {"next", &PreviewTexts::next},
        {"last", &PreviewTexts::last},
        {"zoomWhole", &PreviewTexts::zoomWhole},
        {"zoomWidth", &PreviewTexts::zoomWidth},
        {"zoom100", &PreviewTexts::zoom100},
        {"find", &PreviewTexts::find},
        {"findNext", &PreviewTexts::findNext},
        {"print", &PreviewTexts::print},
        {"savePdf", &PreviewTexts::savePdf},
        {"savePictures", &PreviewTexts::savePictures},
        {"saveAs", &PreviewTexts::saveAs},
        {"close", &PreviewTexts::close},
        {"cancel", &PreviewTexts::cancel},
        {"pageOf", &PreviewTexts::pageOf},
        {"preparing", &PreviewTexts::preparing},
        {"notFound", &PreviewTexts::notFound},
        {"notEnoughMemory", &PreviewTexts::notEnoughMemory},
        {"saveCaption", &PreviewTexts::saveCaption},
        {"pictureZoom", &PreviewTexts::pictureZoom},
    };
    // The formats' texts come first, as their members do.
    static const std::vector<TextKey<PreviewTexts>> all = [] {
        std::vector<TextKey<PreviewTexts>> keys;
        for (const TextKey<FormatTexts> &key : FormatTexts::keys())
            keys.push_back({key.name, key.member});
        keys.insert(keys.end(), std::begin(own), std::end(own));
        return keys;
    }();
    return all;
}

} // namespace report
