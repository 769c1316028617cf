#include "IniFile.h"

#include "EngineError.h"
#include "RegularFile.h"
#include "SafeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

// What a line means. The views point into the decoded text of the line they came from and
// are only used while that line is left alone.
struct IniFile::Entry
{
    enum Kind
    {
        Other,
        Section,
        Key
    };
    Kind kind = Other;
    QStringView name;
    QStringView value;
};

struct IniFile::Index
{
    struct Section
    {
        int header = 0;
        QHash<QString, int> keys; // the line of the first key of each name
    };
    QHash<QString, Section> sections; // the first section of each name
};

namespace {

constexpr char utf8Bom[] = "\xEF\xBB\xBF";
constexpr char utf16LEBom[] = "\xFF\xFE";
constexpr char utf16BEBom[] = "\xFE\xFF";
constexpr char windows1251[] = "windows-1251";

bool isUtf16(IniFile::Encoding encoding)
{
    return encoding == IniFile::Encoding::Utf16LE || encoding == IniFile::Encoding::Utf16BE;
}

// The profile functions trim spaces and tabs; the other ASCII blanks are taken along so
// that a stray form feed does not become part of a name.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

bool sameName(QStringView a, QStringView b)
{
    // Qt's case-insensitive comparison folds case per Unicode, so Cyrillic names match too.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray bomOf(IniFile::Encoding encoding)
{
    switch (encoding) {
    case IniFile::Encoding::Utf8Bom:
        return QByteArray(utf8Bom);
    case IniFile::Encoding::Utf16LE:
        return QByteArray(utf16LEBom);
    case IniFile::Encoding::Utf16BE:
        return QByteArray(utf16BEBom);
    case IniFile::Encoding::Utf8:
    case IniFile::Encoding::Windows1251:
        break;
    }
    return QByteArray();
}

// Stateless, so that a line cut in the middle of a character decodes to a replacement
// character instead of being held back, and one decoder can serve every line.
constexpr auto decoderFlags =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

QStringDecoder decoderFor(IniFile::Encoding encoding)
{
    switch (encoding) {
    case IniFile::Encoding::Utf16LE:
        return QStringDecoder(QStringConverter::Utf16LE, decoderFlags);
    case IniFile::Encoding::Utf16BE:
        return QStringDecoder(QStringConverter::Utf16BE, decoderFlags);
    case IniFile::Encoding::Windows1251: {
        // Qt has windows-1251 only when it is built with ICU; without it Latin-1 at least
        // keeps every byte apart.
        QStringDecoder decoder(windows1251, decoderFlags);
        if (decoder.isValid())
            return decoder;
        return QStringDecoder(QStringConverter::Latin1, decoderFlags);
    }
    case IniFile::Encoding::Utf8:
    case IniFile::Encoding::Utf8Bom:
        break;
    }
    return QStringDecoder(QStringConverter::Utf8, decoderFlags);
}

QStringEncoder encoderFor(IniFile::Encoding encoding)
{
    constexpr auto flags = QStringConverter::Flag::Stateless;
    switch (encoding) {
    case IniFile::Encoding::Utf16LE:
        return QStringEncoder(QStringConverter::Utf16LE, flags);
    case IniFile::Encoding::Utf16BE:
        return QStringEncoder(QStringConverter::Utf16BE, flags);
    case IniFile::Encoding::Windows1251: {
        QStringEncoder encoder(windows1251, flags);
        if (encoder.isValid())
            return encoder;
        return QStringEncoder(QStringConverter::Latin1, flags);
    }
    case IniFile::Encoding::Utf8:
    case IniFile::Encoding::Utf8Bom:
        break;
    }
    return QStringEncoder(QStringConverter::Utf8, flags);
}

// Length of the well-formed UTF-8 sequence at i (2 to 4 bytes), or 0 when the bytes there
// are not one: a stray continuation byte, a lead byte without its continuations, an
// overlong form, a surrogate or a code point above U+10FFFF.
qsizetype utf8SequenceAt(const QByteArray &bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return k < bytes.size() ? uchar(bytes[k]) : uchar(0); };
    const uchar lead = at(i);
    qsizetype length = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (qsizetype k = 2; k < length; ++k) {
        if (at(i + k) < 0x80 || at(i + k) > 0xBF)
            return 0;
    }
    return length;
}

// Without a BOM a file is UTF-8 unless more of its non-ASCII bytes fail to decode as
// UTF-8 than form UTF-8 sequences: one stray byte in a UTF-8 file does not turn every other line
// into Windows-1251 letters. Windows-1251 text almost never forms a UTF-8 sequence, as its letters
// are not followed by the rare signs 0x80-0xBF a sequence would need.
IniFile::Encoding detectEncoding(const QByteArray &bytes)
{
    if (bytes.startsWith(utf8Bom))
        return IniFile::Encoding::Utf8Bom;
    if (bytes.startsWith(utf16LEBom))
        return IniFile::Encoding::Utf16LE;
    if (bytes.startsWith(utf16BEBom))
        return IniFile::Encoding::Utf16BE;
    qsizetype sequences = 0;
    qsizetype strays = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        if (uchar(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const qsizetype length = utf8SequenceAt(bytes, i);
        if (length == 0) {
            ++strays;
            ++i;
        } else {
            ++sequences;
            i += length;
        }
    }
    return strays > sequences ? IniFile::Encoding::Windows1251 : IniFile::Encoding::Utf8;
}

struct RawLine
{
    QByteArray raw;
    QByteArray eol;
};

// Cuts bytes (after the BOM) into lines at "\r\n", "\n" or a lone "\r", looking at whole
// code units so that a UTF-16 line break is found and a byte 0x0A inside some other
// UTF-16 character is not. A stray odd byte at the end of UTF-16 stays in the last line.
std::vector<RawLine> splitLines(const QByteArray &bytes, qsizetype start, bool utf16, bool be)
{
    const qsizetype width = utf16 ? 2 : 1;
    const qsizetype size = bytes.size();
    const qsizetype unitsEnd = size - (size - start) % width;
    const auto unitAt = [&](qsizetype i) -> char16_t {
        if (width == 1)
            return uchar(bytes[i]);
        const char16_t first = uchar(bytes[i]);
        const char16_t second = uchar(bytes[i + 1]);
        return be ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    };

    std::vector<RawLine> lines;
    qsizetype lineStart = start;
    qsizetype i = start;
    while (i < unitsEnd) {
        const char16_t unit = unitAt(i);
        if (unit != u'\r' && unit != u'\n') {
            i += width;
            continue;
        }
        qsizetype eolEnd = i + width;
        if (unit == u'\r' && eolEnd < unitsEnd && unitAt(eolEnd) == u'\n')
            eolEnd += width;
        lines.push_back({bytes.sliced(lineStart, i - lineStart), bytes.sliced(i, eolEnd - i)});
        lineStart = i = eolEnd;
    }
    if (lineStart < size)
        lines.push_back({bytes.sliced(lineStart), QByteArray()});
    return lines;
}

// Cuts a text to be written into lines the same way the reader will cut the file, so that
// a value holding a line break is kept in memory as it will read back.
std::vector<std::pair<QString, QString>> splitText(const QString &text)
{
    std::vector<std::pair<QString, QString>> pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        const qsizetype breakLength =
            (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        pieces.emplace_back(text.mid(start, i - start), text.mid(i, breakLength));
        i += breakLength - 1;
        start = i + 1;
    }
    pieces.emplace_back(text.mid(start), QString());
    return pieces;
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    if (!QFileInfo::exists(path))
        return;
    try {
        parse(ReadRegularFile(path));
    } catch (const FileReadError &e) {
        m_readError = e.message();
    }
}

IniFile::IniFile(const QString &path, const QByteArray &bytes) : m_path(path)
{
    parse(bytes);
}

void IniFile::parse(const QByteArray &bytes)
{
    m_index.reset();
    m_encoding = detectEncoding(bytes);
    const QByteArray bom = bomOf(m_encoding);
    QStringDecoder decoder = decoderFor(m_encoding);
    const auto raws =
        splitLines(bytes, bom.size(), isUtf16(m_encoding), m_encoding == Encoding::Utf16BE);
    m_lines.clear();
    m_lines.reserve(raws.size());
    for (const RawLine &raw : raws)
        m_lines.push_back({raw.raw, raw.eol, decoder.decode(raw.raw)});
}

IniFile::Entry IniFile::entryOf(const QString &text)
{
    const QStringView line = trimBlanks(text);
    if (line.startsWith(u'[')) {
        // Text after the closing bracket is ignored. A "[" without one does not open a
        // section; the line is then read like any other.
        const qsizetype close = line.indexOf(u']');
        if (close > 0)
            return {Entry::Section, trimBlanks(line.sliced(1, close - 1)), QStringView()};
    }
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return {};
    QStringView value = trimBlanks(line.sliced(equals + 1));
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        value = value.sliced(1, value.size() - 2);
    }
    return {Entry::Key, trimBlanks(line.first(equals)), value};
}

// Qt's case-insensitive comparison folds each character as toCaseFolded() does, so names
// that compare equal fold to the same text.
const IniFile::Index &IniFile::index() const
{
    if (m_index)
        return *m_index;
    auto index = std::make_shared<Index>();
    Index::Section *current = nullptr; // null before the first section and in repeated ones
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const Entry entry = entryOf(m_lines[i].text);
        if (entry.kind == Entry::Section) {
            const QString name = entry.name.toString().toCaseFolded();
            current = index->sections.contains(name)
                          ? nullptr
                          : &index->sections.insert(name, Index::Section{i, {}}).value();
        } else if (entry.kind == Entry::Key && current) {
            const QString name = entry.name.toString().toCaseFolded();
            if (!current->keys.contains(name))
                current->keys.insert(name, i);
        }
    }
    m_index = std::move(index);
    return *m_index;
}

int IniFile::findSectionLine(const QString &section) const
{
    const Index &i = index();
    const auto it = i.sections.constFind(trimBlanks(section).toString().toCaseFolded());
    return it == i.sections.cend() ? -1 : it->header;
}

int IniFile::sectionEnd(int headerLine) const
{
    int i = headerLine + 1;
    while (i < int(m_lines.size()) && entryOf(m_lines[i].text).kind != Entry::Section)
        ++i;
    return i;
}

int IniFile::findKeyLine(const QString &section, const QString &key) const
{
    const Index &i = index();
    const auto it = i.sections.constFind(trimBlanks(section).toString().toCaseFolded());
    if (it == i.sections.cend())
        return -1;
    return it->keys.value(trimBlanks(key).toString().toCaseFolded(), -1);
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    QSet<QString> seen;
    for (const Line &line : m_lines) {
        const Entry entry = entryOf(line.text);
        if (entry.kind != Entry::Section)
            continue;
        const QString name = entry.name.toString();
        if (!seen.contains(name.toCaseFolded())) {
            seen.insert(name.toCaseFolded());
            names.append(name);
        }
    }
    return names;
}

bool IniFile::hasSection(const QString &section) const
{
    return findSectionLine(section) >= 0;
}

QStringList IniFile::keyNames(const QString &section) const
{
    QStringList names;
    QSet<QString> seen;
    const int header = findSectionLine(section);
    if (header < 0)
        return names;
    for (int i = header + 1; i < int(m_lines.size()); ++i) {
        const Entry entry = entryOf(m_lines[i].text);
        if (entry.kind == Entry::Section)
            break;
        if (entry.kind != Entry::Key)
            continue;
        // Only the first key of a name is ever read, so a repeated one is listed once.
        const QString name = entry.name.isEmpty() ? QStringLiteral("") : entry.name.toString();
        if (!seen.contains(name.toCaseFolded())) {
            seen.insert(name.toCaseFolded());
            names.append(name);
        }
    }
    return names;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return findKeyLine(section, key) >= 0;
}

QString IniFile::value(const QString &section, const QString &key,
                       const QString &defaultValue) const
{
    const int line = findKeyLine(section, key);
    if (line < 0)
        return defaultValue;
    const QStringView value = entryOf(m_lines[line].text).value;
    // Present but empty is not absent: callers tell the two apart with isNull().
    return value.isEmpty() ? QStringLiteral("") : value.toString();
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = trimBlanks(section).toString();
    const QString keyName = trimBlanks(key).toString();

    const int keyLine = findKeyLine(sectionName, keyName);
    if (keyLine >= 0) {
        // The key keeps the spelling it has in the file.
        const QString name = entryOf(m_lines[keyLine].text).name.toString();
        replaceLine(keyLine, name + u'=' + value);
        return;
    }

    const int header = findSectionLine(sectionName);
    if (header >= 0) {
        // After the section's last non-blank line, so that the blank lines that set it
        // apart from the next section stay where they are.
        int after = header;
        const int end = sectionEnd(header);
        for (int i = header + 1; i < end; ++i) {
            if (!trimBlanks(m_lines[i].text).isEmpty())
                after = i;
        }
        insertLines(after + 1, {keyName + u'=' + value});
        return;
    }

    insertLines(int(m_lines.size()), {u'[' + sectionName + u']', keyName + u'=' + value});
}

void IniFile::removeKey(const QString &section, const QString &key)
{
    const int header = findSectionLine(section);
    if (header < 0)
        return;
    // Every line of the key goes, not only the first: a repeated key would otherwise show
    // up again as soon as the first one is removed.
    const QStringView name = trimBlanks(key);
    for (int i = sectionEnd(header) - 1; i > header; --i) {
        const Entry entry = entryOf(m_lines[i].text);
        if (entry.kind == Entry::Key && sameName(entry.name, name)) {
            m_lines.erase(m_lines.begin() + i);
            m_index.reset();
        }
    }
}

QByteArray IniFile::toBytes() const
{
    QByteArray bytes = bomOf(m_encoding);
    qsizetype size = bytes.size();
    for (const Line &line : m_lines)
        size += line.raw.size() + line.eol.size();
    bytes.reserve(size);
    for (const Line &line : m_lines) {
        bytes += line.raw;
        bytes += line.eol;
    }
    return bytes;
}

void IniFile::save() const
{
    const auto failure = [this] {
        return EngineError(
            QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(m_path)));
    };

    // The temporary file is renamed over the old one, and a rename would replace a file
    // that is itself read-only; the profile functions refuse to write to it.
    // What could not be read is not known, so it is not replaced.
    if (!m_readError.isEmpty())
        throw failure();
    const QFileInfo info(m_path);
    if (info.isDir() || (info.exists() && !info.isWritable()))
        throw failure();

    WriteFileSafely(m_path, toBytes());
}

QByteArray IniFile::encode(const QString &text) const
{
    QStringEncoder encoder = encoderFor(m_encoding);
    return encoder.encode(text);
}

QByteArray IniFile::defaultEol() const
{
    for (const Line &line : m_lines) {
        if (!line.eol.isEmpty())
            return line.eol;
    }
    // The files come from Windows.
    return encode(QStringLiteral("\r\n"));
}

IniFile::Line IniFile::makeLine(const QString &text, const QByteArray &eol) const
{
    QStringDecoder decoder = decoderFor(m_encoding);
    const QByteArray raw = encode(text);
    // Kept as it reads back, in case the encoding cannot hold every character.
    return {raw, eol, decoder.decode(raw)};
}

std::vector<IniFile::Line> IniFile::makeLines(const QString &text, const QByteArray &lastEol) const
{
    std::vector<Line> lines;
    const auto pieces = splitText(text);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const bool last = i + 1 == pieces.size();
        lines.push_back(makeLine(pieces[i].first, last ? lastEol : encode(pieces[i].second)));
    }
    return lines;
}

void IniFile::replaceLine(int index, const QString &text)
{
    std::vector<Line> lines = makeLines(text, m_lines[index].eol);
    // A key's line rewritten as one line under its own name moves nothing.
    if (lines.size() > 1 || entryOf(lines.front().text).kind != Entry::Key)
        m_index.reset();
    m_lines[index] = std::move(lines.front());
    m_lines.insert(m_lines.begin() + index + 1, std::make_move_iterator(lines.begin() + 1),
                   std::make_move_iterator(lines.end()));
}

void IniFile::insertLines(int index, const QStringList &texts)
{
    m_index.reset();
    const QByteArray eol = defaultEol();
    if (index > 0 && m_lines[index - 1].eol.isEmpty()) {
        // Only the file's last line can lack a line break. In UTF-16 it may end in a stray
        // byte, which is padded to a whole code unit so the new lines stay readable.
        Line &previous = m_lines[index - 1];
        if (isUtf16(m_encoding) && previous.raw.size() % 2 != 0)
            previous.raw.append('\0');
        previous.eol = eol;
    }
    for (const QString &text : texts) {
        std::vector<Line> lines = makeLines(text, eol);
        m_lines.insert(m_lines.begin() + index, std::make_move_iterator(lines.begin()),
                       std::make_move_iterator(lines.end()));
        index += int(lines.size());
    }
}
