#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The reader of files a project names: regular files up to a bound, nothing else, and never
// a wait.
class tst_RegularFileRead : public QObject
{
    Q_OBJECT

private slots:
    void readsUpToTheBound_data();
    void readsUpToTheBound();
    void refusesWhatIsNoRegularFile_data();
    void refusesWhatIsNoRegularFile();

private:
    QTemporaryDir m_dir;
};

void tst_RegularFileRead::readsUpToTheBound_data()
{
    QTest::addColumn<QString>("path"); // empty: a file of `size` bytes in the test's folder
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<QString>("why"); // empty: read whole
    const QString tooLarge = QStringLiteral("it is larger than 1 KB");
    QTest::newRow("empty file") << QString() << qint64(0) << qint64(1024) << QString();
    QTest::newRow("smaller than the bound")
        << QString() << qint64(700) << qint64(1024) << QString();
    QTest::newRow("exactly the bound") << QString() << qint64(1024) << qint64(1024) << QString();
    QTest::newRow("one byte past") << QString() << qint64(1025) << qint64(1024) << tooLarge;
    // Files of /proc say they are empty and hold more than that: the bound still holds.
    QTest::newRow("stated empty, longer than the bound")
        << QStringLiteral("/proc/self/maps") << qint64(-1) << qint64(16)
        << QStringLiteral("it is larger than 16 bytes");
    QTest::newRow("stated empty, within the bound")
        << QStringLiteral("/proc/self/stat") << qint64(-1) << qint64(1 << 20) << QString();
    QTest::newRow("missing") << QStringLiteral("/no/such/file") << qint64(-1) << qint64(1024)
                             << QStringLiteral("No such file or directory");
}

void tst_RegularFileRead::readsUpToTheBound()
{
    QFETCH(QString, path);
    QFETCH(qint64, size);
    QFETCH(qint64, bound);
    QFETCH(QString, why);
    QByteArray bytes;
    if (path.isEmpty()) {
        path = m_dir.filePath(QTest::currentDataTag());
        for (qint64 i = 0; i < size; ++i)
            bytes.append(char('a' + i % 26));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }
    QString reason;
    const std::optional<QByteArray> read = ReadRegularFile(path, bound, &reason);
    if (!why.isEmpty()) {
        QVERIFY(!read);
        QCOMPARE(reason, why);
        return;
    }
    QVERIFY2(read, qPrintable(reason));
    if (size >= 0)
        QCOMPARE(*read, bytes);
    else
        QVERIFY(!read->isEmpty());
}

void tst_RegularFileRead::refusesWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    // Opening a pipe waited for a writer for good; the devices never end.
    QTest::newRow("pipe") << "fifo";
    QTest::newRow("/dev/zero") << "/dev/zero";
    QTest::newRow("/dev/urandom") << "/dev/urandom";
    QTest::newRow("link to /dev/zero") << "link";
    QTest::newRow("folder") << "folder";
}

void tst_RegularFileRead::refusesWhatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QString path = kind.startsWith(u'/') ? kind : m_dir.filePath(kind);
    if (kind == u"fifo")
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else if (kind == u"link")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == u"folder")
        QVERIFY(QDir().mkdir(path));
    QString reason;
    QVERIFY(!ReadRegularFile(path, qint64(1) << 30, &reason));
    QCOMPARE(reason, QStringLiteral("it is not a regular file"));
}

QTEST_GUILESS_MAIN(tst_RegularFileRead)
#include "tst_regularfileread.moc"
