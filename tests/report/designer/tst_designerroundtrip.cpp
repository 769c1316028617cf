#include "DesignerFixture.h"
#include "platform/EngineError.h"
#include "report/template/ReportAttributes.h"
#include "report/template/TemplateReader.h"

#include <QDir>
#include <QDomDocument>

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

// Empty when the two elements hold the same elements, attributes and values (attribute
// order aside); else where they differ.
QString difference(const QDomElement &a, const QDomElement &b, const QString &where)
{
    const QString here = where + u'/' + a.tagName();
    if (a.tagName() != b.tagName())
        return here + QStringLiteral(": element %1").arg(b.tagName());
    const QDomNamedNodeMap aa = a.attributes(), ba = b.attributes();
    if (aa.count() != ba.count())
        return here + QStringLiteral(": %1 attributes, then %2").arg(aa.count()).arg(ba.count());
    for (int i = 0; i < aa.count(); ++i) {
        const QDomAttr attr = aa.item(i).toAttr();
        if (!b.hasAttribute(attr.name()))
            return here + QStringLiteral(": %1 lost").arg(attr.name());
        if (!sameValue(attr.value(), b.attribute(attr.name())))
            return here + QStringLiteral(": %1=\"%2\", then \"%3\"")
                              .arg(attr.name(), attr.value(), b.attribute(attr.name()));
    }
    QDomElement ca = a.firstChildElement(), cb = b.firstChildElement();
    for (; !ca.isNull() && !cb.isNull();
         ca = ca.nextSiblingElement(), cb = cb.nextSiblingElement()) {
        const QString d = difference(ca, cb, here);
        if (!d.isEmpty())
            return d;
    }
    if (!ca.isNull() || !cb.isNull())
        return here + QStringLiteral(": a different number of children");
    return {};
}

QDomElement rootOf(const QByteArray &xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    return doc.documentElement();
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
    const QDomElement before = rootOf(original);
    const QDomElement after = rootOf(bytesOf(saved));
    QVERIFY(!after.isNull());
    if (before.tagName() == u"inherited") {
        // An inherited template is saved whole, merged with its parent.
        QCOMPARE(writeTemplateData(readTemplateFile(saved)),
                 writeTemplateData(readTemplateFile(path)));
        return;
    }
    const QString d = difference(before, after, QString());
    QVERIFY2(d.isEmpty(), qPrintable(d));
}

QTEST_MAIN(tst_DesignerRoundTrip)
#include "tst_designerroundtrip.moc"
