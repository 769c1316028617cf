#include "FilterValues.h"

#include "controls/ControlValue.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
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
                                 u'"' + typed + QStringLiteral("\" ") +
                                     project.LangStrings.Not_a_number,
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

// The control's value as a search reads it, after the search's own effects on it.
std::optional<FilterValue> readControl(QObject *component, TdbStringGridEx &grid, Project &project)
{
    std::optional<FilterValue> value = ReadControlValue(component);
    if (!value)
        return value;
    switch (value->kind) {
    case FilterValue::Kind::Edit:
        rejectNonNumber(static_cast<TdbEdit *>(component), *value, grid, project);
        break;
    case FilterValue::Kind::DatePicker: {
        auto *picker = static_cast<TdbDateTimePicker *>(component);
        cutToDay(picker, project.schema());
        value->dateTime = picker->dateTime();
        value->text = picker->dbStringDateTime();
        break;
    }
    case FilterValue::Kind::Memo:
    case FilterValue::Kind::EditCount:
    case FilterValue::Kind::CheckBox:
    case FilterValue::Kind::ComboBox:
    case FilterValue::Kind::Grid:
    case FilterValue::Kind::MonthCalendar:
    case FilterValue::Kind::Image:
    case FilterValue::Kind::File:
        break;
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
