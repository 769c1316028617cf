#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
const char kTranslatorName[] = "qtTranslations";
}

bool InstallQtTranslations(QObject &owner, bool russian)
{
    // A language chosen again replaces the earlier choice; a deleted translator takes
    // itself out of the application.
    delete owner.findChild<QTranslator *>(QLatin1String(kTranslatorName),
                                          Qt::FindDirectChildrenOnly);
    if (!russian)
        return false;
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
