#include "TempProject.h"
#include "TestServer.h"
#include "app/CopyDatabaseCommand.h"
#include "platform/PgConnection.h"
#include "platform/SqliteConnection.h"

#include <QtTest>

#include <cstdio>

// The example's database copied onto a server, as an office moving to one does it: read back
// row by row and byte for byte, new records numbered past the copied ones, a second copy
// into the same database refused without a change to it.

class tst_DatabaseCopy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exampleCopiedWhole();
    void refusesADatabaseWithTheTables();

private:
    // Runs the command; its output goes to *out, its failure to *err.
    int copy(const QString &uri, QString *out, QString *err);

    TempProject m_project;
};

namespace {

QString readAll(std::FILE *file)
{
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, qsizetype(n));
    return QString::fromLocal8Bit(bytes);
}

// Every value of a table by its kind, row by row in id order.
QStringList tableRows(SqlConnection &db, const QString &select)
{
    QStringList rows;
    auto r = db.query(select);
    for (; !r->eof(); r->next()) {
        QStringList values;
        for (int c = 0; c < r->fieldCount(); ++c) {
            const QString name = r->fieldName(c) + u'=';
            switch (r->storage(c)) {
            case SqlResult::Storage::Null:
                values.append(name + QStringLiteral("NULL"));
                break;
            case SqlResult::Storage::Blob:
                values.append(name + QStringLiteral("blob:") +
                              QString::fromLatin1(r->asBlob(c).toHex()));
                break;
            case SqlResult::Storage::Real:
                values.append(name + QString::number(r->asReal(c), 'g', 17));
                break;
            default:
                values.append(name + r->asText(c));
            }
        }
        rows.append(values.join(u'|'));
    }
    return rows;
}

} // namespace

void tst_DatabaseCopy::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
    m_project.copyExample(QStringLiteral("trade"));
}

int tst_DatabaseCopy::copy(const QString &uri, QString *out, QString *err)
{
    std::FILE *o = std::tmpfile();
    std::FILE *e = std::tmpfile();
    const int status = RunCopyDatabase(m_project.folder(), uri, o, e);
    *out = readAll(o);
    *err = readAll(e);
    std::fclose(o);
    std::fclose(e);
    return status;
}

void tst_DatabaseCopy::exampleCopiedWhole()
{
    TestDatabase database;
    QString out, err;
    QCOMPARE(copy(database.uri(), &out, &err), 0);
    QVERIFY2(err.isEmpty(), qPrintable(err));

    SqliteConnection source;
    source.open(m_project.path(QStringLiteral("sqlite.db")));
    PgConnection target;
    target.open(database.uri());
    QStringList tables;
    auto names = source.query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%'"));
    for (; !names->eof(); names->next())
        tables.append(names->asText(0));
    QVERIFY(tables.size() >= 4);
    int blobs = 0;
    for (const QString &table : tables) {
        const QStringList from =
            tableRows(source, QStringLiteral("SELECT * FROM [%1] ORDER BY id").arg(table));
        const QStringList to =
            tableRows(target, QStringLiteral("SELECT * FROM \"%1\" ORDER BY id").arg(table));
        QCOMPARE(to, from);
        QVERIFY2(out.contains(QStringLiteral("%1: %2 rows").arg(table).arg(from.size())),
                 qPrintable(out));
        blobs += int(from.join(u'\n').count(QStringLiteral("blob:")));
    }
    // The example's photos and its stored contract came over as bytes.
    QVERIFY(blobs > 0);

    // A record made on the server gets the next id, none that a copied record holds.
    const QString table = tables.first();
    auto largest = target.query(QStringLiteral("SELECT max(id) FROM \"%1\"").arg(table));
    const qint64 max = largest->asInteger(0);
    largest.reset();
    target.execute(QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES RETURNING id").arg(table));
    QCOMPARE(target.lastInsertRowId(), max + 1);
}

void tst_DatabaseCopy::refusesADatabaseWithTheTables()
{
    TestDatabase database;
    QString out, err;
    QCOMPARE(copy(database.uri(), &out, &err), 0);
    PgConnection target;
    target.open(database.uri());
    auto before = target.query(QStringLiteral("SELECT count(*) FROM \"Customers\""));
    const qint64 customers = before->asInteger(0);
    before.reset();

    QCOMPARE(copy(database.uri(), &out, &err), 1);
    QVERIFY2(err.contains(QStringLiteral("already holds tables")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("Customers")), qPrintable(err));
    auto after = target.query(QStringLiteral("SELECT count(*) FROM \"Customers\""));
    QCOMPARE(after->asInteger(0), customers);

    // A server that is not there is told as such, and nothing is written anywhere.
    QCOMPARE(copy(QStringLiteral("postgresql://127.0.0.1:1/none"), &out, &err), 1);
    QVERIFY2(err.contains(QStringLiteral("127.0.0.1")), qPrintable(err));
}

QTEST_GUILESS_MAIN(tst_DatabaseCopy)
#include "tst_databasecopy.moc"
