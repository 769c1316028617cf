#include "ActionDispatcher.h"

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
#include "platform/DialogService.h"
#include "platform/EngineError.h"
#include "platform/FormBase.h"
#include "platform/SqlConnection.h"
#include "project/Project.h"
#include "project/SqlText.h"
#include "search/Dictionaries.h"

#include <QBuffer>
#include <QCollator>

#include <algorithm>

namespace {

// A list kept sorted without regard to case that ignores an entry equal to one present.
void insertSortedUnique(QStringList &list, const QString &entry, const QCollator &collator)
{
    for (const QString &e : list)
        if (e.compare(entry, Qt::CaseInsensitive) == 0)
            return;
    const auto at = std::lower_bound(list.begin(), list.end(), entry,
                                     [&](const QString &a, const QString &b) {
                                         return collator.compare(a, b) < 0;
                                     });
    list.insert(at, entry);
}

// The bound table and field of the controls that load from a column.
bool boundField(QObject *component, QString *table, QString *field, bool *withFileName)
{
    *withFileName = false;
    if (auto *c = qobject_cast<TdbEdit *>(component)) {
        *table = c->dbTable, *field = c->dbField;
    } else if (auto *c = qobject_cast<TdbMemo *>(component)) {
        *table = c->dbTable, *field = c->dbField;
    } else if (auto *c = qobject_cast<TdbCheckBox *>(component)) {
        *table = c->dbTable, *field = c->dbField;
    } else if (auto *c = qobject_cast<TdbDateTimePicker *>(component)) {
        *table = c->dbTable, *field = c->dbField;
    } else if (auto *c = qobject_cast<TdbMonthCalendar *>(component)) {
        *table = c->dbTable, *field = c->dbField;
    } else if (auto *c = qobject_cast<TdbImageDataBase *>(component)) {
        *table = c->dbTable, *field = c->dbField, *withFileName = true;
    } else if (auto *c = qobject_cast<TdbFileToDatabase *>(component)) {
        *table = c->dbTable, *field = c->dbField, *withFileName = true;
    } else {
        return false;
    }
    return true;
}

// The shown part of a linked or stored file's path: the text after its last "\" or ":".
QString fileNamePart(const QString &path)
{
    const qsizetype at = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u':'));
    return at < 0 ? path : path.mid(at + 1);
}

} // namespace

QString ActionDispatcher::FillFormQuery(qint64 id, const QString &table, const FormBase &form) const
{
    const Schema &schema = m_project.schema();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList linkedTables, linkedColumns;
    for (QObject *component : form.components()) {
        QString x, field;
        bool withFileName;
        if (!boundField(component, &x, &field, &withFileName))
            continue;
        if (x.isEmpty() || x == table || !schema.SchemaHasField(table, QStringLiteral("id_") + x))
            continue;
        insertSortedUnique(linkedTables, x, collator);
        insertSortedUnique(linkedColumns, u'[' + x + QStringLiteral("].[") + field + u']', collator);
        if (withFileName)
            insertSortedUnique(linkedColumns,
                               u'[' + x + QStringLiteral("].[") + field + QStringLiteral("_filename]"),
                               collator);
    }
    QString select = schema.ExpandCalcFields(schema.TableColumnList(table), true);
    QString joins;
    if (!linkedTables.isEmpty() && !linkedColumns.isEmpty()) {
        for (const QString &column : linkedColumns) {
            QString alias = column;
            alias.remove(u'[').remove(u']');
            select += u',' + column + QStringLiteral(" AS \"") + alias + u'"';
        }
        for (const QString &x : linkedTables)
            joins += QStringLiteral(" LEFT OUTER JOIN [") + x + QStringLiteral("] ON [") + table
                     + QStringLiteral("].[id_") + x + QStringLiteral("] = [") + x + QStringLiteral("].id");
    }
    return QStringLiteral("SELECT ") + select + QStringLiteral(" FROM [") + table + u']' + joins
           + QStringLiteral(" WHERE [") + table + QStringLiteral("].id=") + QString::number(id);
}

void ActionDispatcher::FillForm2(qint64 id, FormBase &form, const QString &table)
{
    for (QObject *component : form.components()) {
        auto *button = qobject_cast<TdbButton *>(component);
        if (!button)
            continue;
        switch (button->dbActionType) {
        case adbSaveRecord: button->dbGeneralTableId = int(id); break;
        case adbNewRecord:
            button->dbParentTable = table;
            button->dbParentTableId = int(id);
            break;
        case adbSQL:
        case adbReport:
            button->dbGeneralTable = table;
            button->dbGeneralTableId = int(id);
            break;
        default: break;
        }
    }
}

QString ActionDispatcher::FillForm(qint64 id, TdbButton *button)
{
    FormBase *form = findForm(button->dbFormName);
    if (!form)
        return QString();
    const QString table = button->dbGeneralTable;
    auto result = m_project.connection().query(FillFormQuery(id, table, *form));

    for (QObject *component : form->components()) {
        if (auto *edit = qobject_cast<TdbEdit *>(component)) {
            edit->setDbText(QString());
        } else if (auto *image = qobject_cast<TdbImageDataBase *>(component)) {
            image->Clear();
            image->dbImageIsChanged = false;
        } else if (auto *file = qobject_cast<TdbFileToDatabase *>(component)) {
            file->ClearEx();
        } else if (auto *picker = qobject_cast<TdbDateTimePicker *>(component)) {
            picker->setChecked(true);
            picker->setDateTime(QDateTime::currentDateTime());
            picker->setChecked(false);
        }
    }
    if (!result->isEmpty())
        fillControls(*form, table, id, button, *result);
    result.reset();
    return showModalWithReply(*form);
}

void ActionDispatcher::fillControls(FormBase &form, const QString &table, qint64 id,
                                    TdbButton *button, SqlResult &row)
{
    const Schema &schema = m_project.schema();
    const QLocale &locale = m_project.locale;
    QStringList names;
    for (int i = 0; i < row.fieldCount(); ++i)
        names.append(row.fieldName(i));
    // A control of the record's table matches F or T.F; one of a linked table X matches X.F.
    const auto matches = [&](const QString &column, const QString &x, const QString &field) {
        return (x == table && column == field) || column == x + u'.' + field;
    };
    const auto columnOf = [&](const QString &name) { return int(names.indexOf(name)); };

    for (QObject *component : form.components()) {
        if (auto *edit = qobject_cast<TdbEdit *>(component)) {
            const bool real = schema.SchemaFieldType(edit->dbTable, edit->dbField) == u"REAL";
            for (int c = 0; c < names.size(); ++c) {
                if (!matches(names[c], edit->dbTable, edit->dbField))
                    continue;
                QString text = row.asText(c);
                edit->setDbText(real ? text.replace(u',', u'.')
                                     : CapitalizeNonLatin(text, edit->dbTable + u'.' + edit->dbField,
                                                          schema, locale));
            }
        } else if (auto *counter = qobject_cast<TdbEditCount *>(component)) {
            if (counter->dbTable == table && columnOf(QStringLiteral("record_count")) >= 0)
                counter->setText(row.asText(columnOf(QStringLiteral("record_count"))));
        } else if (auto *memo = qobject_cast<TdbMemo *>(component)) {
            for (int c = 0; c < names.size(); ++c)
                if (matches(names[c], memo->dbTable, memo->dbField))
                    memo->setPlainText(CapitalizeNonLatin(
                        row.asText(c), memo->dbTable + u'.' + memo->dbField, schema, locale));
        } else if (auto *box = qobject_cast<TdbCheckBox *>(component)) {
            for (int c = 0; c < names.size(); ++c) {
                if (!matches(names[c], box->dbTable, box->dbField))
                    continue;
                if (row.isNull(c))
                    box->setState(cbGrayed);
                else if (row.asText(c) == u"1")
                    box->setState(cbChecked);
                else if (row.asText(c) == u"0")
                    box->setState(cbUnchecked);
            }
        } else if (auto *picker = qobject_cast<TdbDateTimePicker *>(component)) {
            if (picker->dbTable != table)
                continue;
            for (int c = 0; c < names.size(); ++c) {
                if (!matches(names[c], table, picker->dbField))
                    continue;
                if (row.isNull(c))
                    break;
                picker->setChecked(true);
                picker->setDbStringDateTime(row.asText(c));
                QObject *holder = form.findComponent(picker->dbCalendarControl);
                if (auto *calendar = qobject_cast<TdbMonthCalendar *>(holder))
                    calendar->setSelectedDate(picker->dateTime().date());
                else if (auto *other = qobject_cast<TdbDateTimePicker *>(holder))
                    other->setDateTime(QDateTime(picker->dateTime().date(), other->dateTime().time(),
                                                 other->dateTime().timeSpec()));
            }
        } else if (auto *calendar = qobject_cast<TdbMonthCalendar *>(component)) {
            if (calendar->dbTable != table)
                continue;
            for (int c = 0; c < names.size(); ++c)
                if (matches(names[c], table, calendar->dbField))
                    calendar->setDbStringDateTime(row.asText(c));
        } else if (auto *combo = qobject_cast<TdbComboBox *>(component)) {
            const int c = columnOf(combo->dbForeignKeyShort());
            if (c < 0 || combo->dbForeignKeyShort().isEmpty())
                continue;
            if (row.isNull(c))
                combo->setCurrentIndex(combo->dbDefaultID);
            else if (!combo->dbParentCombo.isEmpty())
                SetLinkedComboBoxValue(combo, int(row.asInteger(c)));
            else
                combo->setDbItemID(int(row.asInteger(c)));
        } else if (auto *other = qobject_cast<TdbButton *>(component)) {
            if (other->dbActionType == adbSaveRecord || other->dbActionType == adbSQL
                || other->dbActionType == adbReport) {
                other->dbGeneralTableId = int(id);
            } else if (other->dbActionType == adbNewRecord) {
                other->dbParentTable = button->dbParentTable;
                other->dbParentTableId = button->dbParentTableId;
            }
        } else if (auto *grid = qobject_cast<TdbStringGridEx *>(component)) {
            if (grid->dbListFields.isEmpty() || grid->dbGeneralTable.isEmpty())
                continue;
            grid->dbParentTable = button->dbParentTable;
            grid->dbParentTableId = button->dbParentTableId;
            grid->dbListControls.clear();
            grid->dbExecute();
            const QString link = grid->dbGeneralTable.contains(u'.')
                                     ? FieldOfQualifiedName(grid->dbGeneralTable)
                                     : QStringLiteral("id_") + grid->dbGeneralTable;
            const int c = columnOf(link);
            if (c >= 0 && !row.isNull(c))
                grid->setDbItemID(int(row.asInteger(c)));
        } else if (auto *image = qobject_cast<TdbImageDataBase *>(component)) {
            for (int c = 0; c < names.size(); ++c) {
                // Only a stored picture counts; NULL (or anything that is no BLOB) leaves the
                // field cleared.
                if (!matches(names[c], image->dbTable, image->dbField) || !row.isBlob(c))
                    continue;
                const int plain = columnOf(image->dbField + QStringLiteral("_filename"));
                const int qualified = columnOf(image->dbTable + u'.' + image->dbField
                                               + QStringLiteral("_filename"));
                if (plain >= 0)
                    image->dbFileName = row.asText(plain);
                if (qualified >= 0)
                    image->dbFileName = row.asText(qualified);
                QByteArray bytes = row.asBlob(c);
                QBuffer stream(&bytes);
                stream.open(QIODevice::ReadOnly);
                // A damaged picture must not lock the user out of the record: the error is
                // shown, the field stays empty and unchanged, so a save leaves it alone.
                try {
                    image->LoadPictureFromStream(stream, image->dbFileName);
                } catch (const EngineError &e) {
                    image->Clear();
                    m_project.dialogs().errorBox(m_main.widget(), e.message());
                }
            }
        } else if (auto *file = qobject_cast<TdbFileToDatabase *>(component)) {
            for (int c = 0; c < names.size(); ++c) {
                const QString field = file->dbField + QStringLiteral("_filename");
                if (!matches(names[c], file->dbTable, field) || row.isNull(c))
                    continue;
                file->dbFileName = row.asText(c);
                file->setText(file->dbType == tflLinkFolder ? file->dbFileName
                                                            : fileNamePart(file->dbFileName));
                file->dbID = int(id);
                file->rightButton()->setEnabled(true);
            }
        }
    }
}
