#include "platform/WindowsFonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QtTest>

// Needs the Debian font packages the setup script installs (fonts-wine, fonts-liberation).
class tst_WindowsFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void standIns_data();
    void standIns();
    void tahomaDrawsCyrillic();

private:
    QStringList m_families;
};

void tst_WindowsFonts::initTestCase()
{
    m_families = WindowsFonts::install();
    if (!m_families.contains(QStringLiteral("Tahoma")))
        QSKIP("fonts-wine is not installed here");
}

void tst_WindowsFonts::standIns_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("standIn");
    QTest::newRow("Tahoma") << "Tahoma"
                            << "Tahoma";
    QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                   << "MS Sans Serif";
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman"
                                     << "Liberation Serif";
    QTest::newRow("Courier New") << "Courier New"
                                 << "Liberation Mono";
}

void tst_WindowsFonts::standIns()
{
    QFETCH(QString, face);
    QFETCH(QString, standIn);
    QCOMPARE(WindowsFonts::standInFor(face), standIn);
}

void tst_WindowsFonts::tahomaDrawsCyrillic()
{
    const QFont tahoma(QStringLiteral("Tahoma"), 8);
    QFontMetrics metrics(tahoma);
    QVERIFY(metrics.inFontUcs4(0x0416)); // Ж
    QVERIFY(metrics.inFontUcs4(0x044F)); // я
}

QTEST_MAIN(tst_WindowsFonts)
#include "tst_windowsfonts.moc"
