#pragma once

#include <QLocale>

// The user's language as a Windows language identifier (primary language in the low ten
// bits, sub-language above), taken from the locale the program runs under.
int windowsLanguageId(const QLocale &locale);
// The locale of the user's messages: LC_ALL, else LC_MESSAGES, else LANG, as the C library
// reads them ("ru_RU.UTF-8", "az_AZ@cyrillic"); the C locale is English.
QLocale userMessagesLocale();
int userDefaultLanguageId();
// True for the Windows language identifiers whose users get the Russian texts.
bool LanguageSelectsRussian(int windowsLanguageId);
