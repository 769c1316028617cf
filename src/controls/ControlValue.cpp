#include "ControlValue.h"

#include "TdbCheckBox.h"
#include "TdbComboBox.h"
#include "TdbDateTimePicker.h"
#include "TdbEdit.h"
#include "TdbEditCount.h"
#include "TdbFileToDatabase.h"
#include "TdbImageDataBase.h"
#include "TdbMemo.h"
#include "TdbMonthCalendar.h"
#include "TdbStringGridEx.h"

#include <QBuffer>
#include <QItemSelectionModel>

namespace {

using Kind = ControlValue::Kind;

ControlValue bound(Kind kind, const QString &table, const QString &field)
{
    ControlValue value;
    value.kind = kind;
    value.table = table;
    value.field = field;
    return value;
}

void selectNoRow(TdbStringGridEx *grid)
{
    // No highlighted row and no current cell: the grid then names no record.
    if (QItemSelectionModel *selection = grid->selectionModel())
        selection->clear();
}

void selectItem(TdbComboBox *combo, qint64 id)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemID(i) == id) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    combo->setCurrentIndex(-1);
}

} // namespace

std::optional<ControlValue> ReadControlValue(const QObject *component)
{
    // The most specific classes first: nothing here derives from another, but a subclass
    // added later must not be read as its base.
    if (auto *edit = qobject_cast<const TdbEdit *>(component)) {
        ControlValue v = bound(Kind::Edit, edit->dbTable, edit->dbField);
        v.op = edit->dbFilter;
        v.text = edit->dbText();
        v.masked = !edit->editMask().isEmpty();
        v.incremSearch = edit->dbIncremSearch;
        return v;
    }
    if (auto *memo = qobject_cast<const TdbMemo *>(component)) {
        ControlValue v = bound(Kind::Memo, memo->dbTable, memo->dbField);
        v.text = memo->toPlainText();
        return v;
    }
    if (auto *counter = qobject_cast<const TdbEditCount *>(component)) {
        ControlValue v = bound(Kind::EditCount, counter->dbTable, QStringLiteral("record_count"));
        v.text = counter->text();
        v.readOnly = counter->isReadOnly();
        return v;
    }
    if (auto *box = qobject_cast<const TdbCheckBox *>(component)) {
        ControlValue v = bound(Kind::CheckBox, box->dbTable, box->dbField);
        v.state = box->state();
        v.incremSearch = box->dbIncremSearch;
        return v;
    }
    if (auto *combo = qobject_cast<const TdbComboBox *>(component)) {
        ControlValue v = bound(Kind::ComboBox, combo->dbGetTableName(), combo->dbField);
        v.itemId = combo->dbItemID();
        v.link = combo->dbForeignKey;
        v.incremSearch = combo->dbIncremSearch;
        return v;
    }
    if (auto *grid = qobject_cast<const TdbStringGridEx *>(component)) {
        ControlValue v = bound(Kind::Grid, QString(), QString());
        v.itemId = grid->dbItemID();
        v.link = grid->dbGeneralTable;
        v.incremSearch = grid->dbIncremSearch;
        return v;
    }
    if (auto *picker = qobject_cast<const TdbDateTimePicker *>(component)) {
        ControlValue v = bound(Kind::DatePicker, picker->dbTable, picker->dbField);
        v.op = picker->dbFilter;
        v.checked = picker->checked();
        v.dateKind = picker->kind() == dtkDate;
        v.dateTime = picker->dateTime();
        v.text = picker->dbStringDateTime();
        v.incremSearch = picker->dbIncremSearch;
        return v;
    }
    if (auto *calendar = qobject_cast<const TdbMonthCalendar *>(component)) {
        ControlValue v = bound(Kind::MonthCalendar, calendar->dbTable, calendar->dbField);
        v.op = calendar->dbFilter;
        v.dateTime = QDateTime(calendar->selectedDate(), QTime(0, 0), Qt::UTC);
        v.text = calendar->dbStringDateTime();
        v.incremSearch = calendar->dbIncremSearch;
        return v;
    }
    if (auto *image = qobject_cast<const TdbImageDataBase *>(component)) {
        ControlValue v = bound(Kind::Image, image->dbTable, image->dbField);
        v.fileName = image->dbFileName;
        v.changed = image->dbImageIsChanged;
        return v;
    }
    if (auto *file = qobject_cast<const TdbFileToDatabase *>(component)) {
        ControlValue v = bound(Kind::File, file->dbTable, file->dbField);
        v.fileName = file->dbFileName;
        v.changed = file->dbFileIsChanged;
        v.fileType = file->dbType;
        v.recordId = file->dbID;
        return v;
    }
    return std::nullopt;
}

void WriteControlValue(QObject *component, const ControlValue &value)
{
    switch (value.kind) {
    case Kind::Edit:
        if (auto *edit = qobject_cast<TdbEdit *>(component))
            edit->setDbText(value.text);
        return;
    case Kind::Memo:
        if (auto *memo = qobject_cast<TdbMemo *>(component))
            memo->setPlainText(value.text);
        return;
    case Kind::EditCount:
        if (auto *counter = qobject_cast<TdbEditCount *>(component))
            counter->setText(value.text);
        return;
    case Kind::CheckBox:
        if (auto *box = qobject_cast<TdbCheckBox *>(component))
            box->setState(value.state);
        return;
    case Kind::ComboBox:
        if (auto *combo = qobject_cast<TdbComboBox *>(component))
            selectItem(combo, value.itemId);
        return;
    case Kind::Grid:
        if (auto *grid = qobject_cast<TdbStringGridEx *>(component)) {
            if (value.itemId == -1)
                selectNoRow(grid);
            else
                grid->setDbItemID(value.itemId);
        }
        return;
    case Kind::DatePicker:
        if (auto *picker = qobject_cast<TdbDateTimePicker *>(component)) {
            picker->setChecked(true);
            if (value.dateTime.isValid())
                picker->setDateTime(value.dateTime);
            else if (!value.text.isEmpty())
                picker->setDbStringDateTime(value.text);
            picker->setChecked(value.checked);
        }
        return;
    case Kind::MonthCalendar:
        if (auto *calendar = qobject_cast<TdbMonthCalendar *>(component)) {
            if (value.dateTime.isValid())
                calendar->setSelectedDate(value.dateTime.date());
            else
                calendar->setDbStringDateTime(value.text);
        }
        return;
    case Kind::Image:
        if (auto *image = qobject_cast<TdbImageDataBase *>(component)) {
            image->Clear();
            image->dbImageIsChanged = value.changed;
            if (value.fileName.isEmpty() || value.bytes.isEmpty())
                return;
            QByteArray bytes = value.bytes;
            QBuffer stream(&bytes);
            stream.open(QIODevice::ReadOnly);
            image->LoadPictureFromStream(stream, value.fileName);
            image->dbFileName = value.fileName;
        }
        return;
    case Kind::File:
        if (auto *file = qobject_cast<TdbFileToDatabase *>(component)) {
            file->ClearEx();
            if (value.fileName.isEmpty())
                return;
            file->LoadFileName(value.fileName, value.recordId);
            file->dbFileIsChanged = value.changed;
        }
        return;
    }
}

std::optional<ControlValue> DefaultControlValue(const QObject *component)
{
    std::optional<ControlValue> value = ReadControlValue(component);
    if (!value)
        return value;
    ControlValue &v = *value;
    v.changed = false;
    switch (v.kind) {
    case Kind::Edit:
        v.text = static_cast<const TdbEdit *>(component)->dbDefaultValue;
        break;
    case Kind::Memo:
        v.text = static_cast<const TdbMemo *>(component)->dbDefaultValue;
        break;
    case Kind::EditCount:
        v.text.clear();
        break;
    case Kind::CheckBox:
        v.state = static_cast<const TdbCheckBox *>(component)->dbDefaultState;
        break;
    case Kind::ComboBox: {
        auto *combo = static_cast<const TdbComboBox *>(component);
        // The designer's default is an index into the list (0 the empty first item).
        v.itemId = combo->dbDefaultID < combo->count() ? combo->itemID(combo->dbDefaultID) : -1;
        break;
    }
    case Kind::Grid:
        v.itemId = -1;
        break;
    case Kind::DatePicker:
        v.dateTime = QDateTime::currentDateTime();
        v.checked = static_cast<const TdbDateTimePicker *>(component)->dbDefaultChecked;
        break;
    case Kind::MonthCalendar:
        v.dateTime = QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC);
        break;
    case Kind::Image:
    case Kind::File:
        v.fileName.clear();
        v.bytes.clear();
        v.recordId = -1;
        break;
    }
    return value;
}
