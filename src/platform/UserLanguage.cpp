#include "UserLanguage.h"

#include <QString>

#include <utility>

namespace {

struct LocaleId
{
    QLocale::Language language;
    QLocale::Territory territory;
    QLocale::Script script; // AnyScript: any
    int id;
};

// The identifiers of the languages whose users read the Russian texts, and their nearest
// neighbours, so that those are told apart (ru_MD is not ru_RU). Anything else in these
// languages that is not listed falls back to the language's primary id with a neutral
// sub-language, which never matches a listed identifier.
constexpr LocaleId kKnown[] = {
    {QLocale::Russian, QLocale::Russia, QLocale::AnyScript, 0x0419},
    {QLocale::Russian, QLocale::Moldova, QLocale::AnyScript, 0x0819},
    {QLocale::Ukrainian, QLocale::Ukraine, QLocale::AnyScript, 0x0422},
    {QLocale::Belarusian, QLocale::Belarus, QLocale::AnyScript, 0x0423},
    {QLocale::Kazakh, QLocale::Kazakhstan, QLocale::AnyScript, 0x043F},
    {QLocale::Armenian, QLocale::Armenia, QLocale::AnyScript, 0x042B},
    {QLocale::Azerbaijani, QLocale::Azerbaijan, QLocale::CyrillicScript, 0x082C},
    {QLocale::Azerbaijani, QLocale::Azerbaijan, QLocale::LatinScript, 0x042C},
    {QLocale::Kyrgyz, QLocale::Kyrgyzstan, QLocale::AnyScript, 0x0440},
    {QLocale::Tajik, QLocale::Tajikistan, QLocale::AnyScript, 0x0428},
    {QLocale::English, QLocale::UnitedStates, QLocale::AnyScript, 0x0409},
    {QLocale::English, QLocale::UnitedKingdom, QLocale::AnyScript, 0x0809},
    {QLocale::German, QLocale::Germany, QLocale::AnyScript, 0x0407},
    {QLocale::French, QLocale::France, QLocale::AnyScript, 0x040C},
};

// Primary language ids with the neutral sub-language, for locales not in the table.
constexpr std::pair<QLocale::Language, int> kPrimary[] = {
    {QLocale::Russian, 0x0019}, {QLocale::Ukrainian, 0x0022}, {QLocale::Belarusian, 0x0023},
    {QLocale::Kazakh, 0x003F},  {QLocale::Armenian, 0x002B},  {QLocale::Azerbaijani, 0x002C},
    {QLocale::Kyrgyz, 0x0040},  {QLocale::Tajik, 0x0028},     {QLocale::English, 0x0009},
    {QLocale::German, 0x0007},  {QLocale::French, 0x000C},
};

} // namespace

int windowsLanguageId(const QLocale &locale)
{
    for (const LocaleId &known : kKnown) {
        if (known.language != locale.language() || known.territory != locale.territory())
            continue;
        if (known.script != QLocale::AnyScript && known.script != locale.script())
            continue;
        return known.id;
    }
    for (const auto &[language, id] : kPrimary)
        if (language == locale.language())
            return id;
    return 0x0409;
}

QLocale userMessagesLocale()
{
    QString name;
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            break;
    }
    QString modifier;
    if (const qsizetype at = name.indexOf(u'@'); at >= 0) {
        modifier = name.mid(at + 1).toLower();
        name.truncate(at);
    }
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    if (name.isEmpty() || name == QStringLiteral("C") || name == QStringLiteral("POSIX"))
        return QLocale(QLocale::English, QLocale::UnitedStates);
    if (modifier == QStringLiteral("cyrillic")) {
        const QLocale plain(name);
        return QLocale(plain.language(), QLocale::CyrillicScript, plain.territory());
    }
    return QLocale(name);
}

int userDefaultLanguageId()
{
    return windowsLanguageId(userMessagesLocale());
}
