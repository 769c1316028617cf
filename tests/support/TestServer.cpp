#include "TestServer.h"

#include "platform/PgConnection.h"
#include "platform/ServerAddress.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QFileInfo>

#include <stdexcept>

std::optional<QString> TestServer::uri()
{
    const QString uri = qEnvironmentVariable("VANTREL_TEST_POSTGRESQL");
    if (uri.isEmpty())
        return std::nullopt;
    return uri;
}

namespace {

QString uniqueName()
{
    static QAtomicInteger<int> counter;
    QString program = QFileInfo(QCoreApplication::applicationFilePath()).baseName().toLower();
    program.remove(QStringLiteral("tst_"));
    return QStringLiteral("t_%1_%2_%3")
        .arg(program.left(30))
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1));
}

void onServer(const QString &sql)
{
    PgConnection server;
    server.open(*TestServer::uri());
    server.execute(sql);
}

} // namespace

TestDatabase::TestDatabase() : m_name(uniqueName())
{
    const auto server = TestServer::uri();
    if (!server)
        throw std::logic_error("no test server");
    onServer(QStringLiteral("CREATE DATABASE \"%1\"").arg(m_name));
    std::optional<ServerAddress> address = ServerAddress::fromUri(*server);
    address->database = m_name;
    m_uri = address->toUri();
}

TestDatabase::~TestDatabase()
{
    try {
        onServer(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(m_name));
    } catch (...) {
    }
}
