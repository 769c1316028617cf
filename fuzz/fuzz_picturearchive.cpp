// graphics.dll: a damaged archive is an error, never a crash, and what reads back from an
// archive writes and reads again as the same entries.
#include "FuzzInput.h"
#include "platform/EngineError.h"
#include "project/PictureArchive.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = FuzzBytes(data, size);
    std::vector<ArchiveEntry> entries;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        ReadPictureArchive(buffer, QStringLiteral("graphics.dll"), [&](ArchiveEntry &entry) {
            if (const auto name = SplitArchiveEntryName(entry.name))
                PictureFormatOfExtension(name->extension);
            entries.push_back(entry);
        });
    } catch (const EngineError &) {
        // A damaged archive: the entries before the damage were delivered.
    }
    try {
        const std::vector<ArchiveEntry> again =
            ReadPictureArchiveBytes(WritePictureArchive(entries));
        FuzzCheck(again.size() == entries.size(), "a written archive holds every entry");
        for (std::size_t i = 0; i < entries.size(); ++i) {
            FuzzCheck(again[i].name == entries[i].name, "entry names survive a write");
            FuzzCheck(again[i].data == entries[i].data, "entry data survive a write");
        }
    } catch (const EngineError &) {
        // An entry the layout cannot hold (no data, a name outside the code page).
    }
    return 0;
}
