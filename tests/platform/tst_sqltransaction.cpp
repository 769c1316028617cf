#include "platform/EngineError.h"
#include "platform/SqlTransaction.h"
#include "platform/SqliteConnection.h"

#include "TempProject.h"

#include <QtTest>

// The save's write transaction: it holds the write lock from the start, keeps what was
// committed, and gives everything else back, the lock included.

class tst_SqlTransaction : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void committedWritesStay();
    void leftWithoutCommitRollsBack();
    void otherUsersWaitFromTheStart();
    void insideAnOpenTransactionTheOuterDecides();

private:
    qint64 rows(SqlConnection &db) { return db.query("SELECT count(*) FROM T")->asInteger(0); }
    std::unique_ptr<TempProject> m_dir;
    SqliteConnection m_db;
    SqliteConnection m_other;
};

void tst_SqlTransaction::init()
{
    m_dir = std::make_unique<TempProject>();
    m_db.open(m_dir->path("sqlite.db"));
    m_db.execute("CREATE TABLE T (id INTEGER PRIMARY KEY, v TEXT)");
    m_other.open(m_dir->path("sqlite.db"));
    m_other.setBusyTimeout(0);
}

void tst_SqlTransaction::committedWritesStay()
{
    {
        SqlTransaction transaction(m_db);
        m_db.execute("INSERT INTO T (v) VALUES ('a')");
        transaction.commit();
    }
    QCOMPARE(rows(m_other), 1);
}

void tst_SqlTransaction::leftWithoutCommitRollsBack()
{
    try {
        SqlTransaction transaction(m_db);
        m_db.execute("INSERT INTO T (v) VALUES ('a')");
        m_db.execute("INSERT INTO Missing (v) VALUES ('b')");
        transaction.commit();
        QFAIL("the second insert must fail");
    } catch (const SqlError &) {
    }
    QCOMPARE(rows(m_db), 0);
    // The lock went with it: another user writes at once.
    m_other.execute("INSERT INTO T (v) VALUES ('c')");
    QCOMPARE(rows(m_db), 1);
}

void tst_SqlTransaction::otherUsersWaitFromTheStart()
{
    SqlTransaction transaction(m_db);
    // Nothing written yet, but the next number read here is already this user's.
    QVERIFY_THROWS_EXCEPTION(SqlError, m_other.execute("INSERT INTO T (v) VALUES ('x')"));
    transaction.commit();
    m_other.execute("INSERT INTO T (v) VALUES ('x')");
    QCOMPARE(rows(m_db), 1);
}

void tst_SqlTransaction::insideAnOpenTransactionTheOuterDecides()
{
    m_db.execute("BEGIN");
    {
        SqlTransaction inner(m_db);
        m_db.execute("INSERT INTO T (v) VALUES ('a')");
        inner.commit();
    }
    {
        SqlTransaction inner(m_db);
        m_db.execute("INSERT INTO T (v) VALUES ('b')");
    }
    QCOMPARE(rows(m_db), 2);
    m_db.execute("ROLLBACK");
    QCOMPARE(rows(m_db), 0);
}

QTEST_GUILESS_MAIN(tst_SqlTransaction)
#include "tst_sqltransaction.moc"
