#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A profile (INI) file read and written with the rules of the Windows profile functions:
// sections and keys in file order, names compared without regard to case, blanks around
// names and values trimmed, a value is everything after the first "=", and matching single
// or double quotes around a value are removed. Long values come back whole.
//
// Files in UTF-8 (with or without BOM), UTF-16 LE/BE (with BOM) and Windows-1251 are read;
// a file without a BOM is UTF-8 unless more of its non-ASCII bytes fail to decode as UTF-8
// than decode, so a UTF-8 file with a stray byte stays UTF-8. A save writes the file back
// in the encoding it was read in and its line endings, with every line that was not
// touched byte for byte as it was (undecodable bytes too), so it reads the same way
// afterwards. A new file is written as UTF-8 without BOM.
class IniFile
{
public:
    enum class Encoding
    {
        Utf8,
        Utf8Bom,
        Utf16LE,
        Utf16BE,
        Windows1251
    };

    // Reads path; a missing file reads as empty (and is created by save()). A file that is
    // there but is not read (not a regular file, larger than kMaxProjectFileBytes, or
    // unreadable) reads as empty too, says why in readError(), and is never written over.
    explicit IniFile(const QString &path);
    // Parses bytes as if they were the file at path (for tests and in-memory use).
    IniFile(const QString &path, const QByteArray &bytes);

    const QString &path() const { return m_path; }
    // Why the file at path was not read; empty when it was, or when there is none.
    const QString &readError() const { return m_readError; }
    Encoding encoding() const { return m_encoding; }

    QStringList sectionNames() const;
    bool hasSection(const QString &section) const;
    // Key names of the first section of that name, in file order; lines without "=" are
    // not keys, keys with an empty name are listed as empty texts.
    QStringList keyNames(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = QString()) const;

    // Updates the key's line in place, or appends the key at the end of its section, or
    // appends a new section at the end of the file.
    void setValue(const QString &section, const QString &key, const QString &value);
    // Removes the key's line; nothing happens when there is none.
    void removeKey(const QString &section, const QString &key);

    // The bytes save() would write.
    QByteArray toBytes() const;
    // Writes with WriteFileSafely, so a failed write (a full disk too) leaves the old file
    // as it was. Throws EngineError "Unable to write to <path>", also for a file that was not
    // read.
    void save() const;

private:
    struct Line
    {
        QByteArray raw; // the line's bytes as in the file, without its line break
        QByteArray eol; // its line break as in the file ("\r\n", "\n", "\r" or empty)
        QString text;   // the decoded line
    };
    struct Entry;

    void parse(const QByteArray &bytes);
    static Entry entryOf(const QString &text);
    int findSectionLine(const QString &section) const;
    // The line after the section's last line: the next section's header or the end.
    int sectionEnd(int headerLine) const;
    int findKeyLine(const QString &section, const QString &key) const;
    QByteArray encode(const QString &text) const;
    QByteArray defaultEol() const;
    Line makeLine(const QString &text, const QByteArray &eol) const;
    // A text with line breaks in it becomes several lines, as the file will read back.
    std::vector<Line> makeLines(const QString &text, const QByteArray &lastEol) const;
    void replaceLine(int index, const QString &text);
    void insertLines(int index, const QStringList &texts);
    // Where the first section of each name and its first key of each name stand, by their
    // case-folded names: built when first asked, forgotten when lines move, so that reading
    // every key of a large file takes one pass and not one pass per key.
    struct Index;
    const Index &index() const;

    QString m_path;
    QString m_readError;
    Encoding m_encoding = Encoding::Utf8;
    std::vector<Line> m_lines;
    mutable std::shared_ptr<const Index> m_index;
};
