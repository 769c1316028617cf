#include "office/OfficeTexts.h"
#include "platform/PlatformTexts.h"
#include "project/Lang.h"
#include "report/barcode/BarcodeTexts.h"
#include "report/designer/DesignerTexts.h"
#include "report/engine/LayoutTexts.h"
#include "report/preview/PreviewTexts.h"
#include "report/render/WriterTexts.h"
#include "report/script/ScriptTexts.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <vector>

using report::BarcodeTexts;
using report::DesignerTexts;
using report::FormatTexts;
using report::LayoutTexts;
using report::PreviewTexts;
using report::ScriptTexts;
using report::WriterTexts;

namespace {

// The placeholders of a text ("%1", "%2"), which both languages must fill alike.
QStringList placeholders(const QString &text)
{
    QStringList found;
    static const QRegularExpression number(QStringLiteral("%\\d"));
    for (const QRegularExpressionMatch &m : number.globalMatch(text))
        found << m.captured();
    found.sort();
    return found;
}

qsizetype accessKeys(const QString &text)
{
    return QString(text).remove(QStringLiteral("&&")).count(u'&');
}

// What is wrong with one table: a text member the key list does not name (the keys must
// cover the table's texts member by member, from `first` to `end` bytes of the record), a
// name given twice, a text missing or left in English, placeholders or access keys that
// differ between the languages. `sameInBoth` are texts that read alike in both.
template <typename Table>
QStringList faults(const Table &english, const Table &russian, TextKeys<Table> keys,
                   size_t textsEnd, const QSet<QString> &sameInBoth)
{
    QStringList found;
    const auto offsetOf = [&english](QString Table::*member) {
        return size_t(reinterpret_cast<const char *>(&(english.*member)) -
                      reinterpret_cast<const char *>(&english));
    };
    std::vector<size_t> offsets;
    for (const TextKey<Table> &key : keys)
        offsets.push_back(offsetOf(key.member));
    std::sort(offsets.begin(), offsets.end());
    for (size_t i = 0; i < offsets.size(); ++i)
        if (offsets[i] != i * sizeof(QString)) {
            found << QStringLiteral("a text near byte %1 has no key").arg(i * sizeof(QString));
            break;
        }
    if (offsets.size() * sizeof(QString) != textsEnd)
        found << QStringLiteral("the keys name %1 texts of %2")
                     .arg(offsets.size())
                     .arg(textsEnd / sizeof(QString));

    QSet<QString> names;
    for (const TextKey<Table> &key : keys) {
        const QString name = QString::fromLatin1(key.name);
        if (names.contains(name))
            found << name + QStringLiteral(": named twice");
        names.insert(name);
        const QString &en = english.*key.member;
        const QString &ru = russian.*key.member;
        if (en.trimmed().isEmpty())
            found << name + QStringLiteral(": no English text");
        if (ru.trimmed().isEmpty())
            found << name + QStringLiteral(": no Russian text");
        if (en == ru && !sameInBoth.contains(name))
            found << name + QStringLiteral(": the Russian text is the English one: ") + en;
        if (placeholders(en) != placeholders(ru))
            found << name + QStringLiteral(": the placeholders differ");
        if (accessKeys(en) != accessKeys(ru))
            found << name + QStringLiteral(": the access keys differ");
    }
    return found;
}

// Where a table's texts end: its last member, unless other members follow the texts.
template <typename Table> size_t textsEnd(const Table &)
{
    return sizeof(Table);
}

size_t offsetIn(const void *table, const void *member)
{
    return size_t(static_cast<const char *>(member) - static_cast<const char *>(table));
}

size_t textsEnd(const TLang &t)
{
    return offsetIn(&t, &t.Language);
}

size_t textsEnd(const OfficeTexts &t)
{
    return offsetIn(&t, &t.platform);
}

size_t textsEnd(const LayoutTexts &t)
{
    return offsetIn(&t, &t.barcode);
}

size_t textsEnd(const WriterTexts &t)
{
    return offsetIn(&t, &t.platform);
}

size_t textsEnd(const PreviewTexts &t)
{
    return offsetIn(&t, &t.writers);
}

// The faults of one table, each line headed by the table's name, which joins `checked`.
template <typename Table>
QStringList tableFaults(const char *name, QSet<QString> &checked,
                        const QSet<QString> &sameInBoth = {})
{
    checked.insert(QString::fromLatin1(name));
    const Table english = Table::english();
    QStringList found =
        faults(english, Table::russian(), Table::keys(), textsEnd(english), sameInBoth);
    for (QString &line : found)
        line.prepend(QString::fromLatin1(name) + QStringLiteral(": "));
    return found;
}

// Every source file of the engine, by path.
QHash<QString, QString> sources()
{
    QHash<QString, QString> found;
    QDirIterator files(QStringLiteral(VANTREL_SOURCE_DIR),
                       {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            found.insert(file.fileName(), QString::fromUtf8(file.readAll()));
    }
    return found;
}

// The text tables of the sources: every struct that lists its texts with keys().
QSet<QString> tablesInSources()
{
    QSet<QString> tables;
    static const QRegularExpression declared(
        QStringLiteral(R"(^\s*static TextKeys<(\w+)> keys\(\);)"),
        QRegularExpression::MultilineOption);
    for (const QString &source : sources())
        for (const QRegularExpressionMatch &m : declared.globalMatch(source))
            tables.insert(m.captured(1));
    return tables;
}

} // namespace

class tst_InterfaceTexts : public QObject
{
    Q_OBJECT

private slots:
    void everyTextInBothLanguages();
    void theChecksFindAMissingText();
    void noTextGoesAroundTheTables();
};

// Every table of the sources is checked here: one added later and not listed below is
// named by the last check.
void tst_InterfaceTexts::everyTextInBothLanguages()
{
    QSet<QString> checked;
    QStringList found;
    found << tableFaults<TLang>("TLang", checked);
    found << tableFaults<PlatformTexts>("PlatformTexts", checked);
    found << tableFaults<OfficeTexts>("OfficeTexts", checked);
    found << tableFaults<BarcodeTexts>("BarcodeTexts", checked);
    found << tableFaults<LayoutTexts>("LayoutTexts", checked);
    found << tableFaults<ScriptTexts>("ScriptTexts", checked);
    found << tableFaults<WriterTexts>("WriterTexts", checked);
    found << tableFaults<DesignerTexts>("DesignerTexts", checked, {"zoom100", "ok"});
    found << tableFaults<FormatTexts>("FormatTexts", checked);
    found << tableFaults<PreviewTexts>("PreviewTexts", checked, {"zoom100"});
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    const QSet<QString> tables = tablesInSources();
    QVERIFY(tables.contains(QStringLiteral("TLang")));
    QCOMPARE(checked, tables);
    // The record's language goes with its texts.
    QCOMPARE(TLang::forLanguage(0x0419).Language, QLocale::Russian);
    QCOMPARE(TLang::forLanguage(0x0819).Language, QLocale::English);
}

// The checks themselves: a key list that leaves a text out, and a Russian text that lost
// its text, its placeholder or its access key, are each told.
void tst_InterfaceTexts::theChecksFindAMissingText()
{
    const TLang en = TLang::english();
    const TextKeys<TLang> all = TLang::keys();
    const std::vector<TextKey<TLang>> shorter(all.begin(), all.end() - 1);
    QVERIFY(!faults(en, TLang::russian(), TextKeys<TLang>(shorter), textsEnd(en), {}).isEmpty());

    TLang ru = TLang::russian();
    ru.Error.clear();
    ru.Records_one = QStringLiteral("запись");
    ru.Find_next = QStringLiteral("Найти далее");
    ru.Open = en.Open;
    QCOMPARE(faults(en, ru, all, textsEnd(en), {}),
             (QStringList{"Error: no Russian text", "Records_one: the placeholders differ",
                          "Open: the Russian text is the English one: Open",
                          "Find_next: the access keys differ"}));
}

// No translator is installed for the engine's own texts: one handed to Qt's translation
// would reach a Russian user in English.
void tst_InterfaceTexts::noTextGoesAroundTheTables()
{
    static const QRegularExpression translated(
        QStringLiteral(R"((QCoreApplication|QObject)::(translate|tr)\(|(?<![\w.>:])tr\(")"));
    QStringList found;
    const QHash<QString, QString> all = sources();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        for (const QRegularExpressionMatch &m : translated.globalMatch(it.value()))
            found << QStringLiteral("%1:%2").arg(it.key()).arg(
                it.value().left(m.capturedStart()).count(u'\n') + 1);
    QVERIFY(!all.isEmpty());
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

QTEST_MAIN(tst_InterfaceTexts)
#include "tst_interfacetexts.moc"
