#include "PlatformTexts.h"

PlatformTexts PlatformTexts::english()
{
    PlatformTexts t;
    t.unableToWrite = QStringLiteral("Unable to write to %1");
    t.notARegularFile = QStringLiteral("it is not a regular file");
    t.largerThan = QStringLiteral("it is larger than %1");
    t.noTemporaryFolder = QStringLiteral("The temporary folder %1 does not exist");
    t.noTemporaryFileIn = QStringLiteral("Cannot create a temporary file in %1");
    t.databaseNotFound = QStringLiteral("The database file is not found.");
    t.databaseReadOnly = QStringLiteral(
        "The database file cannot be written: the file, its folder or its disk is read-only.");
    t.databaseLocked = QStringLiteral(
        "The database is locked by another program and was not freed within %1\u00a0s. "
        "Try again later.");
    t.databaseServerUnreachable = QStringLiteral(
        "The database server %1 cannot be reached or refused the connection. It answered:");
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
    t.databaseNotFound = QStringLiteral("Файл базы не найден.");
    t.databaseReadOnly = QStringLiteral(
        "В файл базы нельзя записать: файл, его папка или диск доступны только для чтения.");
    t.databaseLocked = QStringLiteral(
        "База данных заблокирована другой программой и не освободилась за %1\u00a0с. "
        "Повторите попытку позже.");
    t.databaseServerUnreachable =
        QStringLiteral("Сервер базы данных %1 недоступен или отказал в подключении. Его ответ:");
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
        {"databaseNotFound", &PlatformTexts::databaseNotFound},
        {"databaseReadOnly", &PlatformTexts::databaseReadOnly},
        {"databaseLocked", &PlatformTexts::databaseLocked},
        {"databaseServerUnreachable", &PlatformTexts::databaseServerUnreachable},
    };
    return list;
}
