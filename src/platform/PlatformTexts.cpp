#include "PlatformTexts.h"

PlatformTexts PlatformTexts::english()
{
    PlatformTexts t;
    t.unableToWrite = QStringLiteral("Unable to write to %1");
    t.notARegularFile = QStringLiteral("it is not a regular file");
    t.largerThan = QStringLiteral("it is larger than %1");
    t.noTemporaryFolder = QStringLiteral("The temporary folder %1 does not exist");
    t.noTemporaryFileIn = QStringLiteral("Cannot create a temporary file in %1");
    return t;
}

PlatformTexts PlatformTexts::russian()
{
    PlatformTexts t;
    t.unableToWrite = QStringLiteral("Не удалось записать файл %1");
    t.notARegularFile = QStringLiteral("это не обычный файл");
    t.largerThan = QStringLiteral("он больше %1");
    t.noTemporaryFolder = QStringLiteral("Временная папка %1 не существует");
    t.noTemporaryFileIn = QStringLiteral("Не удалось создать временный файл в папке %1");
    return t;
}

PlatformTexts PlatformTexts::forLanguage(int windowsLanguageId)
{
    return textsForLanguage<PlatformTexts>(windowsLanguageId);
}

TextKeys<PlatformTexts> PlatformTexts::keys()
{
    static const TextKey<PlatformTexts> list[] = {
        {"unableToWrite", &PlatformTexts::unableToWrite},
        {"notARegularFile", &PlatformTexts::notARegularFile},
        {"largerThan", &PlatformTexts::largerThan},
        {"noTemporaryFolder", &PlatformTexts::noTemporaryFolder},
        {"noTemporaryFileIn", &PlatformTexts::noTemporaryFileIn},
    };
    return list;
}
