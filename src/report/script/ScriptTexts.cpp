#include "ScriptTexts.h"

namespace report {

ScriptTexts ScriptTexts::english()
{
    ScriptTexts t;
    t.otherLanguage = QStringLiteral(
        "The script of %1 is in %2, which the engine does not run; the report prints without it");
    t.notRead =
        QStringLiteral("The script of %1 cannot be read (%2); the report prints without it");
    t.stopped =
        QStringLiteral("The script of %1 stopped (%2); the rest of the report prints without it");
    return t;
}

ScriptTexts ScriptTexts::russian()
{
    ScriptTexts t;
    t.otherLanguage = QStringLiteral(
        "Сценарий %1 написан на %2, который не выполняется; отчет печатается без него");
    t.notRead = QStringLiteral("Сценарий %1 не прочитан (%2); отчет печатается без него");
    t.stopped = QStringLiteral("Сценарий %1 остановлен (%2); остаток отчета печатается без него");
    return t;
}

ScriptTexts ScriptTexts::forLanguage(int windowsLanguageId)
{
    return textsForLanguage<ScriptTexts>(windowsLanguageId);
}

TextKeys<ScriptTexts> ScriptTexts::keys()
{
    static const TextKey<ScriptTexts> list[] = {
        {"otherLanguage", &ScriptTexts::otherLanguage},
        {"notRead", &ScriptTexts::notRead},
        {"stopped", &ScriptTexts::stopped},
    };
    return list;
}

} // namespace report
