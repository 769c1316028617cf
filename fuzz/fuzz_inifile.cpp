// INI files in every encoding: reading never fails, an untouched file is written back byte
// for byte, and a new section changes neither the encoding nor any value already there.
#include "FuzzInput.h"
#include "platform/IniFile.h"

#include <QHash>

#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    IniFile ini(QStringLiteral("fuzz.ini"), bytes);
    FuzzCheck(ini.toBytes() == bytes, "an untouched file is written back as it was");

    QHash<std::pair<QString, QString>, QString> values;
    for (const QString &section : ini.sectionNames()) {
        for (const QString &key : ini.keyNames(section)) {
            const std::pair<QString, QString> name{section, key};
            if (!values.contains(name))
                values.insert(name, ini.value(section, key));
        }
    }

    const IniFile::Encoding encoding = ini.encoding();
    ini.setValue(QStringLiteral("Fuzz Added"), QStringLiteral("key"), QStringLiteral("Значение"));
    const IniFile saved(QStringLiteral("fuzz.ini"), ini.toBytes());
    FuzzCheck(saved.encoding() == encoding, "a save keeps the file's encoding");
    if (encoding != IniFile::Encoding::Windows1251) {
        // Windows-1251 without ICU stands in as Latin-1, which cannot hold the text.
        FuzzCheck(saved.value(QStringLiteral("fuzz added"), QStringLiteral("KEY")) ==
                      QStringLiteral("Значение"),
                  "the new value reads back");
    }
    // In UTF-16 a stray odd byte at the end is padded when a line follows it, which changes
    // that last line; everything else must read as before.
    const bool padded =
        (encoding == IniFile::Encoding::Utf16LE || encoding == IniFile::Encoding::Utf16BE) &&
        bytes.size() % 2 != 0;
    if (!padded) {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (it.key().first.compare(QStringLiteral("Fuzz Added"), Qt::CaseInsensitive) == 0)
                continue;
            FuzzCheck(saved.value(it.key().first, it.key().second) == it.value(),
                      "a new section changes no other value");
        }
    }
    return 0;
}
