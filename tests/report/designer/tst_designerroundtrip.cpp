#include "DesignerFixture.h"
#include "platform/EngineError.h"
#include "report/template/ReportAttributes.h"
#include "report/template/TemplateReader.h"

#include <QDir>
#include <QXmlStreamReader>

using namespace report;

namespace {

// Two attribute values are the same when their texts are, or when both are numbers of the
// same value (one machine writes "18,89765", the writer "18.89765").
bool sameValue(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    double x = 0, y = 0;
    return parseTemplateNumber(a, &x) && parseTemplateNumber(b, &y) &&
           std::abs(x - y) <= 1e-9 * std::max(1.0, std::abs(x));
}

// One element of a file as written: where it stands, and its attributes in the order of
// the file (read with a streaming reader: the DOM keeps attributes in no order at all).
struct WrittenElement
{
    QString path;
    QList<std::pair<QString, QString>> attributes;
};

QList<WrittenElement> elementsOf(const QByteArray &xml)
{
    QList<WrittenElement> elements;
    QStringList path;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement)
            path.removeLast();
        if (token != QXmlStreamReader::StartElement)
            continue;
        path << reader.qualifiedName().toString();
        WrittenElement e{path.join(u'/'), {}};
        for (const QXmlStreamAttribute &a : reader.attributes())
            e.attributes.append({a.qualifiedName().toString(), a.value().toString()});
        elements << e;
    }
    return elements;
}

// Empty when the two files hold the same elements with the same attributes, in the same
// order and of the same values; else where they differ first.
QString difference(const QByteArray &before, const QByteArray &after)
{
    const QList<WrittenElement> a = elementsOf(before), b = elementsOf(after);
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        const QString here = a[i].path;
        if (a[i].path != b[i].path)
            return here + QStringLiteral(": then %1").arg(b[i].path);
        const auto names = [](const WrittenElement &e) {
            QStringList n;
            for (const auto &[name, value] : e.attributes)
                n << name;
            return n.join(u' ');
        };
        if (names(a[i]) != names(b[i]))
            return here + QStringLiteral(": attributes %1, then %2").arg(names(a[i]), names(b[i]));
        for (qsizetype k = 0; k < a[i].attributes.size(); ++k) {
            const auto &[name, value] = a[i].attributes[k];
            if (!sameValue(value, b[i].attributes[k].second))
                return here + QStringLiteral(": %1=\"%2\", then \"%3\"")
                                  .arg(name, value, b[i].attributes[k].second);
        }
    }
    if (a.size() != b.size())
        return QStringLiteral("%1 elements, then %2").arg(a.size()).arg(b.size());
    return {};
}

} // namespace

class tst_DesignerRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void savedUnchanged_data();
    void savedUnchanged();
};

void tst_DesignerRoundTrip::savedUnchanged_data()
{
    QTest::addColumn<QString>("path");
    const QDir fixtures(QStringLiteral(VANTREL_FIXTURES_DIR "/report"));
    int rows = 0;
    for (const QString &name : fixtures.entryList({QStringLiteral("*.fr3")}, QDir::Files)) {
        const QString path = fixtures.filePath(name);
        // Templates that do not read (a missing or circular parent) are the reader's tests.
        try {
            readTemplateFile(path);
        } catch (const EngineError &) {
            continue;
        }
        QTest::newRow(qPrintable(name)) << path;
        ++rows;
    }
    QTest::newRow("example customer card")
        << QStringLiteral(VANTREL_EXAMPLES_DIR "/trade/Report/customer_card.fr3");
    QVERIFY(rows > 0);
}

void tst_DesignerRoundTrip::savedUnchanged()
{
    QFETCH(QString, path);
    DesignerFixture f;
    QVERIFY(f.w().openFile(path));
    QVERIFY(!f.w().isWindowModified());
    const QString saved = f.path(QStringLiteral("saved.fr3"));
    f.dialogs.fileAnswers << saved;
    QVERIFY(f.w().saveAs());
    QVERIFY(f.dialogs.errors().isEmpty());

    const QByteArray original = bytesOf(path);
    const QList<WrittenElement> written = elementsOf(bytesOf(saved));
    QVERIFY(!written.isEmpty());
    if (elementsOf(original).value(0).path == u"inherited") {
        // An inherited template is saved whole, merged with its parent.
        QCOMPARE(writeTemplateData(readTemplateFile(saved)),
                 writeTemplateData(readTemplateFile(path)));
        return;
    }
    const QString d = difference(original, bytesOf(saved));
    QVERIFY2(d.isEmpty(), qPrintable(d));
}

QTEST_MAIN(tst_DesignerRoundTrip)
#include "tst_designerroundtrip.moc"
