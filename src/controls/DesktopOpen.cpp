#include "DesktopOpen.h"

#include "project/Project.h"

#include <QDir>

DesktopOpen::DesktopOpen(Project &project, QWidget *parent) : FProject(project), FParent(parent) {}

void DesktopOpen::setNoProgramText(const QString &text, DialogService::Icon icon)
{
    FNoProgramText = text;
    FNoProgramIcon = icon;
}

bool DesktopOpen::hasProgramFor(const QString &mimeType, const QString &fileName)
{
    if (FProject.shell().hasProgramFor(mimeType))
        return true;
    tellNoProgram(fileName);
    return false;
}

bool DesktopOpen::open(const QString &urlOrPath)
{
    if (FProject.shell().openUrl(urlOrPath))
        return true;
    tellNoProgram(urlOrPath);
    return false;
}

void DesktopOpen::tellNoProgram(const QString &urlOrPath)
{
    const TLang &lang = FProject.LangStrings;
    const bool web = urlOrPath.contains(QStringLiteral("://"));
    const QString text = !FNoProgramText.isEmpty()
                             ? FNoProgramText
                             : lang.No_program_opens_the_file.arg(
                                   web ? urlOrPath : QDir::toNativeSeparators(urlOrPath));
    FProject.dialogs().messageBox(FParent, lang.Error, text, FNoProgramIcon,
                                  DialogService::Buttons::Ok);
}
