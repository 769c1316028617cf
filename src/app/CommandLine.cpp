#include "CommandLine.h"

namespace {

const char *const kUsage = R"(Usage: vantrel [--help | --version]

Runs the database application whose project files lie in the program's folder: the
folder of the path it was started by (a symbolic link is not followed), or the current
folder when it is started by its bare name from the PATH.

  cd ~/projects/shop && vantrel                   the current folder is the project
  ln -s /usr/bin/vantrel ~/projects/shop/vantrel  a link in the project folder,
  ~/projects/shop/vantrel                         started from anywhere

The folder holds tables.ini, forms.xml, settings.ini, graphics.dll, the Report folder
and the database (sqlite.db, created when it is missing).

Options:
  -h, --help     show this text and exit
  --version      show the version and exit
Qt's own options (-platform NAME, -style NAME, ...) are passed on to Qt.
)";

} // namespace

std::optional<QString> CommandLineAnswer(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return QString::fromUtf8(kUsage);
        if (argument == QLatin1String("--version"))
            return QStringLiteral("Vantrel %1\n").arg(QStringLiteral(VANTREL_VERSION));
    }
    return std::nullopt;
}
