#include "ServerAddress.h"

#include <QUrl>

#include <libpq-fe.h>

namespace {

QString encoded(const QString &part)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(part));
}

} // namespace

std::optional<ServerAddress> ServerAddress::fromUri(const QString &uri)
{
    const QString trimmed = uri.trimmed();
    if (!trimmed.startsWith(QLatin1String("postgresql://")) &&
        !trimmed.startsWith(QLatin1String("postgres://")))
        return std::nullopt;
    const QByteArray text = trimmed.toUtf8();
    char *error = nullptr;
    PQconninfoOption *parsed = PQconninfoParse(text.constData(), &error);
    if (!parsed) {
        PQfreemem(error);
        return std::nullopt;
    }
    ServerAddress address;
    for (PQconninfoOption *o = parsed; o->keyword; ++o) {
        if (!o->val)
            continue;
        const QString keyword = QString::fromLatin1(o->keyword);
        const QString value = QString::fromUtf8(o->val);
        if (keyword == u"host")
            address.host = value;
        else if (keyword == u"port")
            address.port = value;
        else if (keyword == u"dbname")
            address.database = value;
        else if (keyword == u"user")
            address.user = value;
        else if (keyword != u"password")
            address.options.append({keyword, value});
    }
    PQconninfoFree(parsed);
    return address;
}

QString ServerAddress::toUri() const
{
    QString uri = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        uri += encoded(user) + u'@';
    QList<QPair<QString, QString>> query;
    // A socket folder is a path, which the URI's host part cannot hold.
    if (host.startsWith(u'/'))
        query.append({QStringLiteral("host"), host});
    else if (host.contains(u':'))
        uri += u'[' + host + u']';
    else
        uri += encoded(host);
    if (!port.isEmpty())
        uri += u':' + encoded(port);
    uri += u'/' + encoded(database);
    query.append(options);
    for (qsizetype i = 0; i < query.size(); ++i)
        uri += (i == 0 ? u'?' : u'&') + encoded(query[i].first) + u'=' + encoded(query[i].second);
    return uri;
}

QString ServerAddress::shown() const
{
    QString text = host.isEmpty() ? QStringLiteral("localhost") : host;
    if (!port.isEmpty())
        text += u':' + port;
    return text + u'/' + database;
}
