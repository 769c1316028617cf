#include "platform/EngineError.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class tst_RegularFile : public QObject
{
    Q_OBJECT

private slots:
    void onlyRegularFilesUpToTheBound_data();
    void onlyRegularFilesUpToTheBound();
};

void tst_RegularFile::onlyRegularFilesUpToTheBound_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error"); // empty: read whole

    QTest::newRow("a file") << "file" << QByteArray("[Options]\n") << QString();
    QTest::newRow("an empty file") << "file" << QByteArray() << QString();
    QTest::newRow("a link to a file") << "link to file" << QByteArray("x=1") << QString();
    QTest::newRow("at the bound") << "file" << QByteArray(10, 'a') << QString();
    QTest::newRow("one byte past the bound")
        << "file" << QByteArray(11, 'a') << "it is larger than 10 bytes";
    QTest::newRow("missing") << "missing" << QByteArray() << "No such file";
    // Nobody writes into the FIFO: reading it the ordinary way would wait for ever.
    QTest::newRow("a FIFO") << "fifo" << QByteArray() << "not a regular file";
    QTest::newRow("a device that never ends")
        << "link to /dev/zero" << QByteArray() << "not a regular file";
    QTest::newRow("a folder") << "folder" << QByteArray() << "not a regular file";
}

void tst_RegularFile::onlyRegularFilesUpToTheBound()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const QString target = dir.filePath(QStringLiteral("target.ini"));
    if (kind == u"file" || kind == u"link to file") {
        QFile file(kind == u"file" ? path : target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    if (kind == u"link to file")
        QVERIFY(QFile::link(target, path));
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == u"link to /dev/zero")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    if (kind == u"folder")
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("settings.ini")));

    QByteArray read;
    QString message;
    try {
        read = ReadRegularFile(path, 10);
    } catch (const EngineError &e) {
        message = e.message();
    }
    if (error.isEmpty()) {
        QCOMPARE(message, QString());
        QCOMPARE(read, content);
    } else {
        QVERIFY2(message.contains(path) && message.contains(error), qPrintable(message));
    }
}

QTEST_GUILESS_MAIN(tst_RegularFile)
#include "tst_regularfile.moc"
