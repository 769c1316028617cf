#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QTemporaryDir>
#include <QtTest>

class tst_QtTranslations : public QObject
{
    Q_OBJECT

private slots:
    void installedWithTheRussianLanguage_data();
    void installedWithTheRussianLanguage();
};

void tst_QtTranslations::installedWithTheRussianLanguage_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("folderType");
    QTest::newRow("English") << false << "Folder";
    QTest::newRow("Russian") << true << "Папка";
    // Chosen again, English takes the Russian texts out.
    QTest::newRow("English again") << false << "Folder";
}

// The type the file dialog gives a folder, which Qt's Russian catalogue lacks.
void tst_QtTranslations::installedWithTheRussianLanguage()
{
    QFETCH(bool, russian);
    static QObject owner;
    InstallQtTranslations(owner, russian);
    QTemporaryDir folder;
    QTEST(QFileIconProvider().type(QFileInfo(folder.path())), "folderType");
    // A text neither catalogue holds is left as it is.
    QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "not in the catalogue"),
             QStringLiteral("not in the catalogue"));
}

QTEST_MAIN(tst_QtTranslations)
#include "tst_qttranslations.moc"
