#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>

namespace {

const char kTranslatorName[] = "qtTranslations";
const char kMissingTextsName[] = "qtMissingTexts";

// Qt 6 moved these out of the context its Russian catalogue translates: the file dialog
// would call every folder "Folder". Looked up by context and English text; a text it does
// not hold stays as it is.
class MissingQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        struct Text
        {
            const char *context, *english, *russian;
        };
        static const Text texts[] = {
            {"QAbstractFileIconProvider", "Folder", "Папка"},
            {"QAbstractFileIconProvider", "Drive", "Диск"},
            {"QAbstractFileIconProvider", "Shortcut", "Ярлык"},
        };
        if (!context || !sourceText)
            return {};
        for (const Text &t : texts)
            if (std::strcmp(t.context, context) == 0 && std::strcmp(t.english, sourceText) == 0)
                return QString::fromUtf8(t.russian);
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

bool InstallQtTranslations(QObject &owner, bool russian)
{
    // A language chosen again replaces the earlier choice; a deleted translator takes
    // itself out of the application.
    for (const char *name : {kTranslatorName, kMissingTextsName})
        delete owner.findChild<QTranslator *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    if (!russian)
        return false;
    auto *missing = new MissingQtTexts(&owner);
    missing->setObjectName(QLatin1String(kMissingTextsName));
    QCoreApplication::installTranslator(missing);

    auto *translator = new QTranslator(&owner);
    translator->setObjectName(QLatin1String(kTranslatorName));
    // qt_ru is the meta catalogue that loads qtbase_ru and the other modules' texts.
    if (!translator->load(QStringLiteral("qt_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
