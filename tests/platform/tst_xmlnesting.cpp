#include "platform/EngineError.h"
#include "platform/XmlNesting.h"

#include <QTest>

namespace {

// Elements `open` nested `depth` deep under a root, one per line, closed again.
QByteArray nested(int depth, const QByteArray &open = "<e>", const QByteArray &close = "</e>")
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<root>\n";
    for (int i = 1; i < depth; ++i)
        xml += open + '\n';
    for (int i = 1; i < depth; ++i)
        xml += close;
    return xml + "</root>";
}

} // namespace

class tst_XmlNesting : public QObject
{
    Q_OBJECT

private slots:
    void depth_data();
    void depth();
};

void tst_XmlNesting::depth_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("error"); // empty: accepted

    const QString tooDeep = QStringLiteral("a.xml:%1: the elements nest deeper than %2 levels")
                                .arg(kMaxXmlDepth + 2)
                                .arg(kMaxXmlDepth);
    QTest::newRow("the root alone") << QByteArray("<root/>") << QString();
    QTest::newRow("at the bound") << nested(kMaxXmlDepth) << QString();
    // The line is the one of the first element too deep: the declaration and the root
    // take lines 1 and 2.
    QTest::newRow("one level past the bound") << nested(kMaxXmlDepth + 1) << tooDeep;
    QTest::newRow("far past the bound") << nested(200000) << tooDeep;
    QTest::newRow("empty elements do not go deeper")
        << nested(kMaxXmlDepth, "<leaf/><leaf/><e>") << QString();
    QByteArray siblings = "<root>";
    for (int i = 0; i < 100000; ++i)
        siblings += "<e><f/></e>";
    QTest::newRow("many siblings are no depth") << siblings + "</root>" << QString();
    QTest::newRow("comments and text are no depth")
        << nested(kMaxXmlDepth, "<e><!-- c -->text<?pi x?>") << QString();
    QTest::newRow("not well-formed, left to its reader")
        << QByteArray("<root><a></b></root>") << QString();
    QTest::newRow("too deep before the fault")
        << nested(kMaxXmlDepth + 1).replace("</root>", "</wrong>") << tooDeep;
    QTest::newRow("not XML at all") << QByteArray("PK\x03\x04") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
}

void tst_XmlNesting::depth()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, error);
    QString message;
    try {
        CheckXmlNesting(xml, QStringLiteral("a.xml"));
    } catch (const EngineError &e) {
        message = e.message();
    }
    if (error.isEmpty())
        QCOMPARE(message, QString());
    else
        QVERIFY2(message.startsWith(error), qPrintable(message));
}

QTEST_GUILESS_MAIN(tst_XmlNesting)
#include "tst_xmlnesting.moc"
