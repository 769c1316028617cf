// Closing an edit form with changes that were never saved: the user is asked first.

#include "ActionDispatcher.h"

#include "controls/ControlValue.h"
#include "controls/TdbButton.h"
#include "platform/DialogService.h"
#include "platform/FormBase.h"
#include "project/Project.h"

#include <QWidget>

namespace {

// What of a control's value a user can change, as one text.
QString valueText(const ControlValue &v)
{
    switch (v.kind) {
    case ControlValue::Kind::Edit:
    case ControlValue::Kind::Memo:
    case ControlValue::Kind::EditCount:
        return v.text;
    case ControlValue::Kind::CheckBox:
        return QString::number(int(v.state));
    case ControlValue::Kind::ComboBox:
    case ControlValue::Kind::Grid:
        return QString::number(v.itemId);
    case ControlValue::Kind::DatePicker:
        return QString::number(int(v.checked)) + v.dateTime.toString(Qt::ISODateWithMs);
    case ControlValue::Kind::MonthCalendar:
        return v.dateTime.date().toString(Qt::ISODate);
    case ControlValue::Kind::Image:
    case ControlValue::Kind::File:
        return QString::number(int(v.changed)) + v.fileName;
    }
    return QString();
}

} // namespace

TdbButton *ActionDispatcher::firstSaveButton(const FormBase &form)
{
    for (QObject *component : form.components())
        if (auto *save = qobject_cast<TdbButton *>(component);
            save && save->dbActionType == adbSaveRecord)
            return save;
    return nullptr;
}

QStringList ActionDispatcher::valuesToSave(const FormBase &form) const
{
    QStringList values;
    const TdbButton *save = firstSaveButton(form);
    if (!save)
        return values;
    for (const QString &name : save->dbListControls.split(u','))
        if (const std::optional<ControlValue> value = ReadControlValue(form.findComponent(name)))
            values.append(valueText(*value));
    return values;
}

void ActionDispatcher::rememberValues(FormBase &form)
{
    m_filledWith.insert(&form, valuesToSave(form));
}

bool ActionDispatcher::CloseQuery(FormBase &form)
{
    const auto filled = m_filledWith.constFind(&form);
    TdbButton *save = firstSaveButton(form);
    if (filled == m_filledWith.constEnd() || !save || valuesToSave(form) == *filled)
        return true;
    const TLang &lang = m_project.LangStrings;
    const int answer = m_project.dialogs().choiceBox(form.widget(), lang.Confirm, lang.Save_changes,
                                                     DialogService::Icon::Question,
                                                     {lang.Save, lang.Discard, lang.Cancel});
    if (answer == 1)
        return true;
    if (answer != 0)
        return false;
    // The click the user would make. A save that worked remembers what it wrote; one that
    // was refused or failed (and said so) leaves the form open with the user's changes.
    if (save->isEnabled())
        save->click();
    else
        emit save->clicked(false);
    return valuesToSave(form) == m_filledWith.value(&form);
}
