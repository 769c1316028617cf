#include "DatabaseCreation.h"

#include "platform/EngineError.h"
#include "platform/IniFile.h"
#include "platform/SqlConnection.h"
#include "platform/SqlTransaction.h"
#include "platform/SqliteDialect.h"

#include <QRegularExpression>

namespace {

// Letters (any script: SQLite reads every non-ASCII character as part of a name), digits
// and "_". Nothing of it can end a name, a type or the statement.
constexpr char wordPattern[] = "[\\p{L}\\p{N}_]+";

bool isWord(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("^%1$").arg(QLatin1String(wordPattern)),
                                         QRegularExpression::UseUnicodePropertiesOption);
    return word.match(text).hasMatch();
}

// Empty (a column without a type, as SQLite allows) or words with at most one list of one
// or two signed numbers after them.
bool isColumnType(const QString &type)
{
    static const QRegularExpression columnType(
        QStringLiteral("^(?:%1(?:[ \\t]+%1)*(?:[ \\t]*\\([ \\t]*%2(?:[ \\t]*,[ \\t]*%2)?"
                       "[ \\t]*\\))?)?$")
            .arg(QLatin1String(wordPattern), QStringLiteral("[+-]?[0-9]+(?:\\.[0-9]+)?")),
        QRegularExpression::UseUnicodePropertiesOption);
    return columnType.match(type).hasMatch();
}

[[noreturn]] void refuse(const QString &table, const QString &key, const QString &what)
{
    throw EngineError(
        QStringLiteral("tables.ini, section [%1], key \"%2\": %3").arg(table, key, what));
}

// The name without its first character (the field kind). Column names go inside [...],
// which has no way to hold a "]"; a NUL would end the statement's text.
QString columnName(const QString &table, const QString &key, const QString &prefixed)
{
    const QString name = prefixed.mid(1);
    if (name.contains(u']') || name.contains(QChar(u'\0')))
        refuse(table, key, QStringLiteral("a field name cannot hold \"]\" or a NUL character."));
    return name;
}

QString schemaType(const IniFile &ini, const QString &table, const QString &key)
{
    const QString type = ini.value(table, key, QStringLiteral("INTEGER"));
    if (!isColumnType(type))
        refuse(table, key, QStringLiteral("\"%1\" is not a column type.").arg(type));
    return type;
}

// One table's statement; link keys become its foreign keys, in it or (afterwards) after
// every table's statement.
QString createTableStatement(const IniFile &ini, const QString &table, const SqlDialect &dialect,
                             QStringList *afterwards)
{
    const QStringList keys = ini.keyNames(table);
    const auto column = [&](const QString &name, const QString &type) {
        return QStringLiteral(", ") + dialect.name(name) + u' ' + type;
    };
    const QString integer = dialect.columnType(QStringLiteral("INTEGER"));
    QString s = QStringLiteral("CREATE TABLE ") + dialect.name(table) + QStringLiteral(" (") +
                dialect.idColumn();
    for (const QString &key : keys) {
        // Each test looks at what the one before it left of the name, as it always has.
        QString name = key;
        if (name.startsWith(u'_') || name.startsWith(u'-')) {
            const QString type = schemaType(ini, table, key);
            const QString required =
                name.startsWith(u'-') ? QStringLiteral(" NOT NULL") : QString();
            name = columnName(table, key, name);
            s += column(name, dialect.columnType(type)) + required;
            // The bytes of a picture or a file have their file's name beside them, on any
            // database: where SQLite keeps the field's bytes.
            if (SqliteDialect().columnType(type) == QStringLiteral("BLOB"))
                s += column(name + QStringLiteral("_filename"),
                            dialect.columnType(QStringLiteral("TEXT"))) +
                     required;
        }
        if (name.startsWith(u'+') || name.startsWith(u'>') || name.startsWith(u'^')) {
            const QString required =
                name.startsWith(u'>') ? QString() : QStringLiteral(" NOT NULL");
            name = columnName(table, key, name);
            s += column(name, integer) + required;
        }
        if (name.startsWith(u'*')) {
            name = columnName(table, key, name);
            s += column(name, integer);
        }
    }
    for (const QString &key : keys) {
        if (!key.startsWith(u'^'))
            continue;
        // Written without brackets, so both names must be plain words.
        const QString referenced = ini.value(table, key, QStringLiteral("ERROR"));
        if (!isWord(key.mid(1)))
            refuse(table, key, QStringLiteral("a link field name must be one word."));
        if (!isWord(referenced))
            refuse(table, key,
                   QStringLiteral("\"%1\" is not the name of a table.").arg(referenced));
        const SqlDialect::ForeignKey link =
            dialect.cascadingForeignKey(table, key.mid(1), referenced);
        if (!link.clause.isEmpty())
            s += QStringLiteral(", ") + link.clause;
        if (!link.statement.isEmpty())
            afterwards->append(link.statement);
    }
    s += QStringLiteral("); ");
    return s;
}

} // namespace

QStringList BuildCreateTableStatements(const QString &tablesIniPath)
{
    return BuildCreateTableStatements(tablesIniPath, SqliteDialect());
}

QStringList BuildCreateTableStatements(const QString &tablesIniPath, const SqlDialect &dialect)
{
    const IniFile ini(tablesIniPath);
    if (!ini.readError().isEmpty())
        throw EngineError(ini.readError());
    QStringList statements;
    QStringList afterwards;
    for (const QString &table : ini.sectionNames())
        statements.append(createTableStatement(ini, table, dialect, &afterwards));
    return statements + afterwards + dialect.schemaExtras();
}

bool DatabaseHasNoTables(SqlConnection &connection)
{
    return connection.query(connection.dialect().tableCountQuery())->asInteger(0) == 0;
}

void CreateDatabaseTables(SqlConnection &connection, const QString &tablesIniPath)
{
    const QStringList statements = BuildCreateTableStatements(tablesIniPath, connection.dialect());
    if (IniFile(tablesIniPath).sectionNames().isEmpty())
        return;
    // Rolled back unless every statement ran, so a failure part way leaves no table behind.
    SqlTransaction transaction(connection);
    const QString lock = connection.dialect().creationLock();
    if (!lock.isEmpty())
        connection.executeSingle(lock);
    // Another user who started on the same new file at the same moment may have created
    // the tables while this one waited for the write lock.
    if (!DatabaseHasNoTables(connection))
        return;
    for (const QString &statement : statements)
        connection.executeSingle(statement);
    transaction.commit();
}
