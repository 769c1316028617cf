#include "FilterValues.h"

#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbEditCount.h"
#include "controls/TdbMemo.h"
#include "controls/TdbMonthCalendar.h"
#include "controls/TdbStringGridEx.h"
#include "platform/DialogService.h"
#include "platform/FormBase.h"
#include "project/Project.h"

#include <QPointer>

namespace {

// A range filter compares numbers, so its text has to be one; otherwise the user is told
// and the edit is emptied, and the search goes on without it.
void rejectNonNumber(TdbEdit *edit, const FilterValue &value, TdbStringGridEx &grid,
                     Project &project)
{
    if (!IsRangeFilter(value.op) || value.text.isEmpty())
        return;
    const QString typed = SearchEditValue(value);
    if (SearchWholeNumber(typed))
        return;
    QPointer<TdbEdit> guard(edit);
    project.dialogs().messageBox(grid.window(), project.LangStrings.Error,
                                 u'"' + typed + QStringLiteral("\" ")
                                     + project.LangStrings.Not_a_number,
                                 DialogService::Icon::Information, DialogService::Buttons::Ok);
    if (guard)
        guard->setDbText(QString());
}

// A picker that compares a date is cut to its day's first moment, and shows it.
void cutToDay(TdbDateTimePicker *picker, const Schema &schema)
{
    if (!picker->checked() || picker->kind() != dtkDate)
        return;
    const QString type = schema.SchemaFieldType(picker->dbTable, picker->dbField);
    if (type != QStringLiteral("DATE") && type != QStringLiteral("DATETIME"))
        return;
    picker->setDateTime(QDateTime(picker->dateTime().date(), QTime(0, 0), Qt::UTC));
}

std::optional<FilterValue> readControl(QObject *component, TdbStringGridEx &grid,
                                       Project &project)
{
    using Kind = FilterValue::Kind;
    FilterValue value;
    if (auto *edit = qobject_cast<TdbEdit *>(component)) {
        value.kind = Kind::Edit;
        value.table = edit->dbTable;
        value.field = edit->dbField;
        value.op = edit->dbFilter;
        value.text = edit->dbText();
        value.masked = !edit->editMask().isEmpty();
        rejectNonNumber(edit, value, grid, project);
    } else if (auto *memo = qobject_cast<TdbMemo *>(component)) {
        value.kind = Kind::Memo;
        value.table = memo->dbTable;
        value.field = memo->dbField;
        value.text = memo->toPlainText();
    } else if (auto *counter = qobject_cast<TdbEditCount *>(component)) {
        value.kind = Kind::EditCount;
        value.table = counter->dbTable;
        value.text = counter->text();
    } else if (auto *checkBox = qobject_cast<TdbCheckBox *>(component)) {
        value.kind = Kind::CheckBox;
        value.table = checkBox->dbTable;
        value.field = checkBox->dbField;
        value.state = checkBox->state();
    } else if (auto *combo = qobject_cast<TdbComboBox *>(component)) {
        value.kind = Kind::ComboBox;
        value.table = combo->dbGetTableName();
        value.field = combo->dbField;
        value.itemId = combo->dbItemID();
        value.link = combo->dbForeignKey;
    } else if (auto *filterGrid = qobject_cast<TdbStringGridEx *>(component)) {
        value.kind = Kind::Grid;
        value.itemId = filterGrid->dbItemID();
        value.link = filterGrid->dbGeneralTable;
    } else if (auto *picker = qobject_cast<TdbDateTimePicker *>(component)) {
        value.kind = Kind::DatePicker;
        value.table = picker->dbTable;
        value.field = picker->dbField;
        value.op = picker->dbFilter;
        value.checked = picker->checked();
        value.dateKind = picker->kind() == dtkDate;
        cutToDay(picker, project.schema());
        value.text = picker->dbStringDateTime();
    } else if (auto *calendar = qobject_cast<TdbMonthCalendar *>(component)) {
        value.kind = Kind::MonthCalendar;
        value.table = calendar->dbTable;
        value.field = calendar->dbField;
        value.op = calendar->dbFilter;
        value.text = calendar->dbStringDateTime();
    } else {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::vector<FilterValue> ReadFilterValues(TdbStringGridEx &grid, Project &project)
{
    std::vector<FilterValue> values;
    const FormBase *form = FormBase::ownerOf(&grid);
    if (!form || grid.dbListControls.isEmpty())
        return values;
    for (const QString &name : grid.dbListControls.split(u',')) {
        QObject *component = form->findComponent(name);
        if (!component)
            continue;
        if (std::optional<FilterValue> value = readControl(component, grid, project))
            values.push_back(std::move(*value));
    }
    return values;
}
