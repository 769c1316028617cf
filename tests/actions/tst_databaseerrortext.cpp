#include "actions/DatabaseErrorText.h"
#include "platform/EngineError.h"
#include "platform/SqliteConnection.h"
#include "project/Lang.h"

#include <QtTest>

class tst_DatabaseErrorText : public QObject
{
    Q_OBJECT

private slots:
    void toldInWords_data();
    void toldInWords();
};

void tst_DatabaseErrorText::toldInWords_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("table"); // the table the action wrote
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("words");

    QTest::newRow("a field left empty") << "INSERT INTO Orders (qty) VALUES (1)"
                                        << "Orders" << false
                                        << "The field id_Customers of the table Orders must be "
                                           "filled in.";
    QTest::newRow("a field left empty, in Russian")
        << "INSERT INTO Orders (qty) VALUES (1)"
        << "Orders" << true << "Поле id_Customers таблицы Orders должно быть заполнено.";
    QTest::newRow("a value taken") << "INSERT INTO Customers (code) VALUES ('A1')"
                                   << "Customers" << false
                                   << "The table Customers already has a record with this value "
                                      "of code.";
    QTest::newRow("two values taken together")
        << "INSERT INTO Orders (id_Customers, line) VALUES (1, 1)"
        << "Orders" << false
        << "The table Orders already has a record with this value of id_Customers, line.";
    QTest::newRow("a rule of the table") << "INSERT INTO Customers (code) VALUES ('')"
                                         << "Customers" << false
                                         << "A value of the table Customers does not meet the "
                                            "rule code_given.";
    QTest::newRow("a link to nothing") << "INSERT INTO Orders (id_Customers, line) VALUES (9, 1)"
                                       << "Orders" << false
                                       << "The record of the table Orders refers to a record "
                                          "that no longer exists, or other records still refer "
                                          "to it.";
    QTest::newRow("a link to nothing, no table known")
        << "INSERT INTO Orders (id_Customers, line) VALUES (9, 1)"
        << "" << false << "FOREIGN KEY constraint failed";
    QTest::newRow("a column the table lacks")
        << "INSERT INTO Products (id_Orders) VALUES (1)"
        << "Products" << false << "The table Products has no field id_Orders.";
    QTest::newRow("a column the table lacks, in Russian")
        << "INSERT INTO Products (id_Orders) VALUES (1)"
        << "Products" << true << "В таблице Products нет поля id_Orders.";
    QTest::newRow("a table the database lacks")
        << "SELECT * FROM Nowhere"
        << "" << false << "The database has no table Nowhere.";
    QTest::newRow("a named column the table lacks")
        << "SELECT Customers.nope FROM Customers"
        << "" << false << "The table Customers has no field nope.";
    QTest::newRow("a column nothing has") << "SELECT nope FROM Customers"
                                          << "" << false << "The database has no field nope.";
    QTest::newRow("anything else as the database says")
        << "SELEC 1"
        << "Customers" << false << "near \"SELEC\": syntax error";
}

void tst_DatabaseErrorText::toldInWords()
{
    QFETCH(QString, sql);
    QFETCH(QString, table);
    QFETCH(bool, russian);
    QFETCH(QString, words);
    // The database's own texts, as this SQLite writes them.
    SqliteConnection db;
    db.open(":memory:");
    db.execute("CREATE TABLE Customers (id INTEGER PRIMARY KEY, code TEXT UNIQUE, "
               "CONSTRAINT code_given CHECK (code <> ''));"
               "CREATE TABLE Products (id INTEGER PRIMARY KEY, name TEXT);"
               "CREATE TABLE Orders (id INTEGER PRIMARY KEY, id_Customers INTEGER NOT NULL "
               "REFERENCES Customers(id), line INTEGER, qty INTEGER, "
               "UNIQUE (id_Customers, line));"
               "INSERT INTO Customers (id, code) VALUES (1, 'A1');"
               "INSERT INTO Orders (id_Customers, line) VALUES (1, 1)");
    QString message;
    try {
        db.execute(sql);
        QFAIL("the database took it");
    } catch (const SqlError &e) {
        message = e.message();
    }
    const TLang lang = russian ? TLang::russian() : TLang::english();
    QCOMPARE(DatabaseErrorInWords(message, table, lang), words);
}

QTEST_MAIN(tst_DatabaseErrorText)
#include "tst_databaseerrortext.moc"
