#include "DesktopOpen.h"

#include "platform/DialogService.h"
#include "project/Project.h"

#include <QDir>

bool OpenWithDesktop(Project &project, QWidget *parent, const QString &urlOrPath)
{
    if (project.shell().openUrl(urlOrPath))
        return true;
    const TLang &lang = project.LangStrings;
    const bool web = urlOrPath.contains(QStringLiteral("://"));
    project.dialogs().messageBox(
        parent, lang.Error,
        lang.No_program_opens_the_file.arg(web ? urlOrPath : QDir::toNativeSeparators(urlOrPath)),
        DialogService::Icon::Warning, DialogService::Buttons::Ok);
    return false;
}
