#include "OfficeTexts.h"

OfficeTexts OfficeTexts::english()
{
    OfficeTexts t;
    t.spreadsheetNotWritten = QStringLiteral("The spreadsheet cannot be written (%1): %2");
    t.noTemporaryFolderIn = QStringLiteral("Cannot create a temporary folder in %1");
    t.spreadsheetNotStarted = QStringLiteral("The spreadsheet cannot be started in %1");
    t.sheetNameRefused = QStringLiteral("The spreadsheet cannot take a sheet named %1");
    t.platform = PlatformTexts::english();
    return t;
}

OfficeTexts OfficeTexts::russian()
{
    OfficeTexts t;
    t.spreadsheetNotWritten = QStringLiteral("Не удалось записать электронную таблицу (%1): %2");
    t.noTemporaryFolderIn = QStringLiteral("Не удалось создать временную папку в %1");
    t.spreadsheetNotStarted = QStringLiteral("Не удалось начать электронную таблицу в %1");
    t.sheetNameRefused = QStringLiteral("В электронной таблице не может быть листа с именем %1");
    t.platform = PlatformTexts::russian();
    return t;
}

OfficeTexts OfficeTexts::forLanguage(int windowsLanguageId)
{
    return textsForLanguage<OfficeTexts>(windowsLanguageId);
}

TextKeys<OfficeTexts> OfficeTexts::keys()
{
    static const TextKey<OfficeTexts> list[] = {
        {"spreadsheetNotWritten", &OfficeTexts::spreadsheetNotWritten},
        {"noTemporaryFolderIn", &OfficeTexts::noTemporaryFolderIn},
        {"spreadsheetNotStarted", &OfficeTexts::spreadsheetNotStarted},
        {"sheetNameRefused", &OfficeTexts::sheetNameRefused},
    };
    return list;
}
