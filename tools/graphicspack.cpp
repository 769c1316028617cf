// graphicspack: packs the pictures of a project's static images into its graphics.dll, and
// lists what an archive holds.
//
//   graphicspack pack OUT.dll [NAME=]FILE...
//   graphicspack list IN.dll
//
// Each picture goes in under a name of four parts, prefix.form.image.ext: the engine puts
// it on the image control `image` of the form `form` and passes over an entry named any
// other way, so the tool refuses such a name rather than pack a picture nobody would see.
// The prefix is free. Give the whole name before "=", or let it come from the file's name:
// frmMain.imgLogo.png is packed as pictures.frmMain.imgLogo.png, a file named with all four
// parts keeps its name. Every picture is decoded before anything is written, since one the
// engine cannot read would stop it loading the rest of the archive.

#include "platform/EngineError.h"
#include "project/PictureArchive.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTextStream>

namespace {

constexpr char usage[] = "usage: graphicspack pack OUT.dll [NAME=]FILE...\n"
                         "       graphicspack list IN.dll\n";

struct Console
{
    QTextStream out{stdout};
    QTextStream err{stderr};
};

// Why the engine would pass over an entry of this name, or empty text when it would not.
QString skipReason(const QString &name)
{
    const std::optional<ArchiveEntryName> parts = SplitArchiveEntryName(name);
    if (!parts)
        return QStringLiteral("the name is not prefix.form.image.ext (the engine places a "
                              "picture by its form and image parts)");
    if (PictureFormatOfExtension(parts->extension).isEmpty())
        return QStringLiteral("\"%1\" is not bmp, png, jpg, jpeg or gif").arg(parts->extension);
    return QString();
}

ArchiveEntry entryOf(const QString &argument)
{
    ArchiveEntry entry;
    QString path = argument;
    const qsizetype equals = argument.indexOf(u'=');
    // A file whose own name holds "=" is still a file.
    const bool named = equals > 0 && !QFileInfo::exists(argument);
    if (named) {
        entry.name = argument.left(equals);
        path = argument.mid(equals + 1);
    } else {
        entry.name = QFileInfo(argument).fileName();
        if (entry.name.count(u'.') == 2)
            entry.name.prepend(QStringLiteral("pictures."));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EngineError(QStringLiteral("Unable to read %1: %2").arg(path, file.errorString()));
    entry.data = file.readAll();

    const QString reason = skipReason(entry.name);
    if (!reason.isEmpty())
        throw EngineError(
            QStringLiteral("%1: the engine would skip the picture \"%2\": %3; %4")
                .arg(path, entry.name, reason,
                     named ? QStringLiteral("give NAME as prefix.form.image.ext, for example "
                                            "pictures.frmMain.imgLogo.png")
                           : QStringLiteral("name the file form.image.ext or give "
                                            "NAME=FILE with NAME as prefix.form.image.ext")));
    const QByteArray format =
        PictureFormatOfExtension(SplitArchiveEntryName(entry.name)->extension);
    QImage image;
    if (!image.loadFromData(entry.data, format.constData()))
        throw EngineError(QStringLiteral("%1 is not a %2 picture the engine can read")
                              .arg(path, QString::fromLatin1(format)));
    return entry;
}

int pack(Console &console, const QStringList &arguments)
{
    if (arguments.size() < 2) {
        console.err << usage << Qt::flush;
        return 2;
    }
    std::vector<ArchiveEntry> entries;
    QSet<QString> targets;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        entries.push_back(entryOf(arguments[i]));
        const std::optional<ArchiveEntryName> parts = SplitArchiveEntryName(entries.back().name);
        const QString target = parts->formName + u'.' + parts->imageName;
        if (targets.contains(target))
            console.err << "warning: " << target << " gets more than one picture; the control "
                        << "shows the last one (" << entries.back().name << ")" << Qt::endl;
        targets.insert(target);
    }
    WritePictureArchive(arguments[0], entries);
    for (const ArchiveEntry &entry : entries)
        console.out << entry.data.size() << '\t' << entry.name << '\n';
    return 0;
}

int list(Console &console, const QStringList &arguments)
{
    if (arguments.size() != 1) {
        console.err << usage << Qt::flush;
        return 2;
    }
    ReadPictureArchive(arguments[0], [&console](ArchiveEntry &entry) {
        console.out << entry.data.size() << '\t' << entry.name;
        const QString reason = skipReason(entry.name);
        if (!reason.isEmpty())
            console.out << "\t(skipped by the engine: " << reason << ')';
        console.out << '\n';
        console.out.flush();
    });
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The application object gives the picture decoders their plug-ins.
    QCoreApplication application(argc, argv);
    Console console;
    QStringList arguments = application.arguments().mid(1);
    if (arguments.isEmpty()) {
        console.err << usage << Qt::flush;
        return 2;
    }
    const QString command = arguments.takeFirst();
    try {
        if (command == u"pack")
            return pack(console, arguments);
        if (command == u"list")
            return list(console, arguments);
        console.err << usage << Qt::flush;
        return 2;
    } catch (const EngineError &error) {
        console.out.flush();
        console.err << "graphicspack: " << error.message() << Qt::endl;
        return 1;
    }
}
