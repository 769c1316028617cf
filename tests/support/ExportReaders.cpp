#include "ExportReaders.h"

#include "HeadlessChromium.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <cmath>

namespace ExportReaders {

Run run(const QString &program, const QStringList &args, int msecs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    r.ok = p.waitForFinished(msecs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

namespace {

Run office(const QString &folder, const QString &filter, const QString &outdir, const QString &file)
{
    return run(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("/profile"),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter,
         QStringLiteral("--outdir"), outdir, file});
}

} // namespace

QString printed(const QString &path, const QString &folder)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix == u"pdf")
        return path;
    if (suffix == u"html") {
        const QString pdf = QDir(folder).filePath(QFileInfo(path).completeBaseName() +
                                                  QStringLiteral("-shown.pdf"));
        QTemporaryDir profile;
        const Run r = run(QStringLiteral("chromium"),
                          headlessChromiumArguments(profile.path()) +
                              QStringList{QStringLiteral("--no-pdf-header-footer"),
                                          QStringLiteral("--print-to-pdf=") + pdf,
                                          QUrl::fromLocalFile(path).toString()});
        return r.ok && QFile::exists(pdf) ? pdf : QString();
    }
    const QString outdir = QDir(folder).filePath(QStringLiteral("office-") + suffix);
    const Run r = office(folder, QStringLiteral("pdf"), outdir, path);
    const QString made =
        QDir(outdir).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".pdf"));
    return r.ok && QFile::exists(made) ? made : QString();
}

QPointF wordAt(const QString &pdf, const QString &word)
{
    const Run r = run(QStringLiteral("pdftotext"),
                      {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                       QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    static const QRegularExpression tag(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = tag.globalMatch(r.out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(3).startsWith(word))
            return {m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
    return {-1, -1};
}

QString misplacedWords(const QString &shown, const QString &own, const QStringList &words,
                       double tolerance)
{
    QStringList faults;
    for (const QString &word : words) {
        const QPointF at = wordAt(shown, word), expected = wordAt(own, word);
        if (expected.x() < 0)
            faults << QStringLiteral("%1 is not in our own PDF").arg(word);
        else if (std::abs(at.x() - expected.x()) >= tolerance ||
                 std::abs(at.y() - expected.y()) >= tolerance)
            faults << QStringLiteral("%1 at %2,%3 rather than %4,%5")
                          .arg(word)
                          .arg(at.x())
                          .arg(at.y())
                          .arg(expected.x())
                          .arg(expected.y());
    }
    return faults.join(u'\n');
}

QStringList officeCsv(const QString &book, const QString &folder)
{
    const Run r =
        office(folder, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), folder, book);
    QFile csv(QDir(folder).filePath(QFileInfo(book).completeBaseName() + QStringLiteral(".csv")));
    if (!r.ok || !csv.open(QIODevice::ReadOnly))
        return {QStringLiteral("LibreOffice did not read %1: %2").arg(book, r.err)};
    return QString::fromUtf8(csv.readAll()).split(u'\n');
}

} // namespace ExportReaders
