#include "DatabaseCreation.h"

#include "platform/EngineError.h"
#include "platform/IniFile.h"
#include "platform/SqlConnection.h"
#include "platform/SqlTransaction.h"

#include <QRegularExpression>

namespace {

// How a schema type is stored: dates and times are text, flags whole numbers, pictures
// and files their bytes. Anything else (a lower-case "date" too) is written as it stands.
QString storedType(const QString &type)
{
    if (type == QStringLiteral("DATE") || type == QStringLiteral("TIME") ||
        type == QStringLiteral("DATETIME"))
        return QStringLiteral("TEXT");
    if (type == QStringLiteral("BOOLEAN"))
        return QStringLiteral("INTEGER");
    if (type == QStringLiteral("IMAGE") || type == QStringLiteral("FILE"))
        return QStringLiteral("BLOB");
    return type;
}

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

QString columnType(const IniFile &ini, const QString &table, const QString &key)
{
    const QString type = ini.value(table, key, QStringLiteral("INTEGER"));
    if (!isColumnType(type))
        refuse(table, key, QStringLiteral("\"%1\" is not a column type.").arg(type));
    return storedType(type);
}

// One table's statement; link keys become its foreign keys.
QString createTableStatement(const IniFile &ini, const QString &table)
{
    const QStringList keys = ini.keyNames(table);
    QString s =
        QStringLiteral("CREATE TABLE [") + table + QStringLiteral("] (id INTEGER PRIMARY KEY ASC");
    for (const QString &key : keys) {
        // Each test looks at what the one before it left of the name, as it always has.
        QString name = key;
        if (name.startsWith(u'_') || name.startsWith(u'-')) {
            const QString type = columnType(ini, table, key);
            const QString required =
                name.startsWith(u'-') ? QStringLiteral(" NOT NULL") : QString();
            name = columnName(table, key, name);
            s += QStringLiteral(", [") + name + QStringLiteral("] ") + type + required;
            if (type == QStringLiteral("BLOB"))
                s += QStringLiteral(", [") + name + QStringLiteral("_filename] TEXT") + required;
        }
        if (name.startsWith(u'+') || name.startsWith(u'>') || name.startsWith(u'^')) {
            const QString required =
                name.startsWith(u'>') ? QString() : QStringLiteral(" NOT NULL");
            name = columnName(table, key, name);
            s += QStringLiteral(", [") + name + QStringLiteral("] INTEGER") + required;
        }
        if (name.startsWith(u'*')) {
            name = columnName(table, key, name);
            s += QStringLiteral(", [") + name + QStringLiteral("] INTEGER");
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
        s += QStringLiteral(", FOREIGN KEY(") + key.mid(1) + QStringLiteral(") REFERENCES ") +
             referenced + QStringLiteral("(id) ON DELETE CASCADE");
    }
    s += QStringLiteral("); ");
    return s;
}

} // namespace

QStringList BuildCreateTableStatements(const QString &tablesIniPath)
{
    const IniFile ini(tablesIniPath);
    if (!ini.readError().isEmpty())
        throw EngineError(ini.readError());
    QStringList statements;
    for (const QString &table : ini.sectionNames())
        statements.append(createTableStatement(ini, table));
    return statements;
}

bool DatabaseHasNoTables(SqlConnection &connection)
{
    return connection
               .query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table'"))
               ->asInteger(0) == 0;
}

void CreateDatabaseTables(SqlConnection &connection, const QString &tablesIniPath)
{
    const QStringList statements = BuildCreateTableStatements(tablesIniPath);
    if (statements.isEmpty())
        return;
    // Rolled back unless every statement ran, so a failure part way leaves no table behind.
    SqlTransaction transaction(connection);
    // Another user who started on the same new file at the same moment may have created
    // the tables while this one waited for the write lock.
    if (!DatabaseHasNoTables(connection))
        return;
    for (const QString &statement : statements)
        connection.executeSingle(statement);
    transaction.commit();
}
