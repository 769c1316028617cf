#include "QtTranslations.h"

#include "EngineTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
const char kTranslatorName[] = "qtTranslations";
const char kEngineTranslatorName[] = "engineTranslations";
} // namespace

bool InstallQtTranslations(QObject &owner, bool russian)
{
    // A language chosen again replaces the earlier choice; a deleted translator takes
    // itself out of the application.
    for (const char *name : {kTranslatorName, kEngineTranslatorName})
        delete owner.findChild<QTranslator *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    if (!russian)
        return false;
    // The engine's own messages of the layers that cannot reach the interface texts.
    auto *engine = new EngineTranslator(&owner);
    engine->setObjectName(QLatin1String(kEngineTranslatorName));
    QCoreApplication::installTranslator(engine);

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
