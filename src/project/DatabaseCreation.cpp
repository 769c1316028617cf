#include "DatabaseCreation.h"

#include "platform/IniFile.h"

namespace {

// How a schema type is stored: dates and times are text, flags whole numbers, pictures
// and files their bytes. Anything else (a lower-case "date" too) is written as it stands.
QString storedType(const QString &type)
{
    if (type == QStringLiteral("DATE") || type == QStringLiteral("TIME") || type == QStringLiteral("DATETIME"))
        return QStringLiteral("TEXT");
    if (type == QStringLiteral("BOOLEAN"))
        return QStringLiteral("INTEGER");
    if (type == QStringLiteral("IMAGE") || type == QStringLiteral("FILE"))
        return QStringLiteral("BLOB");
    return type;
}

} // namespace

QStringList BuildCreateTableStatements(const QString &tablesIniPath)
{
    const IniFile ini(tablesIniPath);
    QStringList statements;
    for (const QString &table : ini.sectionNames()) {
        const QStringList keys = ini.keyNames(table);
        QString s = QStringLiteral("CREATE TABLE [") + table + QStringLiteral("] (id INTEGER PRIMARY KEY ASC");
        for (const QString &key : keys) {
            QString name = key;
            if (name.startsWith(u'_') || name.startsWith(u'-')) {
                const QString type = storedType(ini.value(table, key, QStringLiteral("INTEGER")));
                const QString required = name.startsWith(u'-') ? QStringLiteral(" NOT NULL") : QString();
                name.remove(0, 1);
                s += QStringLiteral(", [") + name + QStringLiteral("] ") + type + required;
                if (type == QStringLiteral("BLOB"))
                    s += QStringLiteral(", [") + name + QStringLiteral("_filename] TEXT") + required;
            }
            if (name.startsWith(u'+') || name.startsWith(u'>') || name.startsWith(u'^')) {
                const QString required = name.startsWith(u'>') ? QString() : QStringLiteral(" NOT NULL");
                name.remove(0, 1);
                s += QStringLiteral(", [") + name + QStringLiteral("] INTEGER") + required;
            }
            if (name.startsWith(u'*')) {
                name.remove(0, 1);
                s += QStringLiteral(", [") + name + QStringLiteral("] INTEGER");
            }
        }
        for (const QString &key : keys) {
            if (!key.startsWith(u'^'))
                continue;
            const QString referenced = ini.value(table, key, QStringLiteral("ERROR"));
            s += QStringLiteral(", FOREIGN KEY(") + key.mid(1) + QStringLiteral(") REFERENCES ")
                 + referenced + QStringLiteral("(id) ON DELETE CASCADE");
        }
        s += QStringLiteral("); ");
        statements.append(s);
    }
    return statements;
}
