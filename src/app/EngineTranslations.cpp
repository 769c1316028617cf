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
