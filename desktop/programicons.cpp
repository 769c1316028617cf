// Writes the program's icon, as its windows carry it, into a freedesktop icon theme folder
// for installing: THEME_FOLDER/SIZExSIZE/apps/vantrel.png for every size it is painted at.
//   programicons THEME_FOLDER

#include "app/ProgramIcon.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: programicons THEME_FOLDER\n";
        return 2;
    }
    const QDir theme(arguments.at(1));
    const QIcon icon = ProgramIcon();
    for (const QSize &size : icon.availableSizes()) {
        const QString folder = QStringLiteral("%1x%2/apps").arg(size.width()).arg(size.height());
        const QString file = theme.filePath(folder + QStringLiteral("/vantrel.png"));
        if (!theme.mkpath(folder) || !icon.pixmap(size).save(file, "PNG")) {
            QTextStream(stderr) << "error: unable to write " << file << '\n';
            return 1;
        }
    }
    return 0;
}
