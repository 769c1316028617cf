#pragma once

#include "platform/TextTable.h"

#include <QString>

namespace report {

// The notes a report's script leaves when it cannot run, in the interface language.
struct ScriptTexts
{
    QString otherLanguage; // %1 the template, %2 the script's language
    QString notRead;       // %1 the template, %2 what is wrong, with its line
    QString stopped;       // %1 the template, %2 why, with its line

    static ScriptTexts english();
    static ScriptTexts russian();
    static ScriptTexts forLanguage(int windowsLanguageId);
    // Every text, in member order.
    static TextKeys<ScriptTexts> keys();
};

} // namespace report
