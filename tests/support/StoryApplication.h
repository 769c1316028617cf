#pragma once

#include "ProjectWithRows.h"
#include "controls/TdbButton.h"
#include "platform/FormBase.h"
#include "platform/SqliteConnection.h"

#include <QByteArray>
#include <QString>

// The program started on a project whose database holds rows, with what a user story looks
// things up by: forms and their components by name, clicks on buttons, a query's answer.
struct StoryApplication
{
    TestApplication app;

    // languageId: the user's language (Project::languageId), English by default.
    StoryApplication(const QByteArray &tablesIni, const char *rowsSql, const QByteArray &formsXml,
                     int languageId = 0x0409)
    {
        app.project->languageId = languageId;
        startWithRows(app, tablesIni, rowsSql, formsXml);
    }
    // A project of examples/ as a user has it, its database first changed by changesSql
    // (when given) as another program or an older version might have left it.
    explicit StoryApplication(const QString &example, const char *changesSql = nullptr)
    {
        app.dir.copyExample(example);
        if (changesSql) {
            SqliteConnection db;
            db.open(app.dir.path("sqlite.db"));
            db.execute(QString::fromUtf8(changesSql));
        }
        app.start();
    }
    SqlConnection &db() { return app.project->connection(); }
    // The first value of a query's first row.
    qint64 count(const char *sql) { return db().query(QString::fromUtf8(sql))->asInteger(0); }
    QString text(const QString &sql) { return db().query(sql)->asText(0); }
    FormBase *form(const char *name) { return app.project->findForm(QString::fromLatin1(name)); }
    template <typename T> T *on(const char *form, const char *name)
    {
        return this->form(form)->findComponentAs<T>(QString::fromLatin1(name));
    }
    void click(const char *form, const char *button) { on<TdbButton>(form, button)->click(); }
};
