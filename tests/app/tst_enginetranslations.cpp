#include "app/EngineTranslations.h"
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileIconProvider>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Call
{
    QString context, text, where;
};

// The C++ string literals that start at `at` (adjacent ones joined), or nothing when the
// text there is not a literal; `end` is set past them.
std::optional<QString> literalsAt(const QString &source, qsizetype at, qsizetype *end)
{
    QString text;
    bool any = false;
    qsizetype i = at;
    for (;;) {
        while (i < source.size() && source.at(i).isSpace())
            ++i;
        if (i >= source.size() || source.at(i) != u'"')
            break;
        any = true;
        for (++i; i < source.size() && source.at(i) != u'"'; ++i) {
            if (source.at(i) == u'\\' && i + 1 < source.size())
                ++i;
            text += source.at(i);
        }
        ++i;
    }
    *end = i;
    if (!any)
        return std::nullopt;
    return text;
}

// Every text the engine's sources hand to a translating helper: a function that returns
// QCoreApplication::translate("Context", text). A helper of a header serves every file, one
// of a source file that file alone.
QList<Call> translatedCalls(const QString &root, QStringList *faults)
{
    static const QRegularExpression helper(
        QStringLiteral(R"re(QString\s+(\w+)\(const char \*\w+\)\s*\{\s*return )re"
                       R"re(QCoreApplication::translate\("(\w+)",)re"));
    QHash<QString, QString> sources;
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            sources.insert(file.fileName(), QString::fromUtf8(file.readAll()));
    }
    QHash<QString, QString> shared; // helper -> context
    QHash<QString, QHash<QString, QString>> local;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it)
        for (const QRegularExpressionMatch &m : helper.globalMatch(it.value())) {
            if (it.key().endsWith(u".h"))
                shared.insert(m.captured(1), m.captured(2));
            else
                local[it.key()].insert(m.captured(1), m.captured(2));
        }

    QList<Call> calls;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        QHash<QString, QString> helpers = shared;
        helpers.insert(local.value(it.key()));
        const QString &source = it.value();
        for (auto h = helpers.cbegin(); h != helpers.cend(); ++h) {
            const QRegularExpression use(
                QStringLiteral("(?<![\\w:.>])%1\\(").arg(QRegularExpression::escape(h.key())));
            for (const QRegularExpressionMatch &m : use.globalMatch(source)) {
                const qsizetype line = source.left(m.capturedStart()).count(u'\n') + 1;
                const QString where = QStringLiteral("%1:%2").arg(it.key()).arg(line);
                // The helper's own definition.
                if (source.mid(m.capturedEnd(), 12) == QStringLiteral("const char *"))
                    continue;
                qsizetype end = 0;
                const std::optional<QString> text = literalsAt(source, m.capturedEnd(), &end);
                if (!text)
                    *faults << where + QStringLiteral(": not a literal text");
                else
                    calls.append({h.value(), *text, where});
            }
        }
    }
    return calls;
}

} // namespace

class tst_EngineTranslations : public QObject
{
    Q_OBJECT

private slots:
    void everyTranslatedTextHasItsRussian();
    void installedWithTheRussianLanguage_data();
    void installedWithTheRussianLanguage();
};

// A message added to a lower layer without its Russian text, or a Russian text whose
// English one is gone, is found here.
void tst_EngineTranslations::everyTranslatedTextHasItsRussian()
{
    QStringList faults;
    const QList<Call> calls = translatedCalls(QStringLiteral(VANTREL_SOURCE_DIR), &faults);
    QVERIFY(!calls.isEmpty());
    QSet<QString> known, used;
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    for (const EngineTranslator::Text &t : EngineTranslator::russianTexts()) {
        const QString key = QString::fromLatin1(t.context) + u'|' + QString::fromUtf8(t.english);
        if (known.contains(key))
            faults << key + QStringLiteral(": given twice");
        known.insert(key);
        QStringList en, ru;
        for (const auto &m : placeholder.globalMatch(QString::fromUtf8(t.english)))
            en << m.captured();
        for (const auto &m : placeholder.globalMatch(QString::fromUtf8(t.russian)))
            ru << m.captured();
        en.sort();
        ru.sort();
        if (en != ru)
            faults << key + QStringLiteral(": the placeholders differ");
    }
    for (const Call &call : calls) {
        const QString key = call.context + u'|' + call.text;
        used.insert(key);
        if (!known.contains(key))
            faults << call.where + QStringLiteral(": no Russian text for ") + key;
    }
    // Qt's own texts are used by Qt, not by the engine's sources.
    for (const QString &key : known)
        if (!used.contains(key) && !key.startsWith(QStringLiteral("QAbstractFileIconProvider|")))
            faults << key + QStringLiteral(": no longer used");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void tst_EngineTranslations::installedWithTheRussianLanguage_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("unableToWrite");
    QTest::addColumn<QString>("folderType");
    QTest::newRow("English") << false << "Cannot write the file %1"
                             << "Folder";
    QTest::newRow("Russian") << true << "Не удалось записать файл %1"
                             << "Папка";
    // Chosen again, English takes the Russian texts out.
    QTest::newRow("English again") << false << "Cannot write the file %1"
                                   << "Folder";
}

// The engine's messages and the type the file dialog gives a folder.
void tst_EngineTranslations::installedWithTheRussianLanguage()
{
    QFETCH(bool, russian);
    static QObject owner;
    InstallQtTranslations(owner, russian);
    QTEST(QCoreApplication::translate("ReportWriters", "Cannot write the file %1"),
          "unableToWrite");
    QTemporaryDir folder;
    QTEST(QFileIconProvider().type(QFileInfo(folder.path())), "folderType");
    // A text the catalogue does not hold is left as it is.
    QCOMPARE(QCoreApplication::translate("Platform", "not in the catalogue"),
             QStringLiteral("not in the catalogue"));
}

QTEST_MAIN(tst_EngineTranslations)
#include "tst_enginetranslations.moc"
