#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// A PostgreSQL database's address in the form of libpq's connection URI:
// postgresql://clerk@db.office.lan:5432/trade. A password is no part of it: the address is
// kept in settings.ini, and a password is never written there.
struct ServerAddress
{
    QString host; // a name, an address, or the folder of the server's Unix socket
    QString port;
    QString database;
    QString user;
    // The URI's other settings (sslmode=require, service=office), in their order.
    QList<QPair<QString, QString>> options;

    // The address a URI gives; nothing when libpq cannot read it as one (a file's path, a
    // broken URI). A password in it is left out.
    static std::optional<ServerAddress> fromUri(const QString &uri);
    // The URI of the address, its parts percent-encoded where they must be.
    QString toUri() const;
    // The host (or socket folder), the port and the database, for messages.
    QString shown() const;
};
