#pragma once

#include <QString>

#include <optional>

// The PostgreSQL server the test run started (tests/scripts/postgres_server.sh, a fixture of
// CTest), whose address VANTREL_TEST_POSTGRESQL holds for the tests that use it. Without it
// (a machine without PostgreSQL) those tests skip, and say so.
namespace TestServer {

std::optional<QString> uri();

} // namespace TestServer

#define SKIP_WITHOUT_TEST_SERVER()                                                                 \
    do {                                                                                           \
        if (!TestServer::uri())                                                                    \
            QSKIP("No PostgreSQL server for the tests: VANTREL_TEST_POSTGRESQL is not set "        \
                  "(CTest sets it where the PostgreSQL server programs are installed).");          \
    } while (false)

// A database of its own on the test server for as long as the object lives, so that tests
// running at the same time never meet. Empty: the database's tables come from the test.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    const QString &name() const { return m_name; }
    // The URI of this database, in the server's form (postgresql:///NAME?service=...).
    const QString &uri() const { return m_uri; }

private:
    QString m_name;
    QString m_uri;
};
