#include "SaveStatement.h"

#include "platform/SqlDialect.h"
#include "project/Schema.h"
#include "project/SqlText.h"

#include <QRegularExpression>

namespace {

using Kind = ControlValue::Kind;

// The pieces one save collects: columns and values of an insert, or the SET list of an
// update.
struct SavePieces
{
    bool insert = true;
    QStringList columns;
    QStringList values;
    QStringList sets;

    void add(const QString &column, const QString &value)
    {
        if (insert) {
            columns.append(column);
            values.append(value);
        } else {
            sets.append(column + u'=' + value);
        }
    }
    // An absent value: an update writes NULL, an insert leaves the column to its default.
    void clear(const QString &column)
    {
        if (!insert)
            sets.append(column + QStringLiteral("=NULL"));
    }
};

bool isInteger(const QString &text)
{
    static const QRegularExpression integer(QStringLiteral("^\\s*[-+]?[0-9]+\\s*$"));
    return integer.match(text).hasMatch();
}

QString gridLinkColumn(const QString &generalTable)
{
    return generalTable.contains(u'.') ? FieldOfQualifiedName(generalTable)
                                       : QStringLiteral("id_") + generalTable;
}

void addPicture(SavePieces &s, SaveStatement &statement, const ControlValue &v, std::size_t at,
                const SqlDialect &dialect)
{
    const QString nameColumn = dialect.name(v.field + QStringLiteral("_filename"));
    if (!s.insert && !v.changed)
        return;
    if (v.fileName.isEmpty()) {
        s.clear(dialect.name(v.field));
        s.clear(nameColumn);
        return;
    }
    s.add(dialect.name(v.field), u':' + v.field);
    s.add(nameColumn, SqlStringLiteral(v.fileName));
    statement.blobs[v.field] = v.bytes;
    statement.pictures.push_back(at);
}

void addFile(SavePieces &s, SaveStatement &statement, const ControlValue &v,
             const SqlDialect &dialect)
{
    const QString nameColumn = dialect.name(v.field + QStringLiteral("_filename"));
    if (!s.insert && !v.changed)
        return;
    if (v.fileName.isEmpty()) {
        if (v.fileType == tflStore)
            s.clear(dialect.name(v.field));
        s.clear(nameColumn);
        return;
    }
    if (v.fileType == tflStore) {
        // No file at the path: an update leaves the stored one as it is.
        if (v.bytes.isNull())
            return;
        statement.blobs[v.field] = v.bytes;
        s.add(dialect.name(v.field), u':' + v.field);
    }
    s.add(nameColumn, SqlStringLiteral(v.fileName));
}

} // namespace

QString RealNumberText(const QString &typed)
{
    static const QRegularExpression number(
        QStringLiteral("^[-+]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][-+]?[0-9]+)?$"));
    QString text = typed.trimmed();
    text.replace(u',', u'.');
    return number.match(text).hasMatch() ? text : QString();
}

SaveStatement BuildSaveStatement(const SaveTarget &target, const std::vector<ControlValue> &values,
                                 const Schema &schema, const QLocale &locale,
                                 const SqlDialect &dialect)
{
    SaveStatement statement;
    statement.insert = target.recordId == -1;
    SavePieces s;
    s.insert = statement.insert;
    const auto literal = [&](const ControlValue &v) {
        return SqlStringLiteral(UpperNonLatin(v.text, v.table + u'.' + v.field, schema, locale));
    };

    for (std::size_t at = 0; at < values.size(); ++at) {
        const ControlValue &v = values[at];
        switch (v.kind) {
        case Kind::Edit:
        case Kind::Memo: {
            const QString column = dialect.name(v.field);
            if (v.text.isEmpty()) {
                s.clear(column);
                break;
            }
            // A decimal comma is the user's habit; the number goes in with a point, on insert
            // and update alike. Only a number is written bare, so typed text never becomes SQL.
            const QString number =
                v.kind == Kind::Edit && schema.SchemaFieldType(v.table, v.field) == u"REAL"
                    ? RealNumberText(v.text)
                    : QString();
            s.add(column, number.isEmpty() ? literal(v) : number);
            break;
        }
        case Kind::EditCount:
            // An empty counter is no number: NULL, never '' (which would outrank every number
            // when the next one is worked out).
            s.add(dialect.bareName(QStringLiteral("record_count")),
                  v.text.trimmed().isEmpty() ? QStringLiteral("NULL")
                  : isInteger(v.text)        ? v.text.trimmed()
                                             : SqlStringLiteral(v.text));
            break;
        case Kind::CheckBox:
            s.add(dialect.name(v.field), v.state == cbChecked     ? QStringLiteral("1")
                                         : v.state == cbUnchecked ? QStringLiteral("0")
                                                                  : QStringLiteral("NULL"));
            break;
        case Kind::ComboBox: {
            const QString link = FieldOfQualifiedName(v.link);
            if (link.isEmpty() && !s.insert)
                break;
            const QString column = dialect.bareName(link);
            if (v.itemId != -1)
                s.add(column, QString::number(v.itemId));
            else
                s.clear(column);
            break;
        }
        case Kind::Grid:
            if (v.link.isEmpty())
                break;
            if (v.itemId != -1)
                s.add(dialect.bareName(gridLinkColumn(v.link)), QString::number(v.itemId));
            else
                s.clear(dialect.bareName(gridLinkColumn(v.link)));
            break;
        case Kind::DatePicker:
            s.add(dialect.name(v.field),
                  v.checked ? dialect.dateLiteral(v.text) : QStringLiteral("NULL"));
            break;
        case Kind::MonthCalendar:
            s.add(dialect.name(v.field), dialect.dateLiteral(v.text));
            break;
        case Kind::Image:
            addPicture(s, statement, v, at, dialect);
            break;
        case Kind::File:
            addFile(s, statement, v, dialect);
            break;
        }
    }

    const QString table = target.table;
    if (statement.insert) {
        if (s.columns.isEmpty() || s.values.isEmpty()) {
            statement.blobs.clear();
            statement.pictures.clear();
            return statement;
        }
        if (target.parentTableId > -1) {
            s.columns.append(dialect.bareName(QStringLiteral("id_") + target.parentTable));
            s.values.append(QString::number(target.parentTableId));
        }
        statement.sql = dialect.returningId(QStringLiteral("INSERT INTO ") + dialect.name(table) +
                                            QStringLiteral(" (") + s.columns.join(u',') +
                                            QStringLiteral(") VALUES (") + s.values.join(u',') +
                                            QStringLiteral(");"));
    } else if (!s.sets.isEmpty()) {
        statement.sql = QStringLiteral("UPDATE ") + dialect.name(table) + QStringLiteral(" SET ") +
                        s.sets.join(u',') + QStringLiteral(" WHERE id = ") +
                        QString::number(target.recordId);
    }
    return statement;
}
