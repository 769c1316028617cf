#include "EngineTranslations.h"

#include <cstring>

namespace {

const EngineTranslator::Text kRussian[] = {
    {"Platform", "The temporary folder %1 does not exist", "Временная папка %1 не существует"},
    {"Platform", "Cannot create a temporary file in %1",
     "Не удалось создать временный файл в папке %1"},
    {"Platform", "Unable to write to %1", "Не удалось записать файл %1"},
    {"Platform", "it is not a regular file", "это не обычный файл"},
    {"Platform", "it is larger than %1", "он больше %1"},
    {"Platform", "The spreadsheet cannot be written (%1): %2",
     "Не удалось записать электронную таблицу (%1): %2"},
    {"Platform", "Cannot create a temporary folder in %1",
     "Не удалось создать временную папку в %1"},
    {"Platform", "The spreadsheet cannot be started in %1",
     "Не удалось начать электронную таблицу в %1"},
    {"Platform", "The spreadsheet cannot take a sheet named %1",
     "В электронной таблице не может быть листа с именем %1"},
    {"GridWorkbook",
     "The grid of %1 rows and %2 columns does not fit on a spreadsheet of %3 rows and %4 "
     "columns",
     "Таблица из %1 строк и %2 столбцов не помещается на лист из %3 строк и %4 столбцов"},
    {"GridWorkbook", "The spreadsheet cannot take the cell in row %1, column %2: %3",
     "Ячейку в строке %1, столбце %2 нельзя записать в электронную таблицу: %3"},
    {"GridWorkbook", "its text is longer than the 32,767 characters a cell holds.",
     "ее текст длиннее 32 767 знаков, которые вмещает ячейка."},
    {"ReportWriters", "Cannot write the file %1", "Не удалось записать файл %1"},
    {"ReportWriters", "The printer %1 cannot print", "Принтер %1 не может печатать"},
    {"ReportWriters",
     "Page %1 does not fit in memory as a picture of %2 × %3 dots; a smaller zoom makes a "
     "smaller picture",
     "Страница %1 не помещается в памяти как рисунок %2 × %3 точек; при меньшем масштабе "
     "рисунок меньше"},
    {"Barcode", "unknown barcode type", "неизвестный тип штрихкода"},
    {"Barcode", "\"%1\" is not a number the barcode type takes",
     "«%1» не является числом, которое принимает этот тип штрихкода"},
    {"Barcode", "\"%1\" has the wrong number of digits", "в «%1» неверное число цифр"},
    {"Barcode", "\"%1\" needs an even number of digits", "в «%1» должно быть четное число цифр"},
    {"Barcode", "\"%1\" has a wrong check digit", "в «%1» неверная контрольная цифра"},
    {"Barcode", "empty barcode text", "пустой текст штрихкода"},
    {"Barcode", "out of memory", "недостаточно памяти"},
    {"Barcode", "the barcode type refuses \"%1\"", "этот тип штрихкода не принимает «%1»"},
    {"ReportLayout", "the highlight condition %1 cannot be evaluated: %2",
     "не удалось вычислить условие выделения %1: %2"},
    {"ReportLayout", "%1 (%2) in %3 is not drawn", "%1 (%2) в %3 не выводится"},
    {"ReportLayout", "the picture %1 cannot be read: %2", "не удалось прочитать рисунок %1: %2"},
    {"ReportLayout", "the text is longer than %1 characters; only that much of it is printed",
     "текст длиннее %1 знаков; печатается только эта часть"},
    {"ReportLayout", "the picture cannot be decoded", "не удалось распознать рисунок"},
    {"ReportLayout", "The columns of %1 beyond the right margin of %2 are not printed",
     "Столбцы %1 за правым полем %2 не печатаются"},
    {"ReportLayout", "Chart: %1", "Диаграмма: %1"},
    {"ReportLayout", "%1: %2; a placeholder is drawn", "%1: %2; вместо диаграммы нарисована рамка"},
    {"ReportLayout", "%1: the series %2 (%3) is not drawn", "%1: ряд %2 (%3) не выводится"},
    {"ReportLayout", "the expression %1 cannot be evaluated: %2",
     "не удалось вычислить выражение %1: %2"},
    {"ReportLayout", "%1 (%2) in %3 is not printed", "%1 (%2) в %3 не печатается"},
    {"ReportLayout", "%1 cannot be evaluated: %2", "не удалось вычислить %1: %2"},
    {"ReportLayout", "the report has more than %1 pages; it was stopped there",
     "в отчете больше %1 страниц; он остановлен на этом"},
    {"ReportLayout", "the report's pages take more than %1 of memory; it was stopped there",
     "страницы отчета занимают больше %1 памяти; он остановлен на этом"},
    {"ReportLayout", "the report prints more than %1 bands; it was stopped there",
     "в отчете печатается больше %1 бэндов; он остановлен на этом"},
    {"ReportLayout", "The filter %1 of %2 cannot be evaluated: %3",
     "Не удалось вычислить фильтр %1 бэнда %2: %3"},
    {"ReportLayout", "The condition %1 of %2 cannot be evaluated: %3",
     "Не удалось вычислить условие %1 бэнда %2: %3"},
    {"ReportLayout",
     "The script of %1 is in %2, which the engine does not run; the report prints without it",
     "Сценарий %1 написан на %2, который не выполняется; отчет печатается без него"},
    {"ReportLayout", "The script of %1 cannot be read (%2); the report prints without it",
     "Сценарий %1 не прочитан (%2); отчет печатается без него"},
    {"ReportLayout", "The script of %1 stopped (%2); the rest of the report prints without it",
     "Сценарий %1 остановлен (%2); остаток отчета печатается без него"},
    {"ReportLayout", "%1 in %2 is not shown", "%1 в %2 не показывается"},
    {"ReportLayout", "the data set %1 in %2 is not bound; its bands are left out: %3",
     "набор данных %1 в %2 не подключен; его бэнды не печатаются: %3"},
    {"ReportLayout", "the data set %1 in %2 is not bound; its fields print empty",
     "набор данных %1 в %2 не подключен; его поля печатаются пустыми"},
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
