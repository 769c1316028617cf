#include "ServerDatabase.h"

#include "platform/DialogService.h"
#include "platform/EngineError.h"
#include "platform/PgConnection.h"
#include "project/Project.h"

#include <QUrl>

namespace {

// Who logs in where, for the password box: "clerk@db.office.lan:5432/trade".
QString loginName(const PgConnection &connection, const QString &uri)
{
    const QUrl url(uri);
    const QString user = url.userName();
    return user.isEmpty() ? connection.serverName() : user + u'@' + connection.serverName();
}

} // namespace

std::unique_ptr<SqlConnection> OpenServerDatabase(Project &project, QWidget *parent,
                                                  const QString &uri)
{
    const TLang &texts = project.LangStrings;
    auto connection = std::make_unique<PgConnection>();
    connection->setTexts(texts.platform);
    for (;;) {
        try {
            connection->open(uri);
            return connection;
        } catch (const EngineError &e) {
            if (connection->passwordNeeded()) {
                const std::optional<QString> password = project.dialogs().passwordBox(
                    parent, texts.Database_password,
                    texts.Password_for.arg(loginName(*connection, uri)));
                if (password) {
                    connection->setPassword(*password);
                    continue;
                }
            }
            project.dialogs().messageBox(parent, texts.Error, e.message(),
                                         DialogService::Icon::Information,
                                         DialogService::Buttons::Ok);
            return nullptr;
        }
    }
}
