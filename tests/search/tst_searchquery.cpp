#include "platform/EngineError.h"
#include "platform/SqlDialect.h"
#include "project/DatabaseCreation.h"
#include "project/Schema.h"
#include "search/SearchQuery.h"

#include "Engines.h"
#include "TempProject.h"

#include <QtTest>

#include <algorithm>

Q_DECLARE_METATYPE(FilterValue)
Q_DECLARE_METATYPE(std::vector<FilterValue>)

namespace {

// Orders of customers, the customers' cities (a dictionary), and agents that only a
// numbered link column of Orders points at.
const QByteArray kTables = "[Cities]\r\nisdictionary=1\r\n_Name=TEXT\r\n"
                           "[Customers]\r\n_Name=TEXT\r\n_City=TEXT\r\n_Since=DATE\r\n"
                           ">id_Cities=\r\n"
                           "[Agents]\r\n_Name=TEXT\r\n>id_Customers=\r\n"
                           "[Orders]\r\n_Date=DATE\r\n_Total=INTEGER\r\n_Paid=BOOLEAN\r\n"
                           ">id_Customers=\r\n>id_Agents2=\r\n_Shipped=DATETIME\r\n"
                           "*record_count=\r\n%Double=Total*2\r\n";

const char *const kData = R"sql(
CREATE TABLE Cities(id INTEGER PRIMARY KEY, Name TEXT);
CREATE TABLE Customers(id INTEGER PRIMARY KEY, Name TEXT, City TEXT, Since TEXT,
                       id_Cities INTEGER);
CREATE TABLE Agents(id INTEGER PRIMARY KEY, Name TEXT, id_Customers INTEGER);
CREATE TABLE Orders(id INTEGER PRIMARY KEY, Date TEXT, Total INTEGER, Paid INTEGER,
                    id_Customers INTEGER, id_Agents2 INTEGER, Shipped TEXT,
                    record_count INTEGER);
INSERT INTO Cities VALUES (1, 'LONDON');
INSERT INTO Customers VALUES
  (7, 'SMITH', 'LONDON', '2020-01-01 00:00:00.000', 1),
  (8, 'BLACKSMITH', 'PARIS', NULL, NULL),
  (9, 'O''BRIEN', 'DUBLIN', NULL, NULL),
  (10, 'SAY "HI"', NULL, NULL, NULL),
  (11, 'NAME', NULL, NULL, NULL);
INSERT INTO Agents VALUES (1, 'BOND', 7);
INSERT INTO Orders VALUES
  (1, '2024-04-30 00:00:00.000', 50, 1, 7, 1, '2024-05-01 00:00:00.000', 1),
  (2, '2024-05-01 00:00:00.000', 120, 1, 8, NULL, '2024-05-01 12:00:00.000', 2),
  (3, '2024-05-02 00:00:00.000', 80, 0, 7, NULL, '2024-05-01 23:59:59.999', 3),
  (4, '2024-05-03 00:00:00.000', 0, 1, 9, NULL, '2024-05-02 00:00:00.000', 4),
  (5, '2024-06-01 00:00:00.000', 200, 1, 7, NULL, '2024-04-30 23:00:00.000', 5),
  (6, '2024-06-02 00:00:00.000', -10, NULL, 10, NULL, NULL, 6),
  (7, '2024-06-03 00:00:00.000', 30, 0, 11, NULL, NULL, 12);
)sql";

const QList<int> kAllOrders{1, 2, 3, 4, 5, 6, 7};
const QString kOrdersTotal = QStringLiteral("SELECT DISTINCT [Orders].[Total],[Orders].id "
                                            "FROM [Orders]");
const QString kJoinCustomers =
    QStringLiteral(" LEFT OUTER JOIN [Customers] ON [Orders].[id_Customers]=[Customers].id");

using Kind = FilterValue::Kind;

FilterValue textValue(Kind kind, const QString &table, const QString &field, const QString &op,
                      const QString &text, bool masked = false)
{
    FilterValue v;
    v.kind = kind;
    v.table = table;
    v.field = field;
    v.op = op;
    v.text = text;
    v.masked = masked;
    return v;
}

FilterValue edit(const QString &table, const QString &field, const QString &op, const QString &text,
                 bool masked = false)
{
    return textValue(Kind::Edit, table, field, op, text, masked);
}

FilterValue checkBox(TCheckBoxState state)
{
    FilterValue v;
    v.kind = Kind::CheckBox;
    v.table = QStringLiteral("Orders");
    v.field = QStringLiteral("Paid");
    v.state = state;
    return v;
}

FilterValue combo(int id)
{
    FilterValue v;
    v.kind = Kind::ComboBox;
    v.table = QStringLiteral("Customers");
    v.field = QStringLiteral("Name");
    v.link = QStringLiteral("Orders.id_Customers");
    v.itemId = id;
    return v;
}

FilterValue grid(const QString &generalTable, int id)
{
    FilterValue v;
    v.kind = Kind::Grid;
    v.link = generalTable;
    v.itemId = id;
    return v;
}

FilterValue picker(const QString &table, const QString &field, const QString &op,
                   const QString &stored, bool checked = true, bool dateKind = true)
{
    FilterValue v = textValue(Kind::DatePicker, table, field, op, stored);
    v.checked = checked;
    v.dateKind = dateKind;
    return v;
}

FilterValue calendar(const QString &field, const QString &op, const QString &stored)
{
    return textValue(Kind::MonthCalendar, QStringLiteral("Orders"), field, op, stored);
}

SearchInputs ordersTotal(std::vector<FilterValue> filters = {})
{
    SearchInputs in;
    in.generalTable = QStringLiteral("Orders");
    in.listFields = QStringLiteral("Orders.Total");
    in.filters = std::move(filters);
    return in;
}

} // namespace

// Every case runs on both databases: on SQLite the statement is compared with the one SQLite
// has always been given, and on both the rows it finds.
class tst_SearchQuery : public QObject
{
    Q_OBJECT

public:
    explicit tst_SearchQuery(Engine engine) : m_engine(engine) {}

private slots:
    void initTestCase();
    void init();
    void workedExample();
    void parentRecord_data();
    void parentRecord();
    void parentIgnoresFilterControls();
    void filterControls_data();
    void filterControls();
    void gridFilter_data();
    void gridFilter();
    void dateTimeDay_data();
    void dateTimeDay();
    void userTextStaysText_data();
    void userTextStaysText();
    void joins_data();
    void joins();
    void numberedLinkIsNotJoined();
    void fixedFilterAndOrder_data();
    void fixedFilterAndOrder();
    void wholeNumbers_data();
    void wholeNumbers();

private:
    // The statement of the database under test.
    QString statement(const SearchInputs &in) const
    {
        return BuildSearchStatement(in, m_schema, m_locale, m_db->dialect());
    }
    bool onSqlite() const { return m_engine == Engine::Sqlite; }
    // The record ids the statement returns, in its order (sorted when it has none).
    QList<int> run(const QString &sql);

    const Engine m_engine;
    std::unique_ptr<TempProject> m_dir;
    Schema m_schema;
    std::unique_ptr<EngineDatabase> m_database;
    std::unique_ptr<SqlConnection> m_db;
    const QLocale m_locale{QLocale::English, QLocale::UnitedStates};
};

// The statement SQLite is given, compared on SQLite only.
#define COMPARE_SQLITE_TEXT(actual, expected)                                                      \
    do {                                                                                           \
        if (onSqlite())                                                                            \
            QCOMPARE(actual, expected);                                                            \
    } while (false)

void tst_SearchQuery::initTestCase()
{
    SKIP_ENGINE_WITHOUT_SERVER(m_engine);
}

void tst_SearchQuery::init()
{
    // The searches only read: a server's database is made once.
    if (m_db && !onSqlite())
        return;
    m_db.reset();
    m_database.reset();
    m_dir = std::make_unique<TempProject>();
    m_dir->write(QStringLiteral("tables.ini"), kTables);
    m_schema.LoadSchemaLists(m_dir->path(QStringLiteral("tables.ini")));
    m_schema.LoadUpperCaseExclusions(m_dir->path(QStringLiteral("settings.ini")));
    m_database = std::make_unique<EngineDatabase>(m_engine, m_dir->folder());
    m_db = m_database->open();
    if (onSqlite()) {
        m_db->execute(QString::fromUtf8(kData));
        return;
    }
    // The same rows in the tables tables.ini makes there.
    CreateDatabaseTables(*m_db, m_dir->path(QStringLiteral("tables.ini")));
    QString rows = QString::fromUtf8(kData);
    rows = rows.mid(rows.indexOf(QStringLiteral("INSERT")));
    rows.replace(QRegularExpression(QStringLiteral("INSERT INTO (\\w+) VALUES")),
                 QStringLiteral("INSERT INTO \"\\1\" VALUES"));
    m_db->execute(rows);
}

QList<int> tst_SearchQuery::run(const QString &sql)
{
    QList<int> ids;
    auto result = m_db->query(sql);
    for (; !result->eof(); result->next())
        ids.append(int(result->asInteger(result->fieldCount() - 1)));
    if (!sql.contains(QStringLiteral(" ORDER BY ")))
        std::sort(ids.begin(), ids.end());
    return ids;
}

void tst_SearchQuery::workedExample()
{
    SearchInputs in;
    in.generalTable = QStringLiteral("Orders");
    in.listFields = QStringLiteral("Orders.Date,Customers.Name,Orders.Total,Orders.Paid");
    in.sortField = QStringLiteral("Orders.Date");
    in.sortAsc = true;
    in.filters = {edit(QStringLiteral("Customers"), QStringLiteral("Name"), QStringLiteral("%s%"),
                       QStringLiteral("smith")),
                  checkBox(cbChecked),
                  picker(QStringLiteral("Orders"), QStringLiteral("Date"), QStringLiteral(">="),
                         QStringLiteral("2024-05-01 00:00:00.000"))};

    const QString sql = statement(in);
    COMPARE_SQLITE_TEXT(sql,
                        QStringLiteral("SELECT DISTINCT [Orders].[Date],[Customers].[Name],"
                                       "[Orders].[Total],[Orders].[Paid],[Orders].id FROM [Orders]"
                                       " LEFT OUTER JOIN [Customers] ON "
                                       "[Orders].[id_Customers]=[Customers].id"
                                       " WHERE [Customers].[Name] LIKE '%SMITH%'"
                                       " AND [Orders].[Paid]=1"
                                       " AND Orders.Date >= \"2024-05-01 00:00:00.000\""
                                       " ORDER BY Orders.Date ASC"));
    QCOMPARE(run(sql), QList<int>({2, 5}));
}

void tst_SearchQuery::parentRecord_data()
{
    QTest::addColumn<QString>("generalTable");
    QTest::addColumn<QString>("listFields");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QList<int>>("ids");

    QTest::newRow("linked, with fixed filter")
        << "Orders"
        << "Orders.Date,Orders.Total"
        << "Orders.Total>0"
        << "SELECT DISTINCT [Orders].[Date],[Orders].[Total],[Orders].id FROM [Orders] "
           "WHERE (Orders.id_Customers=7) AND (Orders.Total>0)"
        << QList<int>{1, 3, 5};
    QTest::newRow("linked") << "Orders"
                            << "Orders.Total"
                            << "" << kOrdersTotal + " WHERE (Orders.id_Customers=7)"
                            << QList<int>{1, 3, 5};
    // No link column to the parent's table: every record, restricted by the fixed filter only.
    QTest::newRow("not linked") << "Cities"
                                << "Cities.Name"
                                << ""
                                << "SELECT DISTINCT [Cities].[Name],[Cities].id FROM [Cities]"
                                << QList<int>{1};
    QTest::newRow("not linked, with fixed filter")
        << "Cities"
        << "Cities.Name"
        << "Cities.id>1"
        << "SELECT DISTINCT [Cities].[Name],[Cities].id FROM [Cities] WHERE (Cities.id>1)"
        << QList<int>{};
}

void tst_SearchQuery::parentRecord()
{
    QFETCH(QString, generalTable);
    QFETCH(QString, listFields);
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QFETCH(QList<int>, ids);

    SearchInputs in;
    in.generalTable = generalTable;
    in.listFields = listFields;
    in.filter = filter;
    in.parentTable = QStringLiteral("Customers");
    in.parentTableId = 7;
    const QString sql = statement(in);
    COMPARE_SQLITE_TEXT(sql, expected);
    QCOMPARE(run(sql), ids);
}

void tst_SearchQuery::parentIgnoresFilterControls()
{
    // An edit form's grid lists what belongs to the open record, whatever the filter
    // controls of the last search held.
    SearchInputs in = ordersTotal({edit(QStringLiteral("Customers"), QStringLiteral("Name"),
                                        QStringLiteral("="), QStringLiteral("BLACKSMITH")),
                                   checkBox(cbChecked)});
    in.parentTable = QStringLiteral("Customers");
    in.parentTableId = 7;
    COMPARE_SQLITE_TEXT(statement(in), kOrdersTotal + " WHERE (Orders.id_Customers=7)");
    QCOMPARE(run(statement(in)), QList<int>({1, 3, 5}));

    // Any id other than -1 leaves the filter controls out, even one that is no record.
    in.parentTableId = -2;
    COMPARE_SQLITE_TEXT(statement(in), kOrdersTotal);
    QCOMPARE(run(statement(in)), kAllOrders);
}

void tst_SearchQuery::filterControls_data()
{
    QTest::addColumn<FilterValue>("value");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QList<int>>("ids");

    const QString customers = QStringLiteral("Customers");
    const QString name = QStringLiteral("Name");
    const QString total = QStringLiteral("Total");
    const QString orders = QStringLiteral("Orders");

    QTest::newRow("edit =") << edit(customers, name, "=", "smith")
                            << kJoinCustomers + " WHERE [Customers].[Name] LIKE 'SMITH'"
                            << QList<int>{1, 3, 5};
    QTest::newRow("edit %s%") << edit(customers, name, "%s%", "smith")
                              << kJoinCustomers + " WHERE [Customers].[Name] LIKE '%SMITH%'"
                              << QList<int>{1, 2, 3, 5};
    QTest::newRow("edit empty") << edit(customers, name, "%s%", "") << "" << kAllOrders;
    QTest::newRow("edit > negative")
        << edit(orders, total, ">", "-5") << " WHERE [Orders].[Total]>-5"
        << QList<int>{1, 2, 3, 4, 5, 7};
    QTest::newRow("edit >= blanks and sign")
        << edit(orders, total, ">=", "  +80") << " WHERE [Orders].[Total]>=80"
        << QList<int>{2, 3, 5};
    QTest::newRow("edit < smallest int") << edit(orders, total, "<", "-2147483648")
                                         << " WHERE [Orders].[Total]<-2147483648" << QList<int>{};
    QTest::newRow("edit <= largest int") << edit(orders, total, "<=", "2147483647")
                                         << " WHERE [Orders].[Total]<=2147483647" << kAllOrders;
    QTest::newRow("edit > not a number") << edit(orders, total, ">", "12a") << "" << kAllOrders;
    QTest::newRow("edit > beyond int")
        << edit(orders, total, ">", "2147483648") << "" << kAllOrders;
    QTest::newRow("edit > hexadecimal") << edit(orders, total, ">", "0x10") << "" << kAllOrders;
    QTest::newRow("edit > column name") << edit(orders, total, ">", "Total") << "" << kAllOrders;
    QTest::newRow("masked edit trimmed")
        << edit(customers, name, "=", "  smith ", true)
        << kJoinCustomers + " WHERE [Customers].[Name] LIKE 'SMITH'" << QList<int>{1, 3, 5};
    QTest::newRow("plain edit keeps blanks")
        << edit(customers, name, "=", " smith")
        << kJoinCustomers + " WHERE [Customers].[Name] LIKE ' SMITH'" << QList<int>{};
    QTest::newRow("masked edit range") << edit(orders, total, "<", " 40 ", true)
                                       << " WHERE [Orders].[Total]<40" << QList<int>{4, 6, 7};
    QTest::newRow("memo") << textValue(Kind::Memo, customers, "City", "", "london")
                          << kJoinCustomers + " WHERE [Customers].[City] LIKE 'LONDON'"
                          << QList<int>{1, 3, 5};
    QTest::newRow("memo empty") << textValue(Kind::Memo, customers, "City", "", "") << ""
                                << kAllOrders;
    QTest::newRow("counter") << textValue(Kind::EditCount, orders, "", "", "12")
                             << " WHERE [Orders].record_count = '12'" << QList<int>{7};
    QTest::newRow("counter empty")
        << textValue(Kind::EditCount, orders, "", "", "") << "" << kAllOrders;
    QTest::newRow("check box checked")
        << checkBox(cbChecked) << " WHERE [Orders].[Paid]=1" << QList<int>{1, 2, 4, 5};
    QTest::newRow("check box unchecked")
        << checkBox(cbUnchecked) << " WHERE [Orders].[Paid]=0" << QList<int>{3, 7};
    QTest::newRow("check box grayed") << checkBox(cbGrayed) << "" << kAllOrders;
    QTest::newRow("combo box") << combo(7) << kJoinCustomers + " WHERE Orders.id_Customers=7"
                               << QList<int>{1, 3, 5};
    QTest::newRow("combo box, empty item") << combo(-1) << "" << kAllOrders;
    QTest::newRow("grid without selection") << grid(customers, -1) << "" << kAllOrders;
    QTest::newRow("date picker DATE")
        << picker(orders, "Date", ">=", "2024-06-01 13:45:00.000")
        << " WHERE Orders.Date >= \"2024-06-01 00:00:00.000\"" << QList<int>{5, 6, 7};
    QTest::newRow("date picker DATE =")
        << picker(orders, "Date", "=", "2024-05-01 00:00:00.000")
        << " WHERE Orders.Date = \"2024-05-01 00:00:00.000\"" << QList<int>{2};
    QTest::newRow("date picker unchecked")
        << picker(customers, "Since", "=", "2020-01-01 00:00:00.000", false) << "" << kAllOrders;
    QTest::newRow("time picker: join, no condition")
        << picker(customers, "Since", "=", "2020-01-01 10:00:00.000", true, false) << kJoinCustomers
        << kAllOrders;
    QTest::newRow("date picker on a text field")
        << picker(customers, "Name", "=", "2020-01-01 00:00:00.000") << kJoinCustomers
        << kAllOrders;
    QTest::newRow("month calendar DATE")
        << calendar("Date", "<", "2024-05-02 00:00:00.000")
        << " WHERE Orders.Date < \"2024-05-02 00:00:00.000\"" << QList<int>{1, 2};
    QTest::newRow("month calendar DATETIME")
        << calendar("Shipped", "=", "2024-05-01 00:00:00.000") << "" << kAllOrders;
    // A picture or file field named among the filters holds a name, never a condition.
    QTest::newRow("picture") << textValue(Kind::Image, customers, "Name", "=", "smith") << ""
                             << kAllOrders;
    QTest::newRow("file") << textValue(Kind::File, customers, "Name", "=", "smith") << ""
                          << kAllOrders;
}

void tst_SearchQuery::filterControls()
{
    QFETCH(FilterValue, value);
    QFETCH(QString, tail);
    QFETCH(QList<int>, ids);

    const QString sql = statement(ordersTotal({value}));
    COMPARE_SQLITE_TEXT(sql, kOrdersTotal + tail);
    QCOMPARE(run(sql), ids);
}

void tst_SearchQuery::gridFilter_data()
{
    QTest::addColumn<QString>("generalTable");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QList<int>>("ids");

    // A grid of customers restricts the orders to the selected customer.
    QTest::newRow("table") << "Customers" << 7
                           << kJoinCustomers + " WHERE [Orders].[id_Customers]=7"
                           << QList<int>{1, 3, 5};
    // A grid of agents that fills Orders.id_Agents2 restricts that link column.
    QTest::newRow("link name") << "Orders.id_Agents2" << 1 << " WHERE [Orders].[id_Agents2]=1"
                               << QList<int>{1};
    QTest::newRow("link name, other id")
        << "Orders.id_Agents2" << 7 << " WHERE [Orders].[id_Agents2]=7" << QList<int>{};
}

void tst_SearchQuery::gridFilter()
{
    QFETCH(QString, generalTable);
    QFETCH(int, id);
    QFETCH(QString, tail);
    QFETCH(QList<int>, ids);

    const QString sql = statement(ordersTotal({grid(generalTable, id)}));
    COMPARE_SQLITE_TEXT(sql, kOrdersTotal + tail);
    QCOMPARE(run(sql), ids);
}

void tst_SearchQuery::dateTimeDay_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QList<int>>("ids");

    const QString start = QStringLiteral("\"2024-05-01 00:00:00.000\"");
    const QString end = QStringLiteral("\"2024-05-01 23:59:59.999\"");
    // Order 1 is stored at the day's first moment, order 3 at its last millisecond: "="
    // finds neither.
    QTest::newRow("=") << "="
                       << "(Orders.Shipped > " + start + " AND Orders.Shipped < " + end + ")"
                       << QList<int>{2};
    QTest::newRow(">") << ">"
                       << "Orders.Shipped > " + end << QList<int>{4};
    QTest::newRow(">=") << ">="
                        << "Orders.Shipped >= " + start << QList<int>{1, 2, 3, 4};
    QTest::newRow("<") << "<"
                       << "Orders.Shipped < " + start << QList<int>{5};
    QTest::newRow("<=") << "<="
                        << "Orders.Shipped <= " + end << QList<int>{1, 2, 3, 5};
}

void tst_SearchQuery::dateTimeDay()
{
    QFETCH(QString, op);
    QFETCH(QString, condition);
    QFETCH(QList<int>, ids);

    // The picker's time of day does not count: the day is compared.
    const QString sql =
        statement(ordersTotal({picker(QStringLiteral("Orders"), QStringLiteral("Shipped"), op,
                                      QStringLiteral("2024-05-01 18:30:00.000"))}));
    COMPARE_SQLITE_TEXT(sql, kOrdersTotal + " WHERE " + condition);
    QCOMPARE(run(sql), ids);
}

void tst_SearchQuery::userTextStaysText_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QList<int>>("ids");

    // Compared with a column of that name, every customer would match.
    QTest::newRow("column name") << "="
                                 << "Name"
                                 << "'NAME'" << QList<int>{7};
    QTest::newRow("bracketed column name") << "="
                                           << "[Customers].[Name]"
                                           << "'[CUSTOMERS].[NAME]'" << QList<int>{};
    QTest::newRow("single quote") << "%s%"
                                  << "o'b"
                                  << "'%O''B%'" << QList<int>{4};
    QTest::newRow("double quote") << "%s%"
                                  << "\"hi\""
                                  << "'%\"HI\"%'" << QList<int>{6};
    QTest::newRow("closing the literal") << "="
                                         << "x' OR '1'='1"
                                         << "'X'' OR ''1''=''1'" << QList<int>{};
    QTest::newRow("ending the statement") << "%s%"
                                          << "'; DROP TABLE Orders; --"
                                          << "'%''; DROP TABLE ORDERS; --%'" << QList<int>{};
}

void tst_SearchQuery::userTextStaysText()
{
    QFETCH(QString, op);
    QFETCH(QString, text);
    QFETCH(QString, literal);
    QFETCH(QList<int>, ids);

    for (const Kind kind : {Kind::Edit, Kind::Memo}) {
        // A memo always compares whole texts.
        if (kind == Kind::Memo && op != QStringLiteral("="))
            continue;
        const QString sql = statement(ordersTotal(
            {textValue(kind, QStringLiteral("Customers"), QStringLiteral("Name"), op, text)}));
        COMPARE_SQLITE_TEXT(sql, kOrdersTotal + kJoinCustomers + " WHERE [Customers].[Name] LIKE " +
                                     literal);
        QCOMPARE(run(sql), ids);
    }
    // The counter's text goes in as a literal too.
    const QString sql = statement(
        ordersTotal({textValue(Kind::EditCount, QStringLiteral("Orders"), QString(), op, text)}));
    QCOMPARE(run(sql), QList<int>{});
    QCOMPARE(run(QStringLiteral("SELECT id FROM ") + m_db->dialect().name("Orders")), kAllOrders);
}

void tst_SearchQuery::joins_data()
{
    QTest::addColumn<QString>("generalTable");
    QTest::addColumn<QString>("listFields");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("runs");

    // The dictionary goes last, after the table that points at it.
    QTest::newRow("dictionary last")
        << "Orders"
        << "Orders.Total,Cities.Name,Customers.Name"
        << "SELECT DISTINCT [Orders].[Total],[Cities].[Name],[Customers].[Name],[Orders].id "
           "FROM [Orders]"
           " LEFT OUTER JOIN [Customers] ON [Orders].[id_Customers]=[Customers].id"
           " LEFT OUTER JOIN [Cities] ON [Customers].[id_Cities]=[Cities].id"
        << true;
    QTest::newRow("joined table holds the link")
        << "Customers"
        << "Customers.Name,Orders.Total"
        << "SELECT DISTINCT [Customers].[Name],[Orders].[Total],[Customers].id FROM [Customers]"
           " LEFT OUTER JOIN [Orders] ON [Customers].id=[Orders].[id_Customers]"
        << true;
    // Agents links only to Customers, whose own clause follows.
    QTest::newRow("link to a later table")
        << "Cities"
        << "Cities.Name,Agents.Name,Customers.Name"
        << "SELECT DISTINCT [Cities].[Name],[Agents].[Name],[Customers].[Name],[Cities].id "
           "FROM [Cities]"
           " LEFT OUTER JOIN [Agents] ON [Customers].id=[Agents].[id_Customers]"
           " LEFT OUTER JOIN [Customers] ON [Cities].id=[Customers].[id_Cities]"
        << false;
    QTest::newRow("calculated field")
        << "Orders"
        << "Orders.Date,Orders.Double"
        << "SELECT DISTINCT [Orders].[Date],Total*2 AS 'Orders.Double',[Orders].id "
           "FROM [Orders]"
        << true;
    QTest::newRow("link name lists its target")
        << "Orders.id_Customers2"
        << "Customers.Name"
        << "SELECT DISTINCT [Customers].[Name],[Customers].id FROM [Customers]" << true;
}

void tst_SearchQuery::joins()
{
    QFETCH(QString, generalTable);
    QFETCH(QString, listFields);
    QFETCH(QString, expected);
    QFETCH(bool, runs);

    SearchInputs in;
    in.generalTable = generalTable;
    in.listFields = listFields;
    const QString sql = statement(in);
    COMPARE_SQLITE_TEXT(sql, expected);
    if (runs)
        QVERIFY(!run(sql).isEmpty());
}

void tst_SearchQuery::numberedLinkIsNotJoined()
{
    // Orders reaches Agents only through id_Agents2, which never makes a join: the column
    // of Agents then names a table the statement lacks.
    SearchInputs in = ordersTotal();
    in.listFields = QStringLiteral("Orders.Total,Agents.Name");
    const QString sql = statement(in);
    COMPARE_SQLITE_TEXT(
        sql, QStringLiteral("SELECT DISTINCT [Orders].[Total],[Agents].[Name],[Orders].id "
                            "FROM [Orders]"));
    QVERIFY_THROWS_EXCEPTION(SqlError, run(sql));
}

void tst_SearchQuery::fixedFilterAndOrder_data()
{
    QTest::addColumn<std::vector<FilterValue>>("filters");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QList<int>>("ids");

    QTest::newRow("fixed filter alone")
        << std::vector<FilterValue>{checkBox(cbGrayed)} << false
        << " WHERE (Orders.Total>=80) ORDER BY Orders.Total DESC" << QList<int>{5, 2, 3};
    QTest::newRow("fixed filter last")
        << std::vector<FilterValue>{checkBox(cbChecked)} << true
        << " WHERE [Orders].[Paid]=1 AND (Orders.Total>=80) ORDER BY Orders.Total ASC"
        << QList<int>{2, 5};
}

void tst_SearchQuery::fixedFilterAndOrder()
{
    QFETCH(std::vector<FilterValue>, filters);
    QFETCH(bool, ascending);
    QFETCH(QString, tail);
    QFETCH(QList<int>, ids);

    SearchInputs in = ordersTotal(filters);
    in.filter = QStringLiteral("Orders.Total>=80");
    in.sortField = QStringLiteral("Orders.Total");
    in.sortAsc = ascending;
    const QString sql = statement(in);
    COMPARE_SQLITE_TEXT(sql, kOrdersTotal + tail);
    QCOMPARE(run(sql), ids);
}

void tst_SearchQuery::wholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << "42" << true << 42;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("blanks and minus") << "   -17" << true << -17;
    QTest::newRow("plus") << "+3" << true << 3;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("one too large") << "2147483648" << false << 0;
    QTest::newRow("one too small") << "-2147483649" << false << 0;
    QTest::newRow("very long") << "99999999999999999999999" << false << 0;
    QTest::newRow("trailing blank") << "5 " << false << 0;
    QTest::newRow("blank after sign") << "- 5" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("decimal") << "1.5" << false << 0;
    QTest::newRow("hexadecimal") << "$10" << false << 0;
    QTest::newRow("expression") << "1 OR 1=1" << false << 0;
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662") << false << 0;
}

void tst_SearchQuery::wholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);

    const std::optional<int> number = SearchWholeNumber(text);
    QCOMPARE(number.has_value(), valid);
    if (valid)
        QCOMPARE(*number, value);
}

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    tst_SearchQuery sqlite(Engine::Sqlite);
    tst_SearchQuery server(Engine::Postgres);
    return QTest::qExec(&sqlite, argc, argv) | QTest::qExec(&server, argc, argv);
}
#include "tst_searchquery.moc"
