#pragma once

#include "SearchEvents.h"
#include "TestProject.h"
#include "forms/LoadForms.h"
#include "forms/TdbForm.h"
#include "project/DatabaseCreation.h"
#include "search/SearchExecutor.h"

// A project whose database holds the given rows and whose forms.xml is loaded onto a plain
// form standing in for the main window, with the real search handlers and grid executor.
struct SearchFixture
{
    TestProject test;
    SearchEvents events;
    TdbForm main{&events};
    SearchExecutor executor;

    void load(const QByteArray &tablesIni, const char *rowsSql, const QString &formsXml)
    {
        Project &p = *test.project;
        test.dir.write("tables.ini", tablesIni);
        p.schema().LoadSchemaLists(test.dir.path("tables.ini"));
        p.connection().open(test.dir.path("sqlite.db"));
        for (const QString &statement : BuildCreateTableStatements(test.dir.path("tables.ini")))
            p.connection().execute(statement);
        p.connection().execute(QString::fromUtf8(rowsSql));

        main.setProject(&p);
        p.addForm(&main);
        test.dir.writeText("forms.xml", formsXml);
        LoadForms(main, test.dir.path("forms.xml"), p, events);
        executor.attachTo(p);
    }
    ~SearchFixture() { test.project->removeForm(&main); }
};
