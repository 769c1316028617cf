#include "DatabaseErrorText.h"

#include "project/Lang.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// "main.Orders" and "Orders" both name Orders.
QString withoutSchema(QString name)
{
    for (const char *schema : {"main.", "temp."})
        if (name.startsWith(QLatin1String(schema), Qt::CaseInsensitive))
            return name.mid(qsizetype(qstrlen(schema)));
    return name;
}

QRegularExpressionMatch matchWhole(const char *pattern, const QString &message)
{
    return QRegularExpression(QStringLiteral("^%1$").arg(QLatin1String(pattern))).match(message);
}

} // namespace

QString DatabaseErrorInWords(const QString &message, const QString &table, const TLang &lang)
{
    if (auto m = matchWhole("NOT NULL constraint failed: ([^.]+)\\.(.+)", message); m.hasMatch())
        return lang.Field_must_be_filled_in.arg(m.captured(1), m.captured(2));
    if (auto m = matchWhole("UNIQUE constraint failed: (.+)", message); m.hasMatch()) {
        // "Orders.id_Customers, Orders.line": the columns of one table.
        QString owner;
        QStringList fields;
        for (const QString &column : m.captured(1).split(QStringLiteral(", "))) {
            const qsizetype point = column.indexOf(u'.');
            owner = column.left(point);
            fields.append(column.mid(point + 1));
        }
        return lang.Value_already_in_table.arg(owner, fields.join(QStringLiteral(", ")));
    }
    if (auto m = matchWhole("CHECK constraint failed: (.+)", message); m.hasMatch())
        return table.isEmpty() ? message : lang.Rule_not_met.arg(table, m.captured(1));
    if (message == u"FOREIGN KEY constraint failed")
        return table.isEmpty() ? message : lang.Record_link_broken.arg(table);
    if (auto m = matchWhole("table (\\S+) has no column named (\\S+)", message); m.hasMatch())
        return lang.Table_has_no_field.arg(withoutSchema(m.captured(1)), m.captured(2));
    if (auto m = matchWhole("no such table: (\\S+)", message); m.hasMatch())
        return lang.Database_has_no_table.arg(withoutSchema(m.captured(1)));
    if (auto m = matchWhole("no such column: (\\S+)", message); m.hasMatch()) {
        const QString name = withoutSchema(m.captured(1));
        const qsizetype point = name.lastIndexOf(u'.');
        if (point > 0)
            return lang.Table_has_no_field.arg(name.left(point), name.mid(point + 1));
        return lang.Database_has_no_field.arg(name);
    }
    return message;
}
