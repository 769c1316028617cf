#include "CopyDatabaseCommand.h"

#include "DatabaseLocation.h"
#include "platform/EngineError.h"
#include "platform/PathIgnoringCase.h"
#include "platform/PgConnection.h"
#include "platform/SqliteConnection.h"
#include "project/DatabaseCopy.h"

#include <QFileInfo>

namespace {

void say(std::FILE *to, const QString &text)
{
    std::fputs((text + u'\n').toLocal8Bit().constData(), to);
}

} // namespace

int RunCopyDatabase(const QString &projectFolder, const QString &uri, std::FILE *out,
                    std::FILE *err)
{
    try {
        const QString settings =
            FindPathIgnoringCase(projectFolder, QStringLiteral("settings.ini"));
        QString file = FindPathIgnoringCase(projectFolder, QStringLiteral("sqlite.db"));
        if (const QString configured = ReadDatabaseLocation(settings, nullptr);
            !configured.isEmpty())
            file = ConfiguredDatabasePath(projectFolder, configured);
        // A missing file would be created empty by opening it: there is nothing to copy.
        if (!QFileInfo(file).isFile())
            throw EngineError(QStringLiteral("The database file is not found.\n") + file);
        SqliteConnection source;
        source.open(file);
        PgConnection target;
        target.open(uri);
        const DatabaseCopyReport report = CopyDatabase(
            source, target, FindPathIgnoringCase(projectFolder, QStringLiteral("tables.ini")));
        say(out, QStringLiteral("Copied %1 into %2:").arg(file, target.serverName()));
        for (const QString &line : report.tables)
            say(out, QStringLiteral("  ") + line);
        say(out,
            QStringLiteral("%1 rows in %2 tables.").arg(report.rows).arg(report.tables.size()));
        return std::fflush(out) == 0 ? 0 : 1;
    } catch (const EngineError &e) {
        say(err, QStringLiteral("vantrel: ") + e.message());
    } catch (const std::exception &e) {
        say(err, QStringLiteral("vantrel: ") + QString::fromLocal8Bit(e.what()));
    }
    return 1;
}
