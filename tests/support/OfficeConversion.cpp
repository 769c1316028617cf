#include "OfficeConversion.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <functional>

namespace {

// One start of soffice; empty when it ended with exit code 0 and missingFiles() names
// nothing, else what happened and everything it printed.
QString runOffice(const QStringList &arguments, int timeoutMs, const QString &what,
                  const std::function<QStringList()> &missingFiles)
{
    QProcess office;
    office.start(QStringLiteral("soffice"), arguments);
    const bool started = office.waitForStarted(30000);
    const bool finished = started && office.waitForFinished(timeoutMs);
    if (started && !finished) {
        office.kill();
        office.waitForFinished(10000);
    }
    const QStringList missing = missingFiles();
    const bool cleanExit =
        finished && office.exitStatus() == QProcess::NormalExit && office.exitCode() == 0;
    if (missing.isEmpty() && cleanExit)
        return {};

    QString report = QStringLiteral("soffice ") + what;
    if (!missing.isEmpty())
        report += QStringLiteral(" made no ") + missing.join(QStringLiteral(", "));
    if (!started)
        report += QStringLiteral(": it did not start: ") + office.errorString();
    else if (!finished)
        report += QStringLiteral(": it did not end within %1 s").arg(timeoutMs / 1000);
    else if (office.exitStatus() == QProcess::CrashExit)
        report += QStringLiteral(": it crashed");
    else
        report += QStringLiteral(": exit code %1").arg(office.exitCode());
    return report + QStringLiteral("\n--- its output:\n") +
           QString::fromLocal8Bit(office.readAllStandardOutput()) +
           QStringLiteral("\n--- its errors:\n") +
           QString::fromLocal8Bit(office.readAllStandardError());
}

} // namespace

QString ConvertWithOffice(const QString &profileFolder, const QString &filter,
                          const QString &outFolder, const QStringList &files, int timeoutMs)
{
    const QString profile = QDir(profileFolder).absolutePath();
    const QString userInstallation = QStringLiteral("-env:UserInstallation=") +
                                     QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded);

    // A start on a new profile builds the profile and ends with exit code 81, leaving it to
    // the launcher to start it again with the same arguments, and the conversion to that
    // second start. Built first by a start that converts nothing (and ends without the
    // restart), the profile is there, and the conversion is one plain start.
    if (!QFileInfo(profile).isDir()) {
        const QString failed =
            runOffice({userInstallation, QStringLiteral("--headless"),
                       QStringLiteral("--terminate_after_init")},
                      timeoutMs, QStringLiteral("--terminate_after_init"), [&] {
                          return QFileInfo(profile + QStringLiteral("/user")).isDir()
                                     ? QStringList()
                                     : QStringList(profile + QStringLiteral("/user"));
                      });
        if (!failed.isEmpty())
            return failed;
    }

    const QString extension = filter.section(u':', 0, 0);
    QStringList arguments = {
        userInstallation, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
        filter,           QStringLiteral("--outdir"),   outFolder};
    arguments += files;
    return runOffice(arguments, timeoutMs, QStringLiteral("--convert-to ") + extension, [&] {
        QStringList missing;
        for (const QString &file : files) {
            const QFileInfo made(
                QDir(outFolder).filePath(QFileInfo(file).completeBaseName() + u'.' + extension));
            if (!made.isFile() || made.size() == 0)
                missing.append(made.fileName());
        }
        return missing;
    });
}
