#include "platform/UserLanguage.h"
#include "project/Lang.h"

#include <QtTest>

class tst_UserLanguage : public QObject
{
    Q_OBJECT

private slots:
    void identifiers_data();
    void identifiers();
    void environmentPrecedence();
};

void tst_UserLanguage::identifiers_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("russian");
    QTest::newRow("ru_RU") << "ru_RU" << 0x0419 << true;
    QTest::newRow("uk_UA") << "uk_UA" << 0x0422 << true;
    QTest::newRow("be_BY") << "be_BY" << 0x0423 << true;
    QTest::newRow("kk_KZ") << "kk_KZ" << 0x043F << true;
    QTest::newRow("hy_AM") << "hy_AM" << 0x042B << true;
    QTest::newRow("az Cyrillic") << "az_Cyrl_AZ" << 0x082C << true;
    QTest::newRow("az Latin") << "az_Latn_AZ" << 0x042C << false;
    QTest::newRow("ky_KG") << "ky_KG" << 0x0440 << true;
    QTest::newRow("tg_TJ") << "tg_TJ" << 0x0428 << true;
    QTest::newRow("ru_MD") << "ru_MD" << 0x0819 << false;
    QTest::newRow("ru_UA is another variant") << "ru_UA" << 0x0019 << false;
    QTest::newRow("en_US") << "en_US" << 0x0409 << false;
    QTest::newRow("de_DE") << "de_DE" << 0x0407 << false;
}

void tst_UserLanguage::identifiers()
{
    QFETCH(QString, localeName);
    QFETCH(int, id);
    QFETCH(bool, russian);
    QCOMPARE(windowsLanguageId(QLocale(localeName)), id);
    QCOMPARE(LanguageSelectsRussian(windowsLanguageId(QLocale(localeName))), russian);
}

void tst_UserLanguage::environmentPrecedence()
{
    struct Case
    {
        const char *all, *messages, *lang;
        int id;
    };
    const Case cases[] = {
        {"", "", "ru_RU.UTF-8", 0x0419},
        {"", "en_US.UTF-8", "ru_RU.UTF-8", 0x0409},
        {"uk_UA.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", 0x0422},
        {"", "", "C", 0x0409},
        {"", "", "", 0x0409},
        {"", "", "az_AZ.UTF-8@cyrillic", 0x082C},
    };
    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")};
    for (const Case &c : cases) {
        qputenv("LC_ALL", c.all);
        qputenv("LC_MESSAGES", c.messages);
        qputenv("LANG", c.lang);
        QCOMPARE(userDefaultLanguageId(), c.id);
    }
    qputenv("LC_ALL", saved[0]);
    qputenv("LC_MESSAGES", saved[1]);
    qputenv("LANG", saved[2]);
}

QTEST_GUILESS_MAIN(tst_UserLanguage)
#include "tst_userlanguage.moc"
