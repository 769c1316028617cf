#include "platform/PathIgnoringCase.h"

#include "TempProject.h"

#include <QDir>
#include <QtTest>

// A project folder made on Windows, as its files arrive here.
class tst_PathIgnoringCase : public QObject
{
    Q_OBJECT

private slots:
    void lookups_data();
    void lookups();
};

void tst_PathIgnoringCase::lookups_data()
{
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("found");
    const QStringList project{QStringLiteral("Report/list.fr3"), QStringLiteral("FORMS.XML"),
                              QStringLiteral("Pictures/Logos/Main.PNG")};
    QTest::newRow("exact name") << project << "FORMS.XML"
                                << "FORMS.XML";
    QTest::newRow("file name in another case") << project << "forms.xml"
                                               << "FORMS.XML";
    QTest::newRow("file in a folder, both in another case") << project << "REPORT/LIST.fr3"
                                                            << "Report/list.fr3";
    QTest::newRow("Windows separators") << project << "pictures\\logos\\main.png"
                                        << "Pictures/Logos/Main.PNG";
    QTest::newRow("a missing file keeps its name, inside the folder found")
        << project << "report/new.fr3"
        << "Report/new.fr3";
    QTest::newRow("a missing folder keeps the rest as written") << project << "reports/List.fr3"
                                                                << "reports/List.fr3";
    QTest::newRow("a missing file keeps the name it is asked by") << project << "settings.ini"
                                                                  << "settings.ini";
    // Two names that differ in case only: the exact one wins, then the first in name order.
    QTest::newRow("the exact one of two")
        << QStringList{QStringLiteral("Data.db"), QStringLiteral("data.db")} << "data.db"
        << "data.db";
    QTest::newRow("the first of two in name order")
        << QStringList{QStringLiteral("data.db"), QStringLiteral("DATA.db")} << "Data.db"
        << "DATA.db";
    QTest::newRow("a folder itself") << project << "REPORT"
                                     << "Report";
    QTest::newRow("up and back") << project << "Report/../forms.xml"
                                 << "Report/../FORMS.XML";
}

void tst_PathIgnoringCase::lookups()
{
    QFETCH(QStringList, onDisk);
    QFETCH(QString, asked);
    QFETCH(QString, found);
    TempProject dir;
    for (const QString &file : onDisk)
        dir.write(file, "x");
    QCOMPARE(FindPathIgnoringCase(dir.folder(), asked), dir.folder() + found);
    // Without its trailing separator the folder gives the same path.
    QString bare = dir.folder();
    bare.chop(1);
    QCOMPARE(FindPathIgnoringCase(bare, asked), dir.folder() + found);
}

QTEST_MAIN(tst_PathIgnoringCase)
#include "tst_pathignoringcase.moc"
