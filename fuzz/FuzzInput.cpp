#include "FuzzInput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>

namespace {

constexpr qsizetype kMaxNesting = 1000000;
constexpr qsizetype kMaxExpanded = 16 * 1024 * 1024;

// The "#!nest" form described in the header, or the bytes as they are.
QByteArray expandNesting(const QByteArray &bytes)
{
    if (!bytes.startsWith("#!nest "))
        return bytes;
    const qsizetype eol = bytes.indexOf('\n');
    if (eol < 0)
        return bytes;
    const QByteArray header = bytes.mid(7, eol - 7).trimmed();
    const qsizetype space = header.indexOf(' ');
    const QByteArray digits = header.left(space);
    bool ok = !digits.isEmpty() && std::all_of(digits.cbegin(), digits.cend(),
                                               [](char c) { return c >= '0' && c <= '9'; });
    const qsizetype count = ok ? digits.toLongLong(&ok) : 0;
    const QByteArray tagText = space < 0 ? QByteArray() : header.mid(space + 1).trimmed();
    const QByteArray tag = tagText.split(' ').front();
    if (!ok || count < 0 || count > kMaxNesting || tag.isEmpty() || tagText.contains('<') ||
        tagText.contains('>') || tagText.contains('/'))
        return bytes;
    const QByteArray open = '<' + tagText + '>';
    const QByteArray close = "</" + tag + '>';
    const bool numbered = open.contains("{}");
    const QList<QByteArray> parts = bytes.mid(eol + 1).split('\x01');
    const qsizetype levelDigits = open.count("{}") * 7; // 1,000,000 at most
    const qsizetype size = count * (open.size() + close.size() + levelDigits) + bytes.size();
    if (size > kMaxExpanded)
        return bytes;
    QByteArray out;
    out.reserve(size);
    out += parts.value(0);
    for (qsizetype i = 0; i < count; ++i)
        out += numbered ? QByteArray(open).replace("{}", QByteArray::number(i + 1)) : open;
    out += parts.value(1);
    for (qsizetype i = 0; i < count; ++i)
        out += close;
    for (qsizetype i = 2; i < parts.size(); ++i)
        out += parts[i];
    return out;
}

[[noreturn]] void cannot(const char *what, const QString &path)
{
    std::fprintf(stderr, "cannot %s %s\n", what, qPrintable(path));
    std::abort();
}

void makeFifo(const QString &path)
{
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        cannot("make the FIFO", path);
}

void linkToDevice(const QString &path)
{
    if (!QFile::link(QStringLiteral("/dev/zero"), path))
        cannot("link to /dev/zero from", path);
}

} // namespace

QByteArray FuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QByteArray FuzzDocument(const uint8_t *data, size_t size)
{
    return expandNesting(FuzzBytes(data, size));
}

QString WriteFuzzFile(const QString &fileName, const QByteArray &bytes)
{
    // One folder for the whole run; the fuzzer calls from one thread.
    static QTemporaryDir folder;
    static bool neighbours = false;
    if (!neighbours) {
        makeFifo(folder.filePath(QStringLiteral("fifo.") + fileName));
        linkToDevice(folder.filePath(QStringLiteral("zero.") + fileName));
        neighbours = true;
    }
    const QString path = folder.filePath(fileName);
    QFile::remove(path);
    if (bytes.startsWith("#!fifo\n") || bytes == "#!fifo") {
        makeFifo(path);
        return path;
    }
    if (bytes.startsWith("#!device\n") || bytes == "#!device") {
        linkToDevice(path);
        return path;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        cannot("write the fuzz input to", path);
    return path;
}

void FuzzCheck(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}
