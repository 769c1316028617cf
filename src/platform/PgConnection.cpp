#include "PgConnection.h"

#include "EngineError.h"
#include "PgResult.h"
#include "SqlTokenizer.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <libpq-fe.h>

#include <cstdlib>
#include <vector>

namespace {

// The server's type of a bytea parameter (pg_type.oid).
constexpr Oid kByteaOid = 17;

QString trimmedMessage(const char *text)
{
    return QString::fromUtf8(text ? text : "").trimmed();
}

QString field(const pg_result *r, int code)
{
    const char *text = PQresultErrorField(r, code);
    return text ? QString::fromUtf8(text) : QString();
}

// The first word of a statement, in upper case.
QString firstWord(const QString &sql)
{
    for (const SqlToken &t : TokenizeSql(sql, SqlSyntax::Postgres)) {
        if (t.isSpace() || t.kind == SqlToken::Kind::Open)
            continue;
        return t.kind == SqlToken::Kind::Word ? t.text(sql).toString().toUpper() : QString();
    }
    return QString();
}

QByteArray statementText(const QString &sql)
{
    // The server reads a text up to a NUL byte: nothing of one that holds one runs.
    const qsizetype nul = sql.indexOf(QChar(u'\0'));
    if (nul >= 0)
        throw SqlError(
            QStringLiteral("The SQL text holds a NUL character at position %1").arg(nul + 1));
    return sql.toUtf8();
}

// What the server reports of a constraint or a name it does not know, in the words SQLite
// uses for the same refusal: the engine tells them to the user in the interface language.
QString refusalInSqliteWords(const pg_result *r)
{
    const QString state = field(r, PG_DIAG_SQLSTATE);
    const QString primary = field(r, PG_DIAG_MESSAGE_PRIMARY);
    const QString table = field(r, PG_DIAG_TABLE_NAME);
    if (state == u"23502")
        return QStringLiteral("NOT NULL constraint failed: %1.%2")
            .arg(table, field(r, PG_DIAG_COLUMN_NAME));
    if (state == u"23503")
        return QStringLiteral("FOREIGN KEY constraint failed");
    if (state == u"23505") {
        // "Key (name, city)=(...) already exists."
        static const QRegularExpression key(QStringLiteral("^Key \\((.*)\\)=\\("));
        const auto m = key.match(field(r, PG_DIAG_MESSAGE_DETAIL));
        if (m.hasMatch()) {
            QStringList columns;
            for (const QString &column : m.captured(1).split(QStringLiteral(", ")))
                columns.append(table + u'.' + column);
            return QStringLiteral("UNIQUE constraint failed: ") +
                   columns.join(QStringLiteral(", "));
        }
    }
    if (state == u"23514")
        return QStringLiteral("CHECK constraint failed: ") + field(r, PG_DIAG_CONSTRAINT_NAME);
    if (state == u"42P01") {
        static const QRegularExpression relation(
            QStringLiteral("^relation \"(.+)\" does not exist$"));
        if (const auto m = relation.match(primary); m.hasMatch())
            return QStringLiteral("no such table: ") + m.captured(1);
    }
    if (state == u"42703") {
        static const QRegularExpression ofRelation(
            QStringLiteral("^column \"(.+)\" of relation \"(.+)\" does not exist$"));
        static const QRegularExpression column(
            QStringLiteral("^column \"?(.+?)\"? does not exist$"));
        if (const auto m = ofRelation.match(primary); m.hasMatch())
            return QStringLiteral("table %1 has no column named %2")
                .arg(m.captured(2), m.captured(1));
        if (const auto m = column.match(primary); m.hasMatch())
            return QStringLiteral("no such column: ") + m.captured(1);
    }
    return QString();
}

} // namespace

struct PgConnection::Parameters
{
    std::vector<QByteArray> values;
    std::vector<bool> nulls;
};

PgConnection::PgConnection() : m_dialect([this]() -> const SqlNames & { return names(); }) {}

PgConnection::~PgConnection()
{
    close();
    m_password.fill('\0');
}

QString PgConnection::libraryVersion()
{
    const int v = PQlibVersion();
    return QStringLiteral("libpq %1.%2").arg(v / 10000).arg(v % 100);
}

QString PgConnection::serverVersion() const
{
    if (!m_conn)
        return QString();
    const int v = PQserverVersion(m_conn);
    return QStringLiteral("%1.%2").arg(v / 10000).arg(v % 100);
}

void PgConnection::setPassword(const QString &password)
{
    m_password.fill('\0');
    m_password = password.toUtf8();
}

void PgConnection::open(const QString &uri)
{
    close();
    m_uri = uri;
    m_passwordNeeded = false;
    const QByteArray location = statementText(uri);
    char *parseError = nullptr;
    PQconninfoOption *options = PQconninfoParse(location.constData(), &parseError);
    if (!options) {
        const QString why = trimmedMessage(parseError);
        PQfreemem(parseError);
        m_serverName = uri;
        throw SqlError(m_texts.databaseServerUnreachable.arg(uri) + u'\n' + why);
    }
    PQconninfoFree(options);

    // Later entries win: the URI's own settings over the first two, the last three over the
    // URI (the engine reads and writes UTF-8; a typed password is the one the user meant).
    std::vector<const char *> keys{"connect_timeout", "application_name", "dbname",
                                   "client_encoding"};
    std::vector<const char *> values{"10", "vantrel", location.constData(), "UTF8"};
    if (!m_password.isEmpty()) {
        keys.push_back("password");
        values.push_back(m_password.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    pg_conn *conn = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!conn)
        throw std::bad_alloc();
    const auto name = [conn] {
        QString host = QString::fromUtf8(PQhost(conn));
        const QString port = QString::fromUtf8(PQport(conn));
        if (!port.isEmpty())
            host += u':' + port;
        return host + u'/' + QString::fromUtf8(PQdb(conn));
    };
    m_serverName = name();
    if (PQstatus(conn) != CONNECTION_OK) {
        m_passwordNeeded = PQconnectionNeedsPassword(conn) ||
                           (PQconnectionUsedPassword(conn) && !m_password.isEmpty());
        const QString answer = trimmedMessage(PQerrorMessage(conn));
        PQfinish(conn);
        throw SqlError(m_texts.databaseServerUnreachable.arg(m_serverName) + u'\n' + answer);
    }
    m_conn = conn;
    m_namesRead = false;
    try {
        applySessionSettings();
    } catch (...) {
        close();
        throw;
    }
}

void PgConnection::applySessionSettings()
{
    // The literal forms the engine writes (a "\" is a character like any other), bytea in
    // hex, floating-point numbers with every digit they need to come back exactly, and the
    // user's wait for another user's lock.
    for (const char *setting : {"SET standard_conforming_strings = on", "SET bytea_output = 'hex'",
                                "SET extra_float_digits = 1"})
        run(QString::fromLatin1(setting), nullptr, QString());
    setBusyTimeout(m_busyTimeout);
    // SQLite's 'localtime' is the user's; the server's functions that stand in for it read
    // the session's time zone. A zone the server does not know leaves the server's own.
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    if (!zone.isEmpty()) {
        try {
            run(QStringLiteral("SET TimeZone = '%1'")
                    .arg(QString::fromLatin1(zone).replace(u'\'', QStringLiteral("''"))),
                nullptr, QString());
        } catch (const SqlError &) {
        }
    }
}

void PgConnection::close()
{
    if (!m_conn)
        return;
    abandonRows(m_streaming);
    PQfinish(m_conn);
    m_conn = nullptr;
    m_inWrite = false;
}

void PgConnection::setStatementObserver(StatementObserver observer)
{
    m_observer = std::move(observer);
}

void PgConnection::setBusyTimeout(int milliseconds)
{
    m_busyTimeout = std::max(milliseconds, 0);
    if (m_conn)
        // 0 would be no limit at all: the shortest wait is the nearest to SQLite's none.
        run(QStringLiteral("SET lock_timeout = %1").arg(std::max(m_busyTimeout, 1)), nullptr,
            QString());
}

bool PgConnection::inTransaction() const
{
    if (!m_conn)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

void PgConnection::beginWrite()
{
    execute(QStringLiteral("BEGIN"));
    m_inWrite = true;
}

void PgConnection::commitWrite()
{
    // A transaction a failed statement spoiled answers COMMIT with a rollback, and no error.
    const bool spoiled = m_conn && PQtransactionStatus(m_conn) == PQTRANS_INERROR;
    execute(QStringLiteral("COMMIT"));
    m_inWrite = false;
    if (spoiled)
        throw SqlError(QStringLiteral("The write was rolled back: a statement of it failed."));
}

void PgConnection::rollbackQuietly() noexcept
{
    m_inWrite = false;
    if (!inTransaction())
        return;
    abandonRows(m_streaming);
    PQclear(PQexec(m_conn, "ROLLBACK"));
    m_namesRead = false;
}

void PgConnection::prepareToRun()
{
    if (!m_conn)
        throw SqlError(QStringLiteral("The database is not open."));
    if (m_streaming)
        m_streaming->readRest();
    if (PQstatus(m_conn) == CONNECTION_OK)
        return;
    // A write that lost its connection is gone on the server: what is left of it must not
    // run on its own.
    if (m_inWrite)
        failConnection(trimmedMessage(PQerrorMessage(m_conn)));
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK)
        failConnection(trimmedMessage(PQerrorMessage(m_conn)));
    m_namesRead = false;
    applySessionSettings();
}

std::unique_ptr<PgResult> PgConnection::run(const QString &sql, const Parameters *parameters,
                                            const QString &shownSql)
{
    const QByteArray text = statementText(sql);
    prepareToRun();
    if (m_observer)
        m_observer(sql);
    std::vector<const char *> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;
    if (parameters) {
        for (size_t i = 0; i < parameters->values.size(); ++i) {
            values.push_back(parameters->nulls[i] ? nullptr : parameters->values[i].constData());
            lengths.push_back(int(parameters->values[i].size()));
            formats.push_back(1);
            types.push_back(kByteaOid);
        }
    }
    if (!PQsendQueryParams(m_conn, text.constData(), int(values.size()), types.data(),
                           values.data(), lengths.data(), formats.data(), 0))
        failConnection(trimmedMessage(PQerrorMessage(m_conn)));
    PQsetSingleRowMode(m_conn);
    pg_result *first = PQgetResult(m_conn);
    if (!first)
        failConnection(trimmedMessage(PQerrorMessage(m_conn)));
    const QString word = firstWord(sql);
    if (word == u"CREATE" || word == u"ALTER" || word == u"DROP")
        m_namesRead = false;
    if (PQresultStatus(first) == PGRES_SINGLE_TUPLE) {
        auto result = std::make_unique<PgResult>(this, first, shownSql);
        m_streaming = result.get();
        return result;
    }
    // The end of the statement's result: nothing more comes before the next statement.
    while (pg_result *more = PQgetResult(m_conn))
        PQclear(more);
    const ExecStatusType status = PQresultStatus(first);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY)
        failResult(first);
    m_changes = std::atoi(PQcmdTuples(first));
    return std::make_unique<PgResult>(first, shownSql);
}

pg_result *PgConnection::nextRow(PgResult *result)
{
    if (m_streaming != result || !m_conn)
        return nullptr;
    pg_result *r = PQgetResult(m_conn);
    if (r && PQresultStatus(r) == PGRES_SINGLE_TUPLE)
        return r;
    m_streaming = nullptr;
    while (pg_result *more = PQgetResult(m_conn))
        PQclear(more);
    if (!r)
        return nullptr;
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        failResult(r);
    m_changes = std::atoi(PQcmdTuples(r));
    PQclear(r);
    return nullptr;
}

void PgConnection::abandonRows(PgResult *result) noexcept
{
    if (!result || m_streaming != result || !m_conn)
        return;
    m_streaming = nullptr;
    // The end of a short result has come with its first rows already, and goes without a
    // word to the server; a result whose rows are still coming is stopped.
    for (int ahead = 0; ahead < 256 && PQconsumeInput(m_conn) && !PQisBusy(m_conn); ++ahead) {
        pg_result *r = PQgetResult(m_conn);
        if (!r)
            return;
        PQclear(r);
    }
    if (PGcancel *cancel = PQgetCancel(m_conn)) {
        char error[256];
        PQcancel(cancel, error, int(sizeof error));
        PQfreeCancel(cancel);
    }
    while (pg_result *r = PQgetResult(m_conn))
        PQclear(r);
}

void PgConnection::failConnection(const QString &what) const
{
    throw SqlError(m_texts.databaseServerUnreachable.arg(m_serverName) + u'\n' + what);
}

void PgConnection::failResult(pg_result *r) const
{
    const QString state = field(r, PG_DIAG_SQLSTATE);
    QString message = refusalInSqliteWords(r);
    if (message.isEmpty()) {
        message = field(r, PG_DIAG_MESSAGE_PRIMARY);
        const QString detail = field(r, PG_DIAG_MESSAGE_DETAIL);
        if (!detail.isEmpty())
            message += u'\n' + detail;
    }
    const QString connectionMessage = trimmedMessage(PQerrorMessage(m_conn));
    PQclear(r);
    if (state == u"55P03")
        throw SqlError(m_texts.databaseLocked.arg(m_busyTimeout / 1000.0) + u'\n' + m_serverName);
    if (state.isEmpty() || PQstatus(m_conn) != CONNECTION_OK)
        failConnection(message.isEmpty() ? connectionMessage : message);
    throw SqlError(message);
}

void PgConnection::checkSingle(const QString &sql, QString *statement) const
{
    statementText(sql);
    const QStringList statements = SplitSqlStatements(sql, SqlSyntax::Postgres);
    if (statements.isEmpty())
        throw SqlError(QStringLiteral("not an SQL statement"));
    if (statements.size() > 1) {
        const QString rest = sql.mid(sql.indexOf(statements.at(1))).trimmed();
        throw SqlError(QStringLiteral("The SQL text goes on after its statement: %1").arg(rest));
    }
    *statement = statements.first();
}

void PgConnection::execute(const QString &sql)
{
    statementText(sql);
    for (const QString &statement : SplitSqlStatements(sql, SqlSyntax::Postgres)) {
        auto result = run(statement, nullptr, statement);
        result->readRest();
        if (result->fieldCount() == 1 && !result->isEmpty() && firstWord(statement) == u"INSERT")
            m_lastInsertId = result->asInteger(0);
    }
}

void PgConnection::executeSingle(const QString &sql)
{
    QString statement;
    checkSingle(sql, &statement);
    run(statement, nullptr, statement)->readRest();
}

std::unique_ptr<SqlResult> PgConnection::query(const QString &sql)
{
    QString statement;
    checkSingle(sql, &statement);
    return run(statement, nullptr, sql);
}

void PgConnection::execute(const QString &sql, const SqlBlobParams &blobs)
{
    QString statement;
    checkSingle(sql, &statement);
    // ":photo" becomes "$1" and its bytes the first parameter, wherever it stands outside
    // literals and quoted names; a name used twice is one parameter.
    Parameters parameters;
    std::map<QString, int> numbers;
    QString text;
    text.reserve(statement.size());
    for (const SqlToken &t : TokenizeSql(statement, SqlSyntax::Postgres)) {
        const QStringView token = t.text(statement);
        if (t.kind == SqlToken::Kind::Parameter && token.startsWith(u':')) {
            const QString name = token.mid(1).toString();
            auto blob = blobs.find(name);
            if (blob == blobs.end())
                blob = blobs.find(u':' + name);
            if (blob != blobs.end()) {
                auto [at, added] = numbers.emplace(name, int(parameters.values.size()) + 1);
                if (added) {
                    parameters.values.push_back(blob->second);
                    parameters.nulls.push_back(blob->second.isNull());
                }
                text += u'$' + QString::number(at->second);
                continue;
            }
        }
        text += token;
    }
    auto result = run(text, &parameters, statement);
    result->readRest();
    if (result->fieldCount() == 1 && !result->isEmpty())
        m_lastInsertId = result->asInteger(0);
}

std::unique_ptr<SqlResult> PgConnection::queryStatements(const QString &sql)
{
    std::unique_ptr<PgResult> answer;
    bool answerHasRows = false;
    for (const QString &statement : SplitSqlStatements(sql)) {
        std::unique_ptr<PgResult> result =
            run(m_dialect.designerSql(statement), nullptr, statement);
        const bool hasRows = result->fieldCount() > 0;
        if (hasRows || !answerHasRows) {
            answer = std::move(result);
            answerHasRows = hasRows;
        }
    }
    if (!answer)
        throw SqlError(QStringLiteral("not an SQL statement"));
    return answer;
}

const SqlNames &PgConnection::names()
{
    if (!m_namesRead)
        readNames();
    return m_names;
}

void PgConnection::readNames()
{
    SqlNames names;
    // Every table and view the statements can name without a schema, and their columns.
    auto rows = run(QStringLiteral("SELECT c.relname, a.attname FROM pg_catalog.pg_class c "
                                   "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid "
                                   "WHERE c.relkind IN ('r', 'v', 'm', 'p', 'f') "
                                   "AND pg_catalog.pg_table_is_visible(c.oid) "
                                   "AND a.attnum > 0 AND NOT a.attisdropped "
                                   "AND c.relnamespace <> 'pg_catalog'::regnamespace "
                                   "ORDER BY c.relname, a.attnum"),
                    nullptr, QString());
    for (; !rows->eof(); rows->next())
        names.add(rows->asText(0), rows->asText(1));
    m_names = std::move(names);
    m_namesRead = true;
}
