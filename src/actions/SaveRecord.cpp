#include "ActionDispatcher.h"

#include "SaveStatement.h"
#include "controls/ControlValue.h"
#include "controls/TdbButton.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEditCount.h"
#include "controls/TdbImageDataBase.h"
#include "controls/TdbMonthCalendar.h"
#include "platform/EngineError.h"
#include "platform/FormBase.h"
#include "platform/SqlTransaction.h"
#include "project/Project.h"
#include "project/RecordQueries.h"
#include "search/Dictionaries.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace {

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
        throw EngineError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (bytes.isNull())
        bytes = QByteArray("", 0); // an empty file is a file
    return bytes;
}

// A listed control as the save reads it: a checked picker first normalised, a picture's own
// bytes (so a JPEG goes back unchanged), a stored file's bytes from the disk.
std::optional<ControlValue> readForSave(QObject *control, FormBase &form, const Schema &schema,
                                        bool insert)
{
    if (auto *picker = qobject_cast<TdbDateTimePicker *>(control); picker && picker->checked())
        normalise(picker, form, schema);
    std::optional<ControlValue> value = ReadControlValue(control);
    if (!value)
        return value;
    switch (value->kind) {
    case ControlValue::Kind::Image:
        if (!value->fileName.isEmpty() && (insert || value->changed))
            value->bytes = static_cast<TdbImageDataBase *>(control)->encoded();
        break;
    case ControlValue::Kind::File:
        if (value->fileType != tflStore || value->fileName.isEmpty())
            break;
        // A file to insert must be there; an update of a file that is gone keeps the old one.
        if (insert || (value->changed && QFileInfo(value->fileName).isFile()))
            value->bytes = readStoredFile(value->fileName);
        break;
    case ControlValue::Kind::Edit:
    case ControlValue::Kind::Memo:
    case ControlValue::Kind::EditCount:
    case ControlValue::Kind::CheckBox:
    case ControlValue::Kind::ComboBox:
    case ControlValue::Kind::Grid:
    case ControlValue::Kind::DatePicker:
    case ControlValue::Kind::MonthCalendar:
        break;
    }
    return value;
}

} // namespace

SaveStatement ActionDispatcher::PrepareSave(TdbButton *button, FormBase &form,
                                            std::vector<QObject *> *written)
{
    Project &p = m_project;
    const SaveTarget target{button->dbGeneralTable, button->dbGeneralTableId, button->dbParentTable,
                            button->dbParentTableId};
    const bool insert = target.recordId == -1;
    std::vector<QObject *> controls;
    std::vector<ControlValue> values;
    for (const QString &name : button->dbListControls.split(u',')) {
        QObject *control = form.findComponent(name);
        std::optional<ControlValue> value = readForSave(control, form, p.schema(), insert);
        if (!value)
            continue;
        // Only a new record takes a fresh number; an update keeps the one it shows.
        if (value->kind == ControlValue::Kind::EditCount && value->readOnly && insert) {
            auto *counter = static_cast<TdbEditCount *>(control);
            value->text = QString::number(
                NextRecordCount(p.connection(), counter->dbTable, counter->dbBeginValue));
            counter->setText(value->text);
        }
        controls.push_back(control);
        values.push_back(std::move(*value));
    }
    if (written)
        *written = std::move(controls);
    return BuildSaveStatement(target, values, p.schema(), p.locale, p.connection().dialect());
}

void ActionDispatcher::saveRecord(TdbButton *button, FormBase &form)
{
    Project &p = m_project;
    SqlConnection &db = p.connection();
    const bool insert = button->dbGeneralTableId == -1;
    // The next counter number and the row that takes it are one write: no other user can
    // take the same number in between.
    SqlTransaction transaction(db);
    std::vector<QObject *> controls;
    const SaveStatement s = PrepareSave(button, form, &controls);
    const QString table = button->dbGeneralTable;
    if (insert && s.sql.isEmpty()) {
        notice(p.LangStrings.No_data_to_add, p.LangStrings.Error);
        return;
    }
    if (s.sql.isEmpty()) {
        // Nothing to write: the form closes as after any update, with nothing to report.
        rememberValues(form);
        form.widget()->close();
        return;
    }
    db.execute(s.sql, s.blobs);
    if (!insert && db.changes() == 0) {
        // The record went while its form was open (another grid, another user): nothing
        // was saved, and the user keeps what was typed.
        notice(p.LangStrings.The_record_no_longer_exists, p.LangStrings.Error);
        return;
    }
    const qint64 inserted = db.lastInsertRowId();
    transaction.commit();

    // The pictures leave their controls only once they are safely in the database.
    if (!insert || button->dbDoCloseForm)
        for (std::size_t at : s.pictures)
            static_cast<TdbImageDataBase *>(controls[at])->Clear();
    if (insert)
        m_insertedBy.insert(button, inserted);
    search::FillDictionaries(p, table);
    form.Hint = table;
    // What the form holds is saved: closing it now asks nothing.
    rememberValues(form);
    if (insert) {
        if (button->dbDoCloseForm) {
            button->dbParentTable.clear();
            button->dbParentTableId = -1;
            form.widget()->close();
        }
        button->dbDoCloseForm = true;
        return;
    }
    form.widget()->close();
}
