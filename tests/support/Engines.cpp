#include "Engines.h"

#include "platform/PgConnection.h"
#include "platform/SqliteConnection.h"

#include <QDir>

EngineDatabase::EngineDatabase(Engine engine, const QString &folder) : m_engine(engine)
{
    if (engine == Engine::Postgres) {
        m_server = std::make_unique<TestDatabase>();
        m_location = m_server->uri();
    } else {
        m_location = QDir(folder).filePath(QStringLiteral("sqlite.db"));
    }
}

EngineDatabase::~EngineDatabase() = default;

std::unique_ptr<SqlConnection> EngineDatabase::open() const
{
    std::unique_ptr<SqlConnection> connection;
    if (m_engine == Engine::Postgres)
        connection = std::make_unique<PgConnection>();
    else
        connection = std::make_unique<SqliteConnection>();
    connection->open(m_location);
    return connection;
}

QByteArray EngineDatabase::settings() const
{
    if (m_engine == Engine::Sqlite)
        return QByteArray();
    return "[Options]\r\npostgresql=" + m_location.toUtf8() + "\r\n";
}
