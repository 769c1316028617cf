#include "TestApplication.h"
#include "TestServer.h"
#include "platform/SqlDialect.h"
#include "project/DatabaseCreation.h"

#include <QtTest>

// A project whose settings.ini names a PostgreSQL server starts on that server, whatever
// file settings.ini also names; a server that cannot be reached is told with its address
// and sends the user to the Options dialog, as a missing file does.

namespace {

const QByteArray kTables = "[Customers]\r\n_Name=TEXT\r\n";
const QByteArray kForms = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<main><frmMain Caption=\"Trade office\" Width=\"800\"/></main>\n";

} // namespace

class tst_ServerStartUp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_SERVER(); }
    void serverWinsOverTheFile();
    void unreachableServerOpensOptions();
};

void tst_ServerStartUp::serverWinsOverTheFile()
{
    TestDatabase database;
    TestApplication app;
    app.dir.write("tables.ini", kTables);
    app.dir.write("forms.xml", kForms);
    app.dir.writeText("settings.ini",
                      QStringLiteral("[Options]\r\nserver=elsewhere.db\r\npostgresql=%1\r\n")
                          .arg(database.uri()));
    QVERIFY2(app.start(), qPrintable(app.dialogs.messages().join(u'|')));
    QVERIFY(app.dialogs.shown.isEmpty());
    SqlConnection &db = app.project->connection();
    QCOMPARE(db.path(), database.uri());
    QCOMPARE(db.dialect().name(QStringLiteral("Customers")), QStringLiteral("\"Customers\""));
    // The tables were made there, and no file anywhere.
    QVERIFY(!DatabaseHasNoTables(db));
    QVERIFY(!app.dir.exists("sqlite.db"));
    QVERIFY(!app.dir.exists("elsewhere.db"));
    QVERIFY(!app.options->isVisible());
}

void tst_ServerStartUp::unreachableServerOpensOptions()
{
    TestApplication app;
    app.dir.write("tables.ini", kTables);
    app.dir.write("forms.xml", kForms);
    app.dir.writeText(
        "settings.ini",
        QStringLiteral("[Options]\r\npostgresql=postgresql://clerk@127.0.0.1:1/trade\r\n"));
    QVERIFY(!app.start());
    QCOMPARE(app.dialogs.shown.size(), 1);
    const QString text = app.dialogs.shown.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("The database server 127.0.0.1:1/trade cannot be "
                                            "reached or refused the connection. It answered:\n")),
             qPrintable(text));
    QVERIFY(text.section(u'\n', 1).size() > 0);
    QVERIFY(app.options->isVisible());
    QVERIFY(!app.project->connection().isOpen());
    QVERIFY(!app.dir.exists("sqlite.db"));
    app.options->hide();
}

QTEST_MAIN(tst_ServerStartUp)
#include "tst_serverstartup.moc"
