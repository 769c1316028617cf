#include "WindowsFonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace WindowsFonts {

namespace {

const QStringList kDefaultFolders = {
    QStringLiteral("/usr/share/wine/fonts"),
    QStringLiteral("/usr/share/fonts/truetype/liberation"),
    QStringLiteral("/usr/share/fonts/truetype/liberation2"),
};

// The files worth registering: Wine's stand-ins for the dialog faces, and Liberation.
const QStringList kFiles = {
    QStringLiteral("tahoma.ttf"),
    QStringLiteral("tahomabd.ttf"),
    QStringLiteral("ms_sans_serif.ttf"),
    QStringLiteral("LiberationSans-Regular.ttf"),
    QStringLiteral("LiberationSans-Bold.ttf"),
    QStringLiteral("LiberationSans-Italic.ttf"),
    QStringLiteral("LiberationSans-BoldItalic.ttf"),
    QStringLiteral("LiberationSerif-Regular.ttf"),
    QStringLiteral("LiberationSerif-Bold.ttf"),
    QStringLiteral("LiberationSerif-Italic.ttf"),
    QStringLiteral("LiberationSerif-BoldItalic.ttf"),
    QStringLiteral("LiberationMono-Regular.ttf"),
    QStringLiteral("LiberationMono-Bold.ttf"),
    QStringLiteral("LiberationMono-Italic.ttf"),
    QStringLiteral("LiberationMono-BoldItalic.ttf"),
};

struct Substitution
{
    const char *windowsFace;
    const char *standIn;
};

// Faces that have no file of their own name here draw with their metric twin; the last
// entries catch the names dialogs use for "the system's dialog face".
const Substitution kSubstitutions[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"MS Shell Dlg", "Tahoma"},
    {"MS Shell Dlg 2", "Tahoma"},
    {"Segoe UI", "Tahoma"},
    {"Verdana", "Tahoma"},
};

} // namespace

QStringList install(const QStringList &folders)
{
    QStringList families;
    for (const QString &folder : folders.isEmpty() ? kDefaultFolders : folders) {
        const QDir dir(folder);
        for (const QString &file : kFiles) {
            if (!dir.exists(file))
                continue;
            const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
            if (id >= 0)
                for (const QString &family : QFontDatabase::applicationFontFamilies(id))
                    if (!families.contains(family))
                        families.append(family);
        }
    }
    for (const Substitution &s : kSubstitutions)
        QFont::insertSubstitution(QString::fromLatin1(s.windowsFace),
                                  QString::fromLatin1(s.standIn));
    return families;
}

QString standInFor(const QString &windowsFace)
{
    return QFontInfo(QFont(windowsFace)).family();
}

} // namespace WindowsFonts
