#include "EngineTranslations.h"

#include <cstring>

namespace {

const EngineTranslator::Text kRussian[] = {
    {"ReportWriters", "Cannot write the file %1", "Не удалось записать файл %1"},
    {"ReportWriters", "The printer %1 cannot print", "Принтер %1 не может печатать"},
    {"ReportWriters",
     "Page %1 does not fit in memory as a picture of %2 × %3 dots; a smaller zoom makes a "
     "smaller picture",
     "Страница %1 не помещается в памяти как рисунок %2 × %3 точек; при меньшем масштабе "
     "рисунок меньше"},
    {"ReportLayout", "the highlight condition %1 cannot be evaluated: %2",
     "не удалось вычислить условие выделения %1: %2"},
    {"ReportLayout", "%1 (%2) in %3 is not drawn", "%1 (%2) в %3 не выводится"},
    {"ReportLayout", "the picture %1 cannot be read: %2", "не удалось прочитать рисунок %1: %2"},
    {"ReportLayout", "the text is longer than %1 characters; only that much of it is printed",
     "текст длиннее %1 знаков; печатается только эта часть"},
    {"ReportLayout", "the picture cannot be decoded", "не удалось распознать рисунок"},
    {"ReportLayout", "the expression %1 cannot be evaluated: %2",
     "не удалось вычислить выражение %1: %2"},
    {"ReportLayout", "%1 (%2) in %3 is not printed", "%1 (%2) в %3 не печатается"},
    {"ReportLayout", "%1 cannot be evaluated: %2", "не удалось вычислить %1: %2"},
    {"ReportLayout", "The report was stopped at %1 pages", "Отчет остановлен на %1 страницах"},
    {"ReportLayout", "The report was stopped after %1 bands", "Отчет остановлен после %1 бэндов"},
    {"ReportLayout", "The filter %1 of %2 cannot be evaluated: %3",
     "Не удалось вычислить фильтр %1 бэнда %2: %3"},
    {"ReportLayout", "The condition %1 of %2 cannot be evaluated: %3",
     "Не удалось вычислить условие %1 бэнда %2: %3"},
    {"ReportLayout", "The report's script was not run", "Сценарий отчета не выполнялся"},
    {"ReportLayout", "%1 in %2 is not shown", "%1 в %2 не показывается"},
    // Qt 6 moved these out of the context its Russian catalogue translates: the file
    // dialog would call every folder "Folder".
    {"QAbstractFileIconProvider", "Folder", "Папка"},
    {"QAbstractFileIconProvider", "Drive", "Диск"},
    {"QAbstractFileIconProvider", "Shortcut", "Ярлык"},
};

} // namespace

EngineTranslator::EngineTranslator(QObject *parent) : QTranslator(parent) {}

QString EngineTranslator::translate(const char *context, const char *sourceText, const char *,
                                    int) const
{
    if (!context || !sourceText)
        return {};
    for (const Text &text : kRussian)
        if (std::strcmp(text.context, context) == 0 && std::strcmp(text.english, sourceText) == 0)
            return QString::fromUtf8(text.russian);
    return {};
}

std::span<const EngineTranslator::Text> EngineTranslator::russianTexts()
{
    return kRussian;
}
