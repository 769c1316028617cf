#include "CommandLine.h"

namespace {

const char *const kUsage = R"(Usage: vantrel [--help | --version | --copy-database-to URI]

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
  --copy-database-to URI
                 copy the project's SQLite database into the empty PostgreSQL
                 database at URI (postgresql://clerk@db.office.lan:5432/trade), say
                 what was copied and exit; settings.ini's [Options] postgresql=URI
                 then runs the project on the server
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

std::optional<QString> CopyDatabaseTarget(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--copy-database-to"));
    if (at < 1)
        return std::nullopt;
    return arguments.value(at + 1);
}
