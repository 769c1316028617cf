#include "SaveStatement.h"

#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbEditCount.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbImageDataBase.h"
#include "controls/TdbMemo.h"
#include "controls/TdbMonthCalendar.h"
#include "controls/TdbStringGridEx.h"
#include "platform/EngineError.h"
#include "platform/FormBase.h"
#include "project/Project.h"
#include "project/SqlText.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

namespace {

// The pieces one save collects: columns and values of an insert, or the SET list of an
// update, and the pictures and files that travel as parameters.
struct SavePieces
{
    QStringList columns;
    QStringList values;
    QStringList sets;
    SqlBlobParams blobs;
    std::vector<TdbImageDataBase *> savedPictures;

    void add(const QString &column, const QString &value, bool insert)
    {
        if (insert) {
            columns.append(column);
            values.append(value);
        } else {
            sets.append(column + u'=' + value);
        }
    }
};

bool isNumber(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[-+]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][-+]?[0-9]+)?\\s*$"));
    return number.match(text).hasMatch();
}

bool isInteger(const QString &text)
{
    static const QRegularExpression integer(QStringLiteral("^\\s*[-+]?[0-9]+\\s*$"));
    return integer.match(text).hasMatch();
}

QString bracketed(const QString &field)
{
    return u'[' + field + u']';
}

QString quotedDate(const QString &date)
{
    return u'"' + date + u'"';
}

QDateTime dayOf(const QDateTime &value)
{
    return QDateTime(value.date(), QTime(0, 0), value.timeSpec());
}

// A checked picker's value as the column wants it: a time picker takes its day from the
// calendar or picker it names, a DATE column keeps the day only, a TIME column the time only.
void normalise(TdbDateTimePicker *picker, FormBase &form, const Schema &schema)
{
    QDateTime value = picker->dateTime();
    if (picker->kind() == dtkTime && !picker->dbCalendarControl.isEmpty()) {
        QObject *holder = form.findComponent(picker->dbCalendarControl);
        if (auto *calendar = qobject_cast<TdbMonthCalendar *>(holder))
            value = QDateTime(calendar->selectedDate(), value.time(), value.timeSpec());
        else if (auto *other = qobject_cast<TdbDateTimePicker *>(holder))
            value = QDateTime(other->dateTime().date(), value.time(), value.timeSpec());
    }
    const QString type = schema.SchemaFieldType(picker->dbTable, picker->dbField);
    if (type == u"DATE")
        value = dayOf(value);
    else if (type == u"TIME")
        value = QDateTime(QDate(1899, 12, 30), value.time(), value.timeSpec());
    picker->setDateTime(value);
}

QByteArray readStoredFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EngineError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    return file.readAll();
}

} // namespace

SaveStatement BuildSaveStatement(TdbButton *button, FormBase &form, Project &p)
{
    const Schema &schema = p.schema();
    const bool insert = button->dbGeneralTableId == -1;
    const auto literal = [&](const QString &text, const QString &table, const QString &field) {
        return SqlStringLiteral(UpperNonLatin(text, table + u'.' + field, schema, p.locale));
    };

    SavePieces s;
    for (const QString &name : button->dbListControls.split(u',')) {
        QObject *control = form.findComponent(name);
        if (auto *edit = qobject_cast<TdbEdit *>(control)) {
            const QString text = edit->dbText();
            const QString column = bracketed(edit->dbField);
            if (text.isEmpty()) {
                if (!insert)
                    s.add(column, QStringLiteral("NULL"), false);
            } else if (insert && schema.SchemaFieldType(edit->dbTable, edit->dbField) == u"REAL") {
                // A decimal comma is the user's habit; the number goes in with a point. Only a
                // number is written bare, so a typed text can never become SQL.
                QString number = text;
                number.replace(u',', u'.');
                s.add(column, isNumber(number) ? number.trimmed()
                                               : literal(text, edit->dbTable, edit->dbField),
                      true);
            } else {
                s.add(column, literal(text, edit->dbTable, edit->dbField), insert);
            }
        } else if (auto *memo = qobject_cast<TdbMemo *>(control)) {
            const QString text = memo->toPlainText();
            if (!text.isEmpty())
                s.add(bracketed(memo->dbField), literal(text, memo->dbTable, memo->dbField), insert);
            else if (!insert)
                s.add(bracketed(memo->dbField), QStringLiteral("NULL"), false);
        } else if (auto *counter = qobject_cast<TdbEditCount *>(control)) {
            // A read-only counter takes the next free number now, not the one it showed.
            if (counter->isReadOnly())
                counter->setText(QString::number(
                    NextRecordCount(p.connection(), counter->dbTable, counter->dbBeginValue)));
            const QString text = counter->text();
            s.add(QStringLiteral("record_count"),
                  isInteger(text) ? text.trimmed() : SqlStringLiteral(text), insert);
        } else if (auto *box = qobject_cast<TdbCheckBox *>(control)) {
            s.add(bracketed(box->dbField),
                  box->state() == cbChecked     ? QStringLiteral("1")
                  : box->state() == cbUnchecked ? QStringLiteral("0")
                                                : QStringLiteral("NULL"),
                  insert);
        } else if (auto *combo = qobject_cast<TdbComboBox *>(control)) {
            const int id = combo->dbItemID();
            const QString column = combo->dbForeignKeyShort();
            if (insert && id != -1)
                s.add(column, QString::number(id), true);
            else if (!insert && !column.isEmpty())
                s.add(column, id == -1 ? QStringLiteral("NULL") : QString::number(id), false);
        } else if (auto *grid = qobject_cast<TdbStringGridEx *>(control)) {
            if (grid->dbGeneralTable.isEmpty())
                continue;
            const QString column = grid->dbGeneralTable.contains(u'.')
                                       ? FieldOfQualifiedName(grid->dbGeneralTable)
                                       : QStringLiteral("id_") + grid->dbGeneralTable;
            const int id = grid->dbItemID();
            if (id != -1)
                s.add(column, QString::number(id), insert);
            else if (!insert)
                s.add(column, QStringLiteral("NULL"), false);
        } else if (auto *picker = qobject_cast<TdbDateTimePicker *>(control)) {
            if (!picker->checked()) {
                s.add(bracketed(picker->dbField), QStringLiteral("NULL"), insert);
            } else {
                normalise(picker, form, schema);
                s.add(bracketed(picker->dbField), quotedDate(picker->dbStringDateTime()), insert);
            }
        } else if (auto *calendar = qobject_cast<TdbMonthCalendar *>(control)) {
            s.add(bracketed(calendar->dbField), quotedDate(calendar->dbStringDateTime()), insert);
        } else if (auto *image = qobject_cast<TdbImageDataBase *>(control)) {
            const QString field = image->dbField;
            const QString nameColumn = bracketed(field + QStringLiteral("_filename"));
            if (!insert && !image->dbImageIsChanged)
                continue;
            if (!image->dbFileName.isEmpty()) {
                s.add(bracketed(field), u':' + field, insert);
                s.add(nameColumn, SqlStringLiteral(image->dbFileName), insert);
                // The picture's own bytes, so a JPEG goes back unchanged.
                s.blobs[field] = image->encoded();
                s.savedPictures.push_back(image);
            } else if (!insert) {
                s.add(bracketed(field), QStringLiteral("NULL"), false);
                s.add(nameColumn, QStringLiteral("NULL"), false);
            }
        } else if (auto *file = qobject_cast<TdbFileToDatabase *>(control)) {
            const QString field = file->dbField;
            const QString nameColumn = bracketed(field + QStringLiteral("_filename"));
            const QString path = file->dbFileName;
            if (insert) {
                if (path.isEmpty())
                    continue;
                if (file->dbType == tflStore) {
                    s.blobs[field] = readStoredFile(path);
                    s.add(bracketed(field), u':' + field, true);
                }
                s.add(nameColumn, SqlStringLiteral(path), true);
            } else if (file->dbFileIsChanged) {
                if (file->dbType != tflStore) {
                    s.add(nameColumn, path.isEmpty() ? QStringLiteral("NULL") : SqlStringLiteral(path),
                          false);
                } else if (path.isEmpty()) {
                    s.add(bracketed(field), QStringLiteral("NULL"), false);
                    s.add(nameColumn, QStringLiteral("NULL"), false);
                } else if (QFileInfo(path).isFile()) {
                    s.blobs[field] = readStoredFile(path);
                    s.add(bracketed(field), u':' + field, false);
                    s.add(nameColumn, SqlStringLiteral(path), false);
                }
            }
        }
    }

    SaveStatement statement;
    statement.insert = insert;
    statement.blobs = std::move(s.blobs);
    statement.pictures = std::move(s.savedPictures);
    const QString table = button->dbGeneralTable;
    if (insert) {
        if (s.columns.isEmpty() || s.values.isEmpty())
            return statement;
        if (button->dbParentTableId > -1) {
            s.columns.append(QStringLiteral("id_") + button->dbParentTable);
            s.values.append(QString::number(button->dbParentTableId));
        }
        statement.sql = QStringLiteral("INSERT INTO [") + table + QStringLiteral("] (")
                        + s.columns.join(u',') + QStringLiteral(") VALUES (")
                        + s.values.join(u',') + QStringLiteral(");");
    } else if (!s.sets.isEmpty()) {
        statement.sql = QStringLiteral("UPDATE [") + table + QStringLiteral("] SET ")
                        + s.sets.join(u',') + QStringLiteral(" WHERE id = ")
                        + QString::number(button->dbGeneralTableId);
    }
    return statement;
}
