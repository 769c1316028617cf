#pragma once

#include "TestServer.h"
#include "platform/SqlConnection.h"

#include <QString>
#include <QtTest>

#include <memory>

// The two databases a project can work on: its SQLite file, or a PostgreSQL server. Tests
// that must hold for both run as one table of cases with a row for each engine; the server's
// rows skip where the test run has no server.
enum class Engine
{
    Sqlite,
    Postgres
};
Q_DECLARE_METATYPE(Engine)

inline const char *engineName(Engine engine)
{
    return engine == Engine::Sqlite ? "SQLite" : "PostgreSQL";
}

// Rows "NAME (SQLite)" and "NAME (PostgreSQL)" of a table whose first column is "engine",
// with the same values after it.
template <typename... Values> void newEngineRows(const QString &name, const Values &...values)
{
    for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
        const QString row = QStringLiteral("%1 (%2)").arg(name, QLatin1String(engineName(engine)));
        ((QTest::newRow(qPrintable(row)) << engine) << ... << values);
    }
}

// Skips a server's row where the test run has no server.
#define SKIP_ENGINE_WITHOUT_SERVER(engine)                                                         \
    do {                                                                                           \
        if ((engine) == Engine::Postgres)                                                          \
            SKIP_WITHOUT_TEST_SERVER();                                                            \
    } while (false)

// An empty database of the engine for one test: a new file in folder, or a database of its
// own on the test server.
class EngineDatabase
{
public:
    EngineDatabase(Engine engine, const QString &folder);
    ~EngineDatabase();
    Engine engine() const { return m_engine; }
    // What a connection opens: the file's path, or the server database's URI.
    const QString &location() const { return m_location; }
    // A connection of the engine's kind, opened on the database.
    std::unique_ptr<SqlConnection> open() const;
    // The settings.ini line that points a project at this database; empty for the
    // project's own file.
    QByteArray settings() const;

private:
    Engine m_engine;
    std::unique_ptr<TestDatabase> m_server;
    QString m_location;
};
