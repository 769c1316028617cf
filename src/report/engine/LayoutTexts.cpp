#include "LayoutTexts.h"

namespace report {

LayoutTexts LayoutTexts::english()
{
    LayoutTexts t;
    t.filterFailed = QStringLiteral("The filter %1 of %2 cannot be evaluated: %3");
    t.conditionFailed = QStringLiteral("The condition %1 of %2 cannot be evaluated: %3");
    t.pageNotShown = QStringLiteral("%1 in %2 is not shown");
    t.aggregateFailed = QStringLiteral("%1 cannot be evaluated: %2");
    t.highlightFailed = QStringLiteral("the highlight condition %1 cannot be evaluated: %2");
    t.textCut =
        QStringLiteral("the text is longer than %1 characters; only that much of it is printed");
    t.objectNotDrawn = QStringLiteral("%1 (%2) in %3 is not drawn");
    t.pictureNotRead = QStringLiteral("the picture %1 cannot be read: %2");
    t.pictureNotDecoded = QStringLiteral("the picture cannot be decoded");
    t.expressionFailed = QStringLiteral("the expression %1 cannot be evaluated: %2");
    t.bandNotPrinted = QStringLiteral("%1 (%2) in %3 is not printed");
    t.pagesTooMany = QStringLiteral("the report has more than %1 pages; it was stopped there");
    t.memoryTooMuch =
        QStringLiteral("the report's pages take more than %1 of memory; it was stopped there");
    t.bandsTooMany = QStringLiteral("the report prints more than %1 bands; it was stopped there");
    t.bandsUnbound =
        QStringLiteral("the data set %1 in %2 is not bound; its bands are left out: %3");
    t.fieldsUnbound = QStringLiteral("the data set %1 in %2 is not bound; its fields print empty");
    t.columnsCut =
        QStringLiteral("The columns of %1 beyond the right margin of %2 are not printed");
    t.objectInTemplate = QStringLiteral("%1 in %2");
    t.chartCaption = QStringLiteral("Chart: %1");
    t.chartPlaceholder = QStringLiteral("%1: %2; a placeholder is drawn");
    t.seriesNotDrawn = QStringLiteral("%1: the series %2 (%3) is not drawn");
    t.barcode = BarcodeTexts::english();
    t.script = ScriptTexts::english();
    t.platform = PlatformTexts::english();
    return t;
}

LayoutTexts LayoutTexts::russian()
{
    LayoutTexts t;
    t.filterFailed = QStringLiteral("Не удалось вычислить фильтр %1 бэнда %2: %3");
    t.conditionFailed = QStringLiteral("Не удалось вычислить условие %1 бэнда %2: %3");
    t.pageNotShown = QStringLiteral("%1 в %2 не показывается");
    t.aggregateFailed = QStringLiteral("не удалось вычислить %1: %2");
    t.highlightFailed = QStringLiteral("не удалось вычислить условие выделения %1: %2");
    t.textCut = QStringLiteral("текст длиннее %1 знаков; печатается только эта часть");
    t.objectNotDrawn = QStringLiteral("%1 (%2) в %3 не выводится");
    t.pictureNotRead = QStringLiteral("не удалось прочитать рисунок %1: %2");
    t.pictureNotDecoded = QStringLiteral("не удалось распознать рисунок");
    t.expressionFailed = QStringLiteral("не удалось вычислить выражение %1: %2");
    t.bandNotPrinted = QStringLiteral("%1 (%2) в %3 не печатается");
    t.pagesTooMany = QStringLiteral("в отчете больше %1 страниц; он остановлен на этом");
    t.memoryTooMuch =
        QStringLiteral("страницы отчета занимают больше %1 памяти; он остановлен на этом");
    t.bandsTooMany = QStringLiteral("в отчете печатается больше %1 бэндов; он остановлен на этом");
    t.bandsUnbound =
        QStringLiteral("набор данных %1 в %2 не подключен; его бэнды не печатаются: %3");
    t.fieldsUnbound =
        QStringLiteral("набор данных %1 в %2 не подключен; его поля печатаются пустыми");
    t.columnsCut = QStringLiteral("Столбцы %1 за правым полем %2 не печатаются");
    t.objectInTemplate = QStringLiteral("%1 в %2");
    t.chartCaption = QStringLiteral("Диаграмма: %1");
    t.chartPlaceholder = QStringLiteral("%1: %2; вместо диаграммы нарисована рамка");
    t.seriesNotDrawn = QStringLiteral("%1: ряд %2 (%3) не выводится");
    t.barcode = BarcodeTexts::russian();
    t.script = ScriptTexts::russian();
    t.platform = PlatformTexts::russian();
    return t;
}

LayoutTexts LayoutTexts::forLanguage(int windowsLanguageId)
{
    return textsForLanguage<LayoutTexts>(windowsLanguageId);
}

TextKeys<LayoutTexts> LayoutTexts::keys()
{
    static const TextKey<LayoutTexts> list[] = {
        {"filterFailed", &LayoutTexts::filterFailed},
        {"conditionFailed", &LayoutTexts::conditionFailed},
        {"pageNotShown", &LayoutTexts::pageNotShown},
        {"aggregateFailed", &LayoutTexts::aggregateFailed},
        {"highlightFailed", &LayoutTexts::highlightFailed},
        {"textCut", &LayoutTexts::textCut},
        {"objectNotDrawn", &LayoutTexts::objectNotDrawn},
        {"pictureNotRead", &LayoutTexts::pictureNotRead},
        {"pictureNotDecoded", &LayoutTexts::pictureNotDecoded},
        {"expressionFailed", &LayoutTexts::expressionFailed},
        {"bandNotPrinted", &LayoutTexts::bandNotPrinted},
        {"pagesTooMany", &LayoutTexts::pagesTooMany},
        {"memoryTooMuch", &LayoutTexts::memoryTooMuch},
        {"bandsTooMany", &LayoutTexts::bandsTooMany},
        {"bandsUnbound", &LayoutTexts::bandsUnbound},
        {"fieldsUnbound", &LayoutTexts::fieldsUnbound},
        {"columnsCut", &LayoutTexts::columnsCut},
        {"objectInTemplate", &LayoutTexts::objectInTemplate},
        {"chartCaption", &LayoutTexts::chartCaption},
        {"chartPlaceholder", &LayoutTexts::chartPlaceholder},
        {"seriesNotDrawn", &LayoutTexts::seriesNotDrawn},
    };
    return list;
}

} // namespace report
