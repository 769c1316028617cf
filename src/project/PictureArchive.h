#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QIODevice;

// graphics.dll: not a program library but the pictures of the forms' static images, one
// zlib stream per picture file, each tagged with the form and the image control it belongs
// to. All integers are 32-bit signed little-endian:
//
//   count                                   entries that follow; 0 or less means none
//   count times:
//     name length, name                     ANSI (Windows-1251) bytes, no terminator
//     size                                  bytes of the picture file, greater than 0
//     zlib stream                           its compressed length is not stored: the next
//                                           entry begins right after the stream's end
//
// Reading only unpacks the files; which control shows a picture, and decoding it, is the
// business of the form that owns the control.

// The largest picture file an entry may hold, 64 MB: more than any picture on a form needs
// (a 24-bit bitmap of 4,000 by 5,000 pixels is 60 MB, and Qt decodes no picture of more than
// 128 MB). An entry announcing more is refused before anything is inflated, so an archive
// from elsewhere cannot make the start-up spend gigabytes and seconds on one entry.
inline constexpr qint32 kMaxArchivePictureBytes = 64 * 1024 * 1024;

struct ArchiveEntry
{
    QString name;
    QByteArray data; // the picture file as it was packed
};

// The four parts of an entry name prefix.form.image.ext.
struct ArchiveEntryName
{
    QString prefix;    // not used
    QString formName;  // component name of the form, compared exactly
    QString imageName; // component name of a TdbImage on that form
    QString extension; // Latin letters lower-cased: "bmp", "png", "jpg", "jpeg", "gif"
};

// Splits at every point; nothing unless there are exactly four parts (empty parts count).
std::optional<ArchiveEntryName> SplitArchiveEntryName(const QString &name);

// The picture decoder's format name ("bmp", "png", "jpeg" or "gif", as QImageReader and
// PictureBox name them) for an entry's lower-cased extension, or empty when the extension is
// not one of the five: such entries are skipped.
QByteArray PictureFormatOfExtension(const QString &extension);

// Reads every entry in file order and hands each to onEntry as soon as it is unpacked, so
// the pictures before a damaged entry are still delivered. Throws EngineError when the file
// cannot be read or is damaged (an entry running past the end of the file, a stream that
// does not inflate, a stream holding fewer or more bytes than its entry announces), or when
// an entry announces more than kMaxArchivePictureBytes; no entry is ever inflated past what
// it announces.
// archiveName names the file in messages.
using ArchiveEntryHandler = std::function<void(ArchiveEntry &entry)>;
void ReadPictureArchive(QIODevice &device, const QString &archiveName,
                        const ArchiveEntryHandler &onEntry);
void ReadPictureArchive(const QString &path, const ArchiveEntryHandler &onEntry);
// All entries at once; nothing when the archive is damaged (the EngineError says why).
std::vector<ArchiveEntry> ReadPictureArchive(const QString &path);
std::vector<ArchiveEntry> ReadPictureArchiveBytes(const QByteArray &bytes);

// The archive holding these entries in this order. Throws EngineError for an entry without
// data (the layout cannot hold an empty picture) or with more than kMaxArchivePictureBytes,
// or with a name that the ANSI code page cannot write.
QByteArray WritePictureArchive(const std::vector<ArchiveEntry> &entries);
// Writes with WriteFileSafely: a failure, a full disk too, leaves the old archive as it was.
void WritePictureArchive(const QString &path, const std::vector<ArchiveEntry> &entries);
