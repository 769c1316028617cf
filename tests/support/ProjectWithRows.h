#pragma once

#include "TestApplication.h"
#include "platform/SqliteConnection.h"
#include "project/DatabaseCreation.h"

#include <QByteArray>
#include <QString>

// Writes a project whose database already holds rows when the program starts, so that the
// start-up fills the grids and dictionary combo boxes with them, and starts the program.
inline bool startWithRows(TestApplication &app, const QByteArray &tablesIni, const char *rowsSql,
                          const QByteArray &formsXml)
{
    app.dir.write("tables.ini", tablesIni);
    {
        app.dir.write("sqlite.db", QByteArray());
        SqliteConnection db;
        db.open(app.dir.path("sqlite.db"));
        for (const QString &statement : BuildCreateTableStatements(app.dir.path("tables.ini")))
            db.execute(statement);
        db.execute(QString::fromUtf8(rowsSql));
    }
    app.dir.write("forms.xml", formsXml);
    return app.start();
}
