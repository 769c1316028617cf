#include "platform/EngineError.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Encoding = IniFile::Encoding;

const QString absent = u"(absent)"_s;

// A byte string from a literal, embedded NUL bytes included.
template <std::size_t N> QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, qsizetype(N - 1));
}

// The test encodes its files itself rather than through Qt's codecs, so that a wrong codec
// in the reader cannot hide behind the same wrong codec here.
QByteArray cp1251(QStringView text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            out += char(u);
        else if (u >= 0x0410 && u <= 0x044F)
            out += char(0xC0 + (u - 0x0410));
        else if (u == 0x0401)
            out += char(0xA8);
        else if (u == 0x0451)
            out += char(0xB8);
        else
            out += '?';
    }
    return out;
}

QByteArray utf16(QStringView text, bool bigEndian)
{
    QByteArray out;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

QByteArray encodeAs(Encoding encoding, QStringView text)
{
    switch (encoding) {
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        return text.toUtf8();
    case Encoding::Utf16LE:
        return utf16(text, false);
    case Encoding::Utf16BE:
        return utf16(text, true);
    case Encoding::Windows1251:
        return cp1251(text);
    }
    return QByteArray();
}

QByteArray bomFor(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8Bom:
        return bytes("\xEF\xBB\xBF");
    case Encoding::Utf16LE:
        return bytes("\xFF\xFE");
    case Encoding::Utf16BE:
        return bytes("\xFE\xFF");
    case Encoding::Utf8:
    case Encoding::Windows1251:
        break;
    }
    return QByteArray();
}

// A line left alone by the edits whose bytes would change if it were decoded and encoded
// again, so a writer that re-encodes lines it did not touch is caught. UTF-8 without BOM
// has no such bytes (one invalid byte makes the file Windows-1251), so there the line
// holds a NUL byte and a tab instead.
QByteArray probeLine(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return bytes("; nul \0 and\ttab ");
    case Encoding::Utf8Bom:
        return bytes("; broken \xC3\x28 and \xFF");
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        // An unpaired surrogate.
        return encodeAs(encoding, u"; lone "_s + QChar(0xD800) + u" surrogate"_s);
    case Encoding::Windows1251:
        // 0x98 is the one byte Windows-1251 leaves unassigned.
        return bytes("; unassigned \x98 byte");
    }
    return QByteArray();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Checks that written is exactly the given parts one after the other, part by part, so a
// failure names the first line that differs.
void compareSlices(const QByteArray &written, const QList<QByteArray> &parts)
{
    qsizetype offset = 0;
    for (int i = 0; i < parts.size(); ++i) {
        const QByteArray actual = written.mid(offset, parts[i].size());
        if (actual != parts[i])
            qWarning("part %d differs", i);
        QCOMPARE(actual, parts[i]);
        offset += parts[i].size();
    }
    QCOMPARE(written.size(), offset);
}

QString pattern(qsizetype length, QStringView alphabet)
{
    QString text;
    text.reserve(length);
    for (qsizetype i = 0; i < length; ++i)
        text += alphabet[(i * 7 + i / alphabet.size()) % alphabet.size()];
    return text;
}

enum class Unwritable
{
    ParentIsFile,
    ParentMissing,
    TargetIsFolder,
    ReadOnlyFolder,
    ReadOnlyFile,
    TargetIsFifo,
    TargetLinksToDevice
};

bool runningAsRoot()
{
    return geteuid() == 0;
}

} // namespace

class tst_IniFile : public QObject
{
    Q_OBJECT

private slots:
    void value_data();
    void value();
    void names_data();
    void names();
    void encodingDetection_data();
    void encodingDetection();
    void untouchedFileComesBackUnchanged_data();
    void untouchedFileComesBackUnchanged();
    void edit_data();
    void edit();
    void roundTrip_data();
    void roundTrip();
    void strayByteKeepsUtf8OnSave_data();
    void strayByteKeepsUtf8OnSave();
    void saveCreatesNewFile();
    void saveKeepsPermissions();
    void saveFailure_data();
    void saveFailure();
};

void tst_IniFile::value_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Trimming and quotes.
    QTest::newRow("blanks around name and value")
        << bytes("[S]\r\n \t key \t= \t value with  inner blanks \t\r\n") << "S" << "key"
        << "value with  inner blanks";
    QTest::newRow("double quotes removed, blanks inside kept")
        << bytes("[S]\r\nk = \"  quoted  \"  \r\n") << "S" << "k" << "  quoted  ";
    QTest::newRow("single quotes removed") << bytes("[S]\r\nk='x'\r\n") << "S" << "k" << "x";
    QTest::newRow("only the outer quotes go")
        << bytes("[S]\r\nk=\"a\"b\"\r\n") << "S" << "k" << "a\"b";
    QTest::newRow("two quotes make an empty value")
        << bytes("[S]\r\nk=''\r\n") << "S" << "k" << "";
    QTest::newRow("a lone quote stays") << bytes("[S]\r\nk=\"\r\n") << "S" << "k" << "\"";
    QTest::newRow("unmatched opening quote stays")
        << bytes("[S]\r\nk=\"open\r\n") << "S" << "k" << "\"open";
    QTest::newRow("unmatched closing quote stays")
        << bytes("[S]\r\nk=close'\r\n") << "S" << "k" << "close'";
    QTest::newRow("mixed quotes stay") << bytes("[S]\r\nk=\"mixed'\r\n") << "S" << "k"
                                       << "\"mixed'";
    QTest::newRow("empty value is present") << bytes("[S]\r\nk=\r\n") << "S" << "k" << "";

    // The first "=" splits.
    QTest::newRow("value keeps later equals signs")
        << bytes("[S]\r\nk = a=b = c\r\n") << "S" << "k" << "a=b = c";
    QTest::newRow("empty key name") << bytes("[S]\r\n = x\r\n") << "S" << "" << "x";
    QTest::newRow("line without equals is no key")
        << bytes("[S]\r\nlonely\r\n") << "S" << "lonely" << absent;

    // Sections.
    QTest::newRow("section name trimmed, text after bracket ignored")
        << bytes("  [ My Section ] ; note=1\r\nk=v\r\n") << "My Section" << "k" << "v";
    QTest::newRow("section bracket text is no key")
        << bytes("[S] note=1\r\n") << "S" << "note" << absent;
    QTest::newRow("section name compared without case")
        << bytes("[MySection]\r\nk=v\r\n") << "MYSECTION" << "k" << "v";
    QTest::newRow("key name compared without case")
        << bytes("[S]\r\nMyKey=v\r\n") << "S" << "mykey" << "v";
    QTest::newRow("Cyrillic names compared without case")
        << u"[Настройки]\r\nКлюч=Значение\r\n"_s.toUtf8() << u"НАСТРОЙКИ"_s
        << u"ключ"_s << u"Значение"_s;
    QTest::newRow("first section of a name is read")
        << bytes("[S]\r\nk=first\r\n[s]\r\nk=second\r\n") << "S" << "k" << "first";
    QTest::newRow("later section of the same name is not read")
        << bytes("[S]\r\na=1\r\n[s]\r\nk=second\r\n") << "S" << "k" << absent;
    QTest::newRow("first key of a name is read")
        << bytes("[S]\r\nk=first\r\nK=second\r\n") << "S" << "k" << "first";
    QTest::newRow("key belongs to the section above it")
        << bytes("[A]\r\nk=a\r\n[B]\r\nk=b\r\n") << "B" << "k" << "b";
    QTest::newRow("keys before the first section belong to none")
        << bytes("k=orphan\r\n[S]\r\n") << "S" << "k" << absent;
    QTest::newRow("missing section") << bytes("[S]\r\nk=v\r\n") << "T" << "k" << absent;
    QTest::newRow("missing key") << bytes("[S]\r\nk=v\r\n") << "S" << "j" << absent;

    // Line ends.
    QTest::newRow("LF line ends") << bytes("[S]\nk=v\nj=w\n") << "S" << "j" << "w";
    QTest::newRow("lone CR line ends") << bytes("[S]\rk=v\rj=w\r") << "S" << "j" << "w";
    QTest::newRow("no final line break") << bytes("[S]\r\nk=v") << "S" << "k" << "v";

    // Long values come back whole.
    for (const qsizetype length : {2047, 5000, 100000}) {
        const QString value = pattern(length, u"abcdefghijklmnopqrstuvwxyz0123456789");
        QTest::addRow("value of %lld chars", qlonglong(length))
            << ("[S]\r\nk=" + value + "\r\nnext=1\r\n").toUtf8() << "S" << "k" << value;
    }
    const QString quoted = pattern(5000, u"x y");
    QTest::newRow("quoted value of 5000 chars")
        << ("[S]\r\nk=\"" + quoted + "\"\r\n").toUtf8() << "S" << "k" << quoted;
    const QString cyrillic = pattern(100000, u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    QTest::newRow("Windows-1251 value of 100000 chars")
        << cp1251(u"[Раздел]\r\nk="_s + cyrillic + u"\r\n"_s) << u"раздел"_s
        << "k" << cyrillic;

    // Garbage must not stop the keys around it from being read.
    QTest::newRow("NUL bytes in other lines")
        << bytes("[S]\r\n\0\0\0\r\nj=\0x\r\nk=v\r\n") << "S" << "k" << "v";
    QTest::newRow("NUL bytes in the value are kept")
        << bytes("[S]\r\nk=a\0b\r\n") << "S" << "k" << QStringView(u"a\0b", 3).toString();
    QTest::newRow("bracket alone opens no section")
        << bytes("[S]\r\n[\r\nk=v\r\n") << "S" << "k" << "v";
    QTest::newRow("bracket without close is read as a key")
        << bytes("[S]\r\n[x=1\r\n") << "S" << "[x" << "1";
    QTest::newRow("binary bytes around a key")
        << bytes("\x01\xFF\xFE\xFD\x02\r\x80\x81\n[S]\r\n\x90\xEE=\r\nk=v\r\n\xC0\xC1\r")
        << "S" << "k" << "v";
    // clang-format on
}

void tst_IniFile::value()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const IniFile ini(u"test.ini"_s, file);
    const QString value = ini.value(section, key, absent);
    QCOMPARE(value.size(), expected.size());
    QCOMPARE(value, expected);
    QCOMPARE(ini.hasKey(section, key), expected != absent);
    if (expected != absent)
        QVERIFY(!value.isNull());
    // Without a default an absent key reads as a null text.
    QCOMPARE(ini.value(section, key).isNull(), expected == absent);
}

void tst_IniFile::names_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("file order, first spelling of a repeated section")
        << bytes("[Zeta]\r\n[alpha]\r\n[ZETA]\r\n[Mid]\r\n[Alpha]\r\n") << "zeta"
        << QStringList{"Zeta", "alpha", "Mid"} << QStringList{};
    QTest::newRow("keys in file order as written")
        << bytes("[S]\r\n  Zeta = 1\r\nalpha=2\r\nno equals here\r\n; note\r\n"
                 "=empty name\r\nZETA=3\r\nmid=\r\n")
        << "s" << QStringList{"S"} << QStringList{"Zeta", "alpha", "", "mid"};
    QTest::newRow("keys of the first section of a name only")
        << bytes("[S]\r\na=1\r\n[T]\r\nb=1\r\n[s]\r\nc=1\r\n") << "S"
        << QStringList{"S", "T"} << QStringList{"a"};
    QTest::newRow("keys before the first section are nobody's")
        << bytes("x=1\r\n[S]\r\ny=2") << "S" << QStringList{"S"} << QStringList{"y"};
    QTest::newRow("Cyrillic sections folded")
        << u"[Раздел]\r\nКлюч=1\r\n[РАЗДЕЛ]\r\nДругой=2\r\n"_s.toUtf8()
        << u"раздел"_s << QStringList{u"Раздел"_s} << QStringList{u"Ключ"_s};
    QTest::newRow("missing section has no keys")
        << bytes("[S]\r\nk=1\r\n") << "T" << QStringList{"S"} << QStringList{};
    QTest::newRow("unclosed brackets open no section")
        << bytes("[\r\n[open\r\n[S]\r\n[\r\nk=1\r\n") << "S" << QStringList{"S"}
        << QStringList{"k"};
    QTest::newRow("empty file") << QByteArray() << "S" << QStringList{} << QStringList{};
    // clang-format on
}

void tst_IniFile::names()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QStringList, sections);
    QFETCH(QStringList, keys);

    const IniFile ini(u"test.ini"_s, file);
    QCOMPARE(ini.sectionNames(), sections);
    QCOMPARE(ini.keyNames(section), keys);
    QCOMPARE(ini.hasSection(section), sections.contains(section, Qt::CaseInsensitive));
}

void tst_IniFile::encodingDetection_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString text = u"[Раздел]\r\nКлюч=Значение ёЁ\r\n"_s;
    const QString section = u"РАЗДЕЛ"_s;
    const QString key = u"ключ"_s;
    const QString expected = u"Значение ёЁ"_s;
    QTest::newRow("UTF-8") << text.toUtf8() << Encoding::Utf8 << section << key << expected;
    QTest::newRow("UTF-8 BOM") << bytes("\xEF\xBB\xBF") + text.toUtf8() << Encoding::Utf8Bom
                               << section << key << expected;
    QTest::newRow("UTF-16 LE") << bytes("\xFF\xFE") + utf16(text, false) << Encoding::Utf16LE
                               << section << key << expected;
    QTest::newRow("UTF-16 BE") << bytes("\xFE\xFF") + utf16(text, true) << Encoding::Utf16BE
                               << section << key << expected;
    QTest::newRow("Windows-1251") << cp1251(text) << Encoding::Windows1251 << section << key
                                  << expected;
    QTest::newRow("BOM wins over bad bytes")
        << bytes("\xEF\xBB\xBF") + text.toUtf8() + bytes("; \xFF\r\n") << Encoding::Utf8Bom
        << section << key << expected;
    QTest::newRow("ASCII is UTF-8") << bytes("[S]\r\nk=v\r\n") << Encoding::Utf8 << "S" << "k"
                                    << "v";
    QTest::newRow("empty is UTF-8") << QByteArray() << Encoding::Utf8 << "S" << "k" << absent;
    // The UTF-8 bytes C3 A9 would be "Г©" in Windows-1251: a stray byte does not make the
    // rest of a UTF-8 file read as Windows-1251.
    QTest::newRow("one bad byte in UTF-8 stays UTF-8")
        << bytes("[S]\r\nk=caf\xC3\xA9\r\n; \xFF\r\n") << Encoding::Utf8 << "S" << "k"
        << u"café"_s;
    QTest::newRow("bad bytes in UTF-8 Cyrillic stay UTF-8")
        << text.toUtf8() + bytes("; \xC0\xC1 \xED\xA0\x80 \xF0\x80\r\n") << Encoding::Utf8
        << section << key << expected;
    // D0 A9 is "Р©" in Windows-1251 and a well-formed "Щ" in UTF-8: the other letters decide.
    QTest::newRow("Windows-1251 with a UTF-8-like pair")
        << cp1251(u"[Раздел]\r\nКлюч=Значение "_s) + bytes("\xD0\xA9\r\n")
        << Encoding::Windows1251 << section
        << key << u"Значение Р©"_s;
    QTest::newRow("one Windows-1251 letter is Windows-1251")
        << bytes("[S]\r\nk=\xDF\r\n") << Encoding::Windows1251 << "S" << "k" << u"Я"_s;
    // clang-format on
}

void tst_IniFile::encodingDetection()
{
    QFETCH(QByteArray, file);
    QFETCH(Encoding, encoding);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const IniFile ini(u"test.ini"_s, file);
    QCOMPARE(ini.encoding(), encoding);
    QCOMPARE(ini.value(section, key, absent), expected);
}

void tst_IniFile::untouchedFileComesBackUnchanged_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("file");

    QByteArray allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes += char(i);

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("UTF-8 BOM only") << bytes("\xEF\xBB\xBF");
    QTest::newRow("UTF-16 BOM only") << bytes("\xFF\xFE");
    QTest::newRow("odd spacing, comments, no final break")
        << bytes("; head\r\n\r\n  [ S ]  tail\r\n  k  =  ' v '  \r\n\t\r\nj=\"x'");
    QTest::newRow("mixed line ends") << bytes("[S]\r\na=1\nb=2\rc=3\r\n\r\r\n\n");
    QTest::newRow("unmatched quotes and brackets")
        << bytes("[\r\n]\r\n[S\r\n[S]\r\nk=\"\r\nj='\r\n=\r\n==\r\n");
    QTest::newRow("NUL bytes") << bytes("\0\0[S]\0\r\n\0=\0\r\nk=\0\r\n\0");
    QTest::newRow("every byte value") << allBytes;
    QByteArray reversed = allBytes;
    std::reverse(reversed.begin(), reversed.end());
    QTest::newRow("every byte value, then reversed") << allBytes + reversed;
    QTest::newRow("UTF-16 LE with odd last byte")
        << bytes("\xFF\xFE") + utf16(u"[S]\r\nk=v", false) + bytes("\x41");
    QTest::newRow("UTF-16 BE with lone CR and odd byte")
        << bytes("\xFE\xFF") + utf16(u"[S]\rk=v\r", true) + bytes("\x0A");
    QTest::newRow("Windows-1251")
        << cp1251(u"[Раздел]\r\nКлюч = 'Значение'\r\n") + bytes("\x98\r\n");
    // clang-format on
}

void tst_IniFile::untouchedFileComesBackUnchanged()
{
    QFETCH(QByteArray, file);

    IniFile ini(u"test.ini"_s, file);
    for (const QString &section : ini.sectionNames()) {
        for (const QString &key : ini.keyNames(section))
            QVERIFY(ini.hasKey(section, key));
    }
    QCOMPARE(ini.toBytes(), file);

    // Whatever the file held, a new section goes after it and reads back.
    const Encoding encoding = ini.encoding();
    ini.setValue(u"Добавлено"_s, u"ключ"_s, u"значение"_s);
    const QByteArray written = ini.toBytes();
    QVERIFY(written.startsWith(file));
    const IniFile reread(u"test.ini"_s, written);
    QCOMPARE(reread.encoding(), encoding);
    QCOMPARE(reread.value(u"добавлено"_s, u"Ключ"_s), u"значение"_s);
}

void tst_IniFile::edit_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expected");

    const QString set = u"set"_s;
    const QString remove = u"remove"_s;

    // Updating in place.
    QTest::newRow("update keeps the key's spelling and line break")
        << bytes("[A]\r\n  KeY = old \r\nz=1\n") << set << "a" << "key" << "new"
        << bytes("[A]\r\nKeY=new\r\nz=1\n");
    QTest::newRow("update the first of a repeated key")
        << bytes("[A]\r\nk=1\r\nk=2\r\n") << set << "A" << "K" << "9"
        << bytes("[A]\r\nk=9\r\nk=2\r\n");
    QTest::newRow("update in the first of a repeated section")
        << bytes("[A]\r\nk=1\r\n[a]\r\nk=2\r\n") << set << "A" << "k" << "9"
        << bytes("[A]\r\nk=9\r\n[a]\r\nk=2\r\n");
    QTest::newRow("update the last line without a break")
        << bytes("[A]\r\nk=1") << set << "A" << "k" << "2" << bytes("[A]\r\nk=2");
    QTest::newRow("update a key with an empty name")
        << bytes("[A]\r\n = 1\r\n") << set << "A" << "" << "2" << bytes("[A]\r\n=2\r\n");

    // Adding a key to a section.
    QTest::newRow("add after the last key, before blank lines")
        << bytes("[A]\r\nk=1\r\n\r\n  \r\n[B]\r\nj=1\r\n") << set << "A" << "j" << "2"
        << bytes("[A]\r\nk=1\r\nj=2\r\n\r\n  \r\n[B]\r\nj=1\r\n");
    QTest::newRow("add after a trailing comment")
        << bytes("[A]\r\nk=1\r\n; end of A\r\n[B]\r\n") << set << "A" << "j" << "2"
        << bytes("[A]\r\nk=1\r\n; end of A\r\nj=2\r\n[B]\r\n");
    QTest::newRow("add to an empty section")
        << bytes("[A]\r\n\r\n[B]\r\nx=1\r\n") << set << "A" << "j" << "2"
        << bytes("[A]\r\nj=2\r\n\r\n[B]\r\nx=1\r\n");
    QTest::newRow("add to the first of a repeated section")
        << bytes("[A]\r\n[a]\r\nj=1\r\n") << set << "A" << "j" << "2"
        << bytes("[A]\r\nj=2\r\n[a]\r\nj=1\r\n");
    QTest::newRow("add after a last line without a break")
        << bytes("[A]\nk=1") << set << "A" << "j" << "2" << bytes("[A]\nk=1\nj=2\n");
    QTest::newRow("add in a lone-CR file") << bytes("[A]\rk=1\r") << set << "A" << "j" << "2"
                                           << bytes("[A]\rk=1\rj=2\r");
    QTest::newRow("keys before the first section are not in it")
        << bytes("k=1\r\n[A]\r\n") << set << "A" << "k" << "2" << bytes("k=1\r\n[A]\r\nk=2\r\n");

    // Adding a section.
    QTest::newRow("add a section at the end")
        << bytes("[A]\r\nk=1\r\n\r\n") << set << "B" << "x" << "2"
        << bytes("[A]\r\nk=1\r\n\r\n[B]\r\nx=2\r\n");
    QTest::newRow("add a section after a last line without a break")
        << bytes("[A]\nk=1") << set << "B" << "x" << "2" << bytes("[A]\nk=1\n[B]\nx=2\n");
    QTest::newRow("add a section to an empty file")
        << QByteArray() << set << "B" << "x" << "2" << bytes("[B]\r\nx=2\r\n");
    QTest::newRow("one line without a break gets CRLF")
        << bytes("[A]") << set << "B" << "x" << "2" << bytes("[A]\r\n[B]\r\nx=2\r\n");
    QTest::newRow("a line break in the value is written as given")
        << bytes("[A]\r\nk=1\r\n") << set << "A" << "k" << "a\nb"
        << bytes("[A]\r\nk=a\nb\r\n");

    // Removing.
    QTest::newRow("remove a key") << bytes("[A]\r\nk=1\r\nj=2\r\n") << remove << "a" << "K"
                                  << "" << bytes("[A]\r\nj=2\r\n");
    QTest::newRow("remove every line of a repeated key, first section only")
        << bytes("[A]\r\nk=1\r\nx=0\r\nk=2\r\n[a]\r\nk=3\r\n") << remove << "A" << "k" << ""
        << bytes("[A]\r\nx=0\r\n[a]\r\nk=3\r\n");
    QTest::newRow("remove the last line without a break")
        << bytes("[A]\r\nk=1") << remove << "A" << "k" << "" << bytes("[A]\r\n");
    QTest::newRow("remove a missing key") << bytes("[A]\r\nk=1") << remove << "A" << "x" << ""
                                          << bytes("[A]\r\nk=1");
    QTest::newRow("remove from a missing section")
        << bytes("k=1\r\n[A]\r\nk=1") << remove << "B" << "k" << ""
        << bytes("k=1\r\n[A]\r\nk=1");
    // clang-format on
}

void tst_IniFile::edit()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, operation);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);

    IniFile ini(u"test.ini"_s, file);
    if (operation == u"set")
        ini.setValue(section, key, value);
    else
        ini.removeKey(section, key);
    QCOMPARE(ini.toBytes(), expected);

    // What the edited file says in memory is what it says when read again.
    const IniFile reread(u"test.ini"_s, expected);
    QCOMPARE(ini.sectionNames(), reread.sectionNames());
    for (const QString &name : reread.sectionNames()) {
        QCOMPARE(ini.keyNames(name), reread.keyNames(name));
        for (const QString &k : reread.keyNames(name))
            QCOMPARE(ini.value(name, k), reread.value(name, k));
    }
    if (operation == u"remove")
        QVERIFY(!ini.hasKey(section, key));
    else if (!value.contains(u'\n'))
        QCOMPARE(ini.value(section, key), value);
}

void tst_IniFile::roundTrip_data()
{
    // clang-format off
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("eol");

    const struct
    {
        const char *name;
        Encoding encoding;
    } encodings[] = {{"UTF-8", Encoding::Utf8},
                     {"UTF-8 BOM", Encoding::Utf8Bom},
                     {"UTF-16 LE", Encoding::Utf16LE},
                     {"UTF-16 BE", Encoding::Utf16BE},
                     {"Windows-1251", Encoding::Windows1251}};
    for (const auto &encoding : encodings) {
        QTest::addRow("%s CRLF", encoding.name) << encoding.encoding << "\r\n";
        QTest::addRow("%s LF", encoding.name) << encoding.encoding << "\n";
    }
    // clang-format on
}

void tst_IniFile::roundTrip()
{
    QFETCH(Encoding, encoding);
    QFETCH(QString, eol);

    const auto encode = [&](QStringView text) { return encodeAs(encoding, text); };
    const QByteArray lineBreak = encode(eol);
    const QList<QByteArray> lines = {
        encode(u"; Настройки программы"),     // 0
        encode(u"[Общие]"),                   // 1
        encode(u"  Имя = Старое значение  "), // 2: updated
        encode(u"Путь\t=\t'C:\\Temp'  "),     // 3
        probeLine(encoding),                  // 4: the new key goes after it
        encode(u""),                          // 5
        encode(u"[Вид]"),                     // 6
        encode(u"Цвет=красный"),              // 7: removed
        encode(u" Шрифт = \"Arial\" "),       // 8: the new section goes after it
    };
    QByteArray original = bomFor(encoding);
    for (const QByteArray &line : lines)
        original += line + lineBreak;

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"profile.ini"_s);
    QVERIFY(writeFile(path, original));

    IniFile ini(path);
    QCOMPARE(ini.encoding(), encoding);
    QCOMPARE(ini.value(u"общие"_s, u"ИМЯ"_s), u"Старое значение"_s);
    QCOMPARE(ini.toBytes(), original);

    ini.setValue(u"общие"_s, u"ИМЯ"_s, u"Новое значение"_s);
    ini.setValue(u"Общие"_s, u"Размер"_s, u"10 ёЁ"_s);
    ini.setValue(u"Новый раздел"_s, u"Ключ"_s, u"Значение"_s);
    ini.removeKey(u"ВИД"_s, u"цвет"_s);
    ini.save();

    const QByteArray written = readFile(path);
    // clang-format off
    compareSlices(written, {bomFor(encoding),
                            lines[0] + lineBreak,
                            lines[1] + lineBreak,
                            encode(u"Имя=Новое значение") + lineBreak,
                            lines[3] + lineBreak,
                            lines[4] + lineBreak,
                            encode(u"Размер=10 ёЁ") + lineBreak,
                            lines[5] + lineBreak,
                            lines[6] + lineBreak,
                            lines[8] + lineBreak,
                            encode(u"[Новый раздел]") + lineBreak,
                            encode(u"Ключ=Значение") + lineBreak});
    // clang-format on
    if (QTest::currentTestFailed())
        return;

    const IniFile reread(path);
    QCOMPARE(reread.encoding(), encoding);
    QCOMPARE(reread.sectionNames(), (QStringList{u"Общие"_s, u"Вид"_s, u"Новый раздел"_s}));
    QCOMPARE(reread.keyNames(u"Общие"_s), (QStringList{u"Имя"_s, u"Путь"_s, u"Размер"_s}));
    QCOMPARE(reread.value(u"Общие"_s, u"Имя"_s), u"Новое значение"_s);
    QCOMPARE(reread.value(u"Общие"_s, u"Путь"_s), u"C:\\Temp"_s);
    QCOMPARE(reread.value(u"Общие"_s, u"Размер"_s), u"10 ёЁ"_s);
    QCOMPARE(reread.keyNames(u"Вид"_s), QStringList{u"Шрифт"_s});
    QCOMPARE(reread.value(u"Вид"_s, u"Шрифт"_s), u"Arial"_s);
    QCOMPARE(reread.value(u"новый РАЗДЕЛ"_s, u"ключ"_s), u"Значение"_s);
}

void tst_IniFile::strayByteKeepsUtf8OnSave_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("a key updated") << "update";
    QTest::newRow("a key added") << "add";
    QTest::newRow("a key removed") << "remove";
    QTest::newRow("a section added") << "section";
}

void tst_IniFile::strayByteKeepsUtf8OnSave()
{
    // A UTF-8 settings file with one byte that is not UTF-8 (a path typed on another
    // machine): it reads as UTF-8, and after any save it still does, with that byte
    // where it was.
    QFETCH(QString, edit);
    const QByteArray stray = bytes("old=C:\\D\xE0nn\xE9"
                                   "es\r\n");
    const QByteArray original = u"[Вид]\r\nЦвет=красный\r\nШрифт=Arial\r\n"_s.toUtf8() + stray +
                                u"[Сетки]\r\nfrmMain.Сетка.0=64\r\n"_s.toUtf8();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"settings.ini"_s);
    QVERIFY(writeFile(path, original));

    IniFile ini(path);
    QCOMPARE(ini.encoding(), Encoding::Utf8);
    QCOMPARE(ini.value(u"вид"_s, u"цвет"_s), u"красный"_s);
    if (edit == u"update")
        ini.setValue(u"Вид"_s, u"Шрифт"_s, u"Tahoma"_s);
    else if (edit == u"add")
        ini.setValue(u"Сетки"_s, u"frmMain.Сетка.1"_s, u"80"_s);
    else if (edit == u"remove")
        ini.removeKey(u"Вид"_s, u"Шрифт"_s);
    else
        ini.setValue(u"Новый"_s, u"ключ"_s, u"значение"_s);
    ini.save();

    const QByteArray written = readFile(path);
    QVERIFY(written.contains(stray));
    const IniFile reread(path);
    QCOMPARE(reread.encoding(), Encoding::Utf8);
    QCOMPARE(reread.value(u"Вид"_s, u"Цвет"_s), u"красный"_s);
    QCOMPARE(reread.value(u"Сетки"_s, u"frmMain.Сетка.0"_s), u"64"_s);
    QCOMPARE(reread.sectionNames().first(), u"Вид"_s);
}

void tst_IniFile::saveCreatesNewFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"new.ini"_s);

    IniFile ini(path);
    QVERIFY(ini.sectionNames().isEmpty());
    QCOMPARE(ini.value(u"S"_s, u"k"_s, absent), absent);
    ini.setValue(u"Раздел"_s, u"Ключ"_s, u"Значение"_s);
    ini.setValue(u"Раздел"_s, u"Второй"_s, u"2"_s);
    ini.save();

    // New files are UTF-8 without BOM with Windows line ends.
    QCOMPARE(readFile(path), u"[Раздел]\r\nКлюч=Значение\r\nВторой=2\r\n"_s.toUtf8());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{u"new.ini"_s});
}

void tst_IniFile::saveKeepsPermissions()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"profile.ini"_s);
    QVERIFY(writeFile(path, bytes("[S]\r\nk=old\r\n")));
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                             QFile::WriteGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(path, permissions));
    const auto before = QFile::permissions(path);

    IniFile ini(path);
    ini.setValue(u"S"_s, u"k"_s, u"new"_s);
    ini.save();

    QCOMPARE(readFile(path), bytes("[S]\r\nk=new\r\n"));
    QCOMPARE(QFile::permissions(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{u"profile.ini"_s});
}

void tst_IniFile::saveFailure_data()
{
    // clang-format off
    QTest::addColumn<Unwritable>("setup");

    // The first three fail for root as well.
    QTest::newRow("parent is a file") << Unwritable::ParentIsFile;
    QTest::newRow("parent is missing") << Unwritable::ParentMissing;
    QTest::newRow("target is a folder") << Unwritable::TargetIsFolder;
    QTest::newRow("read-only folder") << Unwritable::ReadOnlyFolder;
    QTest::newRow("read-only file") << Unwritable::ReadOnlyFile;
    // Files that are not read are not known, so they are not written over either.
    QTest::newRow("target is a FIFO") << Unwritable::TargetIsFifo;
    QTest::newRow("target links to /dev/zero") << Unwritable::TargetLinksToDevice;
    // clang-format on
}

void tst_IniFile::saveFailure()
{
    QFETCH(Unwritable, setup);

    const bool needsPermissions =
        setup == Unwritable::ReadOnlyFolder || setup == Unwritable::ReadOnlyFile;
    if (needsPermissions && runningAsRoot())
        QSKIP("root writes through file permissions");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old = bytes("[S]\r\nk=old\r\n");
    QString folder = dir.path();
    QString target;
    QString oldFile; // a file that must keep its bytes
    switch (setup) {
    case Unwritable::ParentIsFile:
        oldFile = dir.filePath(u"plain.txt"_s);
        QVERIFY(writeFile(oldFile, old));
        target = oldFile + u"/profile.ini"_s;
        break;
    case Unwritable::ParentMissing:
        target = dir.filePath(u"missing/profile.ini"_s);
        break;
    case Unwritable::TargetIsFolder:
        target = dir.filePath(u"profile.ini"_s);
        QVERIFY(QDir(dir.path()).mkdir(u"profile.ini"_s));
        break;
    case Unwritable::ReadOnlyFolder:
        folder = dir.filePath(u"locked"_s);
        QVERIFY(QDir(dir.path()).mkdir(u"locked"_s));
        target = oldFile = folder + u"/profile.ini"_s;
        QVERIFY(writeFile(oldFile, old));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        break;
    case Unwritable::ReadOnlyFile:
        target = oldFile = dir.filePath(u"profile.ini"_s);
        QVERIFY(writeFile(oldFile, old));
        QVERIFY(QFile::setPermissions(oldFile, QFile::ReadOwner));
        break;
    case Unwritable::TargetIsFifo:
        target = dir.filePath(u"profile.ini"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        break;
    case Unwritable::TargetLinksToDevice:
        target = dir.filePath(u"profile.ini"_s);
        QVERIFY(QFile::link(u"/dev/zero"_s, target));
        break;
    }
    const bool wasLink = QFileInfo(target).isSymLink();
    const bool wasFile = QFileInfo(target).isFile();
    const auto listing = [&] {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
    };
    const QStringList entriesBefore = listing();

    IniFile ini(target);
    ini.setValue(u"S"_s, u"k"_s, u"new"_s);
    QString message;
    try {
        ini.save();
    } catch (const EngineError &error) {
        message = error.message();
    }
    // Let QTemporaryDir clean up.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(message, u"Unable to write to %1"_s.arg(QDir::toNativeSeparators(target)));
    if (!oldFile.isEmpty())
        QCOMPARE(readFile(oldFile), old);
    QCOMPARE(QFileInfo(target).isSymLink(), wasLink);
    QCOMPARE(QFileInfo(target).isFile(), wasFile);
    // No temporary file is left behind.
    QCOMPARE(listing(), entriesBefore);
}

QTEST_GUILESS_MAIN(tst_IniFile)

#include "tst_inifile.moc"
