#include "platform/QtDialogService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The desktop is asked through xdg-mime: a stand-in on the PATH plays the desktop's part.
class tst_ShellService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void programForAType_data();
    void programForAType();

private:
    QByteArray m_path;
    std::unique_ptr<QTemporaryDir> m_bin;
};

void tst_ShellService::init()
{
    m_path = qgetenv("PATH");
    m_bin = std::make_unique<QTemporaryDir>();
    QVERIFY(m_bin->isValid());
    qputenv("PATH", QFile::encodeName(m_bin->path()));
}

void tst_ShellService::cleanup()
{
    qputenv("PATH", m_path);
    m_bin.reset();
}

void tst_ShellService::programForAType_data()
{
    QTest::addColumn<QByteArray>("xdgMime"); // the stand-in's script; empty: none on the PATH
    QTest::addColumn<bool>("found");
    const QByteArray answers = "#!/bin/sh\n"
                               "[ \"$*\" = 'query default application/x-wanted' ] || exit 3\n"
                               "echo calc.desktop\n";
    QTest::newRow("the desktop names a program") << answers << true;
    QTest::newRow("the desktop names none") << QByteArray("#!/bin/sh\necho\n") << false;
    QTest::newRow("xdg-mime fails")
        << QByteArray("#!/bin/sh\necho calc.desktop\nexit 1\n") << false;
    QTest::newRow("xdg-mime is not installed") << QByteArray() << false;
    // The user waits for the answer: a desktop that never gives one counts as none.
    QTest::newRow("xdg-mime does not answer")
        << QByteArray("#!/bin/sh\nexec /bin/sleep 30\n") << false;
}

void tst_ShellService::programForAType()
{
    QFETCH(QByteArray, xdgMime);
    QFETCH(bool, found);
    if (!xdgMime.isEmpty()) {
        QFile script(m_bin->filePath(QStringLiteral("xdg-mime")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(xdgMime);
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QtShellService shell;
    QCOMPARE(shell.hasProgramFor(QStringLiteral("application/x-wanted")), found);
}

QTEST_MAIN(tst_ShellService)
#include "tst_shellservice.moc"
