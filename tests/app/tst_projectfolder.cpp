#include "app/ProjectFolder.h"

#include "TempProject.h"

#include <QFile>
#include <QtTest>

class tst_ProjectFolder : public QObject
{
    Q_OBJECT

private slots:
    void folderFromProgramPath_data();
    void folderFromProgramPath();
    void linkIsNotResolved();
};

void tst_ProjectFolder::folderFromProgramPath_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("folder");
    QTest::newRow("absolute") << "/opt/office/vantrel"
                              << "/home/u"
                              << "/opt/office/";
    QTest::newRow("relative") << "./vantrel"
                              << "/home/u/shop"
                              << "/home/u/shop/";
    QTest::newRow("relative with folders") << "shop/vantrel"
                                           << "/home/u"
                                           << "/home/u/shop/";
    QTest::newRow("bare name from PATH") << "vantrel"
                                         << "/home/u/shop"
                                         << "/home/u/shop/";
}

void tst_ProjectFolder::folderFromProgramPath()
{
    QFETCH(QString, program);
    QFETCH(QString, current);
    QFETCH(QString, folder);
    QCOMPARE(ProjectFolderFromProgramPath(program, current), folder);
}

void tst_ProjectFolder::linkIsNotResolved()
{
    TempProject install, project;
    install.write("vantrel", "#!");
    QVERIFY(QFile::link(install.path("vantrel"), project.path("vantrel")));
    QCOMPARE(ProjectFolderFromProgramPath(project.path("vantrel"), "/"), project.folder());
}

QTEST_GUILESS_MAIN(tst_ProjectFolder)
#include "tst_projectfolder.moc"
