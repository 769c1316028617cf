#include "LayoutTexts.h"

namespace report {

LayoutTexts LayoutTexts::english()
{
    LayoutTexts t;
    t.filterFailed = QStringLiteral("The filter %1 of %2 cannot be evaluated: %3");
    t.conditionFailed = QStringLiteral("The condition %1 of %2 cannot be evaluated: %3");
    t.scriptNotRun = QStringLiteral("The report's script was not run");
    t.pageNotShown = QStringLiteral("%1 in %2 is not shown");
    t.aggregateFailed = QStringLiteral("%1 cannot be evaluated: %2");
    t.highlightFailed = QStringLiteral("the highlight condition %1 cannot be evaluated: %2");
    t.textCut =
        QStringLiteral("the text is longer than %1 characters; only that much of it is printed");
    t.objectNotDrawn = QStringLiteral("%1 (%2) in %3 is not drawn");
    t.pictureNotRead = QStringLiteral("the picture %1 cannot be read: %2");
    t.pictureNotDecoded = QStringLiteral("the picture cannot be decoded");
    t.expressionFailed = QStringLiteral("the expression %1 cannot be evaluated: %2");
    t.stoppedAtPages = QStringLiteral("The report was stopped at %1 pages");
    t.stoppedAfterBands = QStringLiteral("The report was stopped after %1 bands");
    t.bandNotPrinted = QStringLiteral("%1 (%2) in %3 is not printed");
    t.barcode = BarcodeTexts::english();
    t.platform = PlatformTexts::english();
    return t;
}

LayoutTexts LayoutTexts::russian()
{
    LayoutTexts t;
    t.filterFailed = QStringLiteral("Не удалось вычислить фильтр %1 бэнда %2: %3");
    t.conditionFailed = QStringLiteral("Не удалось вычислить условие %1 бэнда %2: %3");
    t.scriptNotRun = QStringLiteral("Сценарий отчета не выполнялся");
    t.pageNotShown = QStringLiteral("%1 в %2 не показывается");
    t.aggregateFailed = QStringLiteral("не удалось вычислить %1: %2");
    t.highlightFailed = QStringLiteral("не удалось вычислить условие выделения %1: %2");
    t.textCut = QStringLiteral("текст длиннее %1 знаков; печатается только эта часть");
    t.objectNotDrawn = QStringLiteral("%1 (%2) в %3 не выводится");
    t.pictureNotRead = QStringLiteral("не удалось прочитать рисунок %1: %2");
    t.pictureNotDecoded = QStringLiteral("не удалось распознать рисунок");
    t.expressionFailed = QStringLiteral("не удалось вычислить выражение %1: %2");
    t.stoppedAtPages = QStringLiteral("Отчет остановлен на %1 страницах");
    t.stoppedAfterBands = QStringLiteral("Отчет остановлен после %1 бэндов");
    t.bandNotPrinted = QStringLiteral("%1 (%2) в %3 не печатается");
    t.barcode = BarcodeTexts::russian();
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
        {"scriptNotRun", &LayoutTexts::scriptNotRun},
        {"pageNotShown", &LayoutTexts::pageNotShown},
        {"aggregateFailed", &LayoutTexts::aggregateFailed},
        {"highlightFailed", &LayoutTexts::highlightFailed},
        {"textCut", &LayoutTexts::textCut},
        {"objectNotDrawn", &LayoutTexts::objectNotDrawn},
        {"pictureNotRead", &LayoutTexts::pictureNotRead},
        {"pictureNotDecoded", &LayoutTexts::pictureNotDecoded},
        {"expressionFailed", &LayoutTexts::expressionFailed},
        {"stoppedAtPages", &LayoutTexts::stoppedAtPages},
        {"stoppedAfterBands", &LayoutTexts::stoppedAfterBands},
        {"bandNotPrinted", &LayoutTexts::bandNotPrinted},
    };
    return list;
}

} // namespace report
