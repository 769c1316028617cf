#include "PictureArchive.h"

#include "platform/EngineError.h"
#include "platform/RegularFile.h"
#include "platform/SafeFileWrite.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {

// Deflate cannot do better than about 1032 to 1 (a 258-byte match in as little as two
// bits, plus block overhead), so no stream of N bytes inflates to more than this times N.
// An announced size beyond what the rest of the file could hold is damage, caught before
// anything is allocated for it.
constexpr qint64 MaxInflateRatio = 1032;
constexpr qint64 ReadChunk = 64 * 1024;
// Output grows as the stream delivers it, so a size that lies costs no more memory than
// the bytes that really come out.
constexpr qint64 FirstOutputChunk = 256 * 1024;

constexpr char ansiCodePage[] = "windows-1251";

// The designer writes names in the Windows ANSI code page of its users, Windows-1251.
// Names in plain Latin letters are the same bytes in UTF-8, and a file whose names are
// valid UTF-8 is read as such, as the profile files are.
QString decodeAnsi(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString asUtf8 = utf8(bytes);
    if (!utf8.hasError())
        return asUtf8;
    QStringDecoder ansi(ansiCodePage, QStringConverter::Flag::Stateless);
    if (!ansi.isValid())
        return QString::fromLatin1(bytes);
    return ansi(bytes);
}

QString damaged(const QString &archiveName, const QString &detail)
{
    return QStringLiteral("The picture archive %1 is damaged: %2.").arg(archiveName, detail);
}

QString pictureLabel(qint64 index, const QString &name)
{
    return QStringLiteral("picture %1 (%2)").arg(index).arg(name);
}

// Sequential reading from the device through one buffer, so the input a zlib stream did
// not use is simply the start of the next entry; no seeking back.
class ArchiveReader
{
public:
    ArchiveReader(QIODevice &device, const QString &archiveName)
        : m_device(device), m_archiveName(archiveName),
          m_left(std::max<qint64>(0, device.size() - device.pos()))
    {
    }

    // Bytes of the file not read yet: the most any length read now may claim.
    qint64 left() const { return m_left; }

    // Unread bytes in the buffer, refilled from the device when it is empty; 0 at the end.
    qint64 available()
    {
        if (m_next == m_buffer.size()) {
            m_buffer.resize(ReadChunk);
            const qint64 read = m_device.read(m_buffer.data(), ReadChunk);
            if (read < 0)
                throw EngineError(QStringLiteral("Unable to read the picture archive %1: %2")
                                      .arg(m_archiveName, m_device.errorString()));
            m_buffer.resize(read);
            m_next = 0;
        }
        return m_buffer.size() - m_next;
    }
    const char *data() const { return m_buffer.constData() + m_next; }
    void consume(qint64 count)
    {
        m_next += count;
        m_left -= count;
    }

    // False when the file ends first.
    bool read(char *out, qint64 count)
    {
        while (count > 0) {
            const qint64 have = available();
            if (have == 0)
                return false;
            const qint64 take = std::min(have, count);
            std::copy_n(data(), take, out);
            consume(take);
            out += take;
            count -= take;
        }
        return true;
    }
    std::optional<qint32> readInt32()
    {
        char bytes[4];
        if (!read(bytes, sizeof bytes))
            return std::nullopt;
        return qFromLittleEndian<qint32>(bytes);
    }

private:
    QIODevice &m_device;
    QString m_archiveName;
    QByteArray m_buffer;
    qint64 m_next = 0;
    qint64 m_left;
};

class InflateStream
{
public:
    InflateStream()
    {
        if (inflateInit(&m_stream) != Z_OK)
            throw EngineError(QStringLiteral("Unable to start decompressing pictures."));
    }
    ~InflateStream() { inflateEnd(&m_stream); }
    InflateStream(const InflateStream &) = delete;
    InflateStream &operator=(const InflateStream &) = delete;
    z_stream &operator*() { return m_stream; }

private:
    z_stream m_stream{};
};

// Inflates one zlib stream from the reader's position to its end, which must give exactly
// size bytes; the reader is left on the first byte after the stream.
QByteArray inflateEntry(ArchiveReader &reader, qint32 size, const QString &archiveName,
                        const QString &label)
{
    InflateStream inflater;
    z_stream &stream = *inflater;
    QByteArray out;
    out.resize(std::min<qint64>(size, FirstOutputChunk));
    qint64 produced = 0;
    char probe = 0;
    for (;;) {
        const qint64 input = reader.available();
        if (input == 0)
            throw EngineError(damaged(archiveName, QStringLiteral("the file ends inside the "
                                                                  "compressed data of %1")
                                                       .arg(label)));
        // Once size bytes are out, the stream must end without giving any more: a one-byte
        // probe tells the end of the stream from surplus data.
        const bool probing = produced == size;
        if (!probing && produced == out.size())
            out.resize(std::min<qint64>(size, out.size() * 2));
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(reader.data()));
        stream.avail_in = static_cast<uInt>(input);
        stream.next_out = reinterpret_cast<Bytef *>(probing ? &probe : out.data() + produced);
        stream.avail_out = static_cast<uInt>(probing ? 1 : out.size() - produced);
        const uInt roomBefore = stream.avail_out;

        const int result = inflate(&stream, Z_NO_FLUSH);
        reader.consume(input - stream.avail_in);
        const qint64 written = roomBefore - stream.avail_out;
        if (probing && written > 0)
            throw EngineError(damaged(archiveName, QStringLiteral("%1 decompresses to more "
                                                                  "than the %2 bytes announced")
                                                       .arg(label)
                                                       .arg(size)));
        produced += written;
        if (result == Z_STREAM_END)
            break;
        // Z_BUF_ERROR only means the buffer ran dry: the loop refills it. With input left
        // over it would mean no progress at all, which a sound stream never gives.
        if (result == Z_OK || (result == Z_BUF_ERROR && stream.avail_in == 0))
            continue;
        const QString reason = stream.msg ? QString::fromLatin1(stream.msg)
                                          : QStringLiteral("zlib error %1").arg(result);
        throw EngineError(damaged(archiveName, QStringLiteral("the compressed data of %1 does not "
                                                              "decompress (%2)")
                                                   .arg(label, reason)));
    }
    if (produced < size)
        throw EngineError(damaged(archiveName, QStringLiteral("%1 decompresses to %2 bytes "
                                                              "instead of the %3 announced")
                                                   .arg(label)
                                                   .arg(produced)
                                                   .arg(size)));
    return out;
}

QByteArray encodeAnsi(const QString &name)
{
    QStringEncoder ansi(ansiCodePage, QStringConverter::Flag::Stateless);
    const QByteArray bytes = ansi.isValid() ? QByteArray(ansi(name)) : name.toLatin1();
    // A character the code page lacks, or bytes that would read back as other text, would
    // give the picture a name no form control has.
    if (ansi.hasError() || decodeAnsi(bytes) != name)
        throw EngineError(QStringLiteral("The picture name \"%1\" cannot be written in the "
                                         "Windows-1251 code page.")
                              .arg(name));
    return bytes;
}

void appendInt32(QByteArray &out, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof bytes);
}

} // namespace

std::optional<ArchiveEntryName> SplitArchiveEntryName(const QString &name)
{
    const QStringList parts = name.split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    // Only Latin letters change case here: an extension is compared with five Latin words.
    QString extension = parts[3];
    for (QChar &c : extension) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return ArchiveEntryName{parts[0], parts[1], parts[2], extension};
}

QByteArray PictureFormatOfExtension(const QString &extension)
{
    if (extension == u"bmp")
        return QByteArrayLiteral("bmp");
    if (extension == u"png")
        return QByteArrayLiteral("png");
    if (extension == u"jpg" || extension == u"jpeg")
        return QByteArrayLiteral("jpeg");
    if (extension == u"gif")
        return QByteArrayLiteral("gif");
    return QByteArray();
}

void ReadPictureArchive(QIODevice &device, const QString &archiveName,
                        const ArchiveEntryHandler &onEntry)
{
    ArchiveReader reader(device, archiveName);
    const std::optional<qint32> count = reader.readInt32();
    if (!count)
        throw EngineError(damaged(archiveName, QStringLiteral("it is too short to hold the "
                                                              "number of pictures")));
    for (qint64 index = 1; index <= *count; ++index) {
        if (reader.available() == 0)
            throw EngineError(damaged(archiveName, QStringLiteral("it ends after %1 of the "
                                                                  "%2 pictures it announces")
                                                       .arg(index - 1)
                                                       .arg(*count)));
        const auto headerCut = [&] {
            return EngineError(damaged(
                archiveName, QStringLiteral("it ends inside the header of picture %1").arg(index)));
        };
        const std::optional<qint32> nameLength = reader.readInt32();
        if (!nameLength)
            throw headerCut();
        if (*nameLength < 0 || *nameLength > reader.left())
            throw EngineError(damaged(archiveName, QStringLiteral("the name of picture %1 is "
                                                                  "said to be %2 bytes long, "
                                                                  "but %3 bytes are left")
                                                       .arg(index)
                                                       .arg(*nameLength)
                                                       .arg(reader.left())));
        QByteArray nameBytes(*nameLength, Qt::Uninitialized);
        if (!reader.read(nameBytes.data(), nameBytes.size()))
            throw headerCut();
        ArchiveEntry entry;
        entry.name = decodeAnsi(nameBytes);
        const QString label = pictureLabel(index, entry.name);

        const std::optional<qint32> size = reader.readInt32();
        if (!size)
            throw headerCut();
        if (*size <= 0)
            throw EngineError(damaged(archiveName, QStringLiteral("%1 announces %2 bytes; a "
                                                                  "picture has at least one")
                                                       .arg(label)
                                                       .arg(*size)));
        if (*size > reader.left() * MaxInflateRatio)
            throw EngineError(damaged(archiveName, QStringLiteral("%1 announces %2 bytes, more "
                                                                  "than the %3 bytes left in "
                                                                  "the file can hold")
                                                       .arg(label)
                                                       .arg(*size)
                                                       .arg(reader.left())));
        if (*size > kMaxArchivePictureBytes)
            throw EngineError(QStringLiteral("The picture archive %1 is refused: %2 announces %3 "
                                             "bytes, more than the %4 MB a picture may hold.")
                                  .arg(archiveName, label)
                                  .arg(*size)
                                  .arg(kMaxArchivePictureBytes / (1024 * 1024)));
        entry.data = inflateEntry(reader, *size, archiveName, label);
        onEntry(entry);
    }
}

void ReadPictureArchive(const QString &path, const ArchiveEntryHandler &onEntry)
{
    std::unique_ptr<QFile> file;
    try {
        // Its entries are bounded one by one; the file as a whole may be as large as it is.
        file = OpenRegularFile(path, std::numeric_limits<qint64>::max());
    } catch (const FileReadError &e) {
        throw EngineError(
            QStringLiteral("Unable to open the picture archive %1: %2").arg(path, e.reason()));
    }
    ReadPictureArchive(*file, path, onEntry);
}

std::vector<ArchiveEntry> ReadPictureArchive(const QString &path)
{
    std::vector<ArchiveEntry> entries;
    ReadPictureArchive(path,
                       [&entries](ArchiveEntry &entry) { entries.push_back(std::move(entry)); });
    return entries;
}

std::vector<ArchiveEntry> ReadPictureArchiveBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    std::vector<ArchiveEntry> entries;
    ReadPictureArchive(buffer, QStringLiteral("in memory"),
                       [&entries](ArchiveEntry &entry) { entries.push_back(std::move(entry)); });
    return entries;
}

QByteArray WritePictureArchive(const std::vector<ArchiveEntry> &entries)
{
    constexpr qint64 maxInt32 = std::numeric_limits<qint32>::max();
    if (qint64(entries.size()) > maxInt32)
        throw EngineError(QStringLiteral("Too many pictures for one archive."));
    QByteArray out;
    appendInt32(out, static_cast<qint32>(entries.size()));
    for (const ArchiveEntry &entry : entries) {
        const QByteArray name = encodeAnsi(entry.name);
        if (entry.data.isEmpty())
            throw EngineError(
                QStringLiteral("The picture \"%1\" is empty; an archive cannot hold it.")
                    .arg(entry.name));
        if (entry.data.size() > kMaxArchivePictureBytes)
            throw EngineError(QStringLiteral("The picture \"%1\" is larger than the %2 MB a "
                                             "picture may hold in an archive.")
                                  .arg(entry.name)
                                  .arg(kMaxArchivePictureBytes / (1024 * 1024)));
        if (name.size() > maxInt32)
            throw EngineError(
                QStringLiteral("The picture \"%1\" is too large for an archive.").arg(entry.name));
        QByteArray packed(qsizetype(compressBound(uLong(entry.data.size()))), Qt::Uninitialized);
        uLongf packedSize = uLongf(packed.size());
        const int result = compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
                                     reinterpret_cast<const Bytef *>(entry.data.constData()),
                                     uLong(entry.data.size()), Z_BEST_COMPRESSION);
        if (result != Z_OK)
            throw EngineError(QStringLiteral("Unable to compress the picture \"%1\" (zlib "
                                             "error %2).")
                                  .arg(entry.name)
                                  .arg(result));
        appendInt32(out, static_cast<qint32>(name.size()));
        out.append(name);
        appendInt32(out, static_cast<qint32>(entry.data.size()));
        out.append(packed.constData(), qsizetype(packedSize));
    }
    return out;
}

void WritePictureArchive(const QString &path, const std::vector<ArchiveEntry> &entries)
{
    WriteFileSafely(path, WritePictureArchive(entries));
}
