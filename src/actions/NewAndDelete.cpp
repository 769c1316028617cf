#include "ActionDispatcher.h"

#include "controls/ControlValue.h"
#include "controls/TdbButton.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbEditCount.h"
#include "controls/TdbStringGridEx.h"
#include "platform/DialogService.h"
#include "platform/FormBase.h"
#include "project/Project.h"
#include "project/SqlText.h"
#include "search/Dictionaries.h"


void ActionDispatcher::resetForNewRecord(FormBase &target, TdbButton *button)
{
    forgetRecord(target);
    for (QObject *component : target.components()) {
        if (auto *other = qobject_cast<TdbButton *>(component)) {
            // The new record is linked to the parent of the button that opened the form.
            if (other->dbActionType == adbSaveRecord) {
                other->dbParentTable = button->dbParentTable;
                other->dbParentTableId = button->dbParentTableId;
            }
            continue;
        }
        std::optional<ControlValue> value = DefaultControlValue(component);
        if (!value)
            continue;
        switch (value->kind) {
        case ControlValue::Kind::ComboBox:
            // A combo that depends on a parent is refilled when the parent changes.
            if (!static_cast<TdbComboBox *>(component)->dbParentCombo.isEmpty()) {
                static_cast<TdbComboBox *>(component)->Clear();
                continue;
            }
            break;
        case ControlValue::Kind::Grid: {
            auto *grid = static_cast<TdbStringGridEx *>(component);
            grid->dbFillColumnsName();
            if (grid->dbAutoExecute)
                grid->dbExecute();
            // A new record has chosen no row yet: none is highlighted, so a save links
            // nothing the user did not pick.
            break;
        }
        case ControlValue::Kind::EditCount: {
            auto *counter = static_cast<TdbEditCount *>(component);
            value->text = QString::number(
                NextRecordCount(m_project.connection(), counter->dbTable, counter->dbBeginValue));
            break;
        }
        case ControlValue::Kind::Edit:
        case ControlValue::Kind::Memo:
        case ControlValue::Kind::CheckBox:
        case ControlValue::Kind::DatePicker:
        case ControlValue::Kind::MonthCalendar:
        case ControlValue::Kind::Image:
        case ControlValue::Kind::File:
            break;
        }
        WriteControlValue(component, *value);
    }
}

void ActionDispatcher::newRecord(TdbButton *button, FormBase &form)
{
    if (!SaveOwnerFormFirst(button, form))
        return;
    FormBase *target = findForm(button->dbFormName);
    if (!target)
        return;
    resetForNewRecord(*target, button);
    const QString reply = showModalWithReply(*target);
    if (reply.isEmpty())
        return;
    // A child grid on a parent's form shows the children of the button's parent.
    for (QObject *component : form.components()) {
        auto *grid = qobject_cast<TdbStringGridEx *>(component);
        if (!grid || grid->dbGeneralTable != reply)
            continue;
        if (grid->dbAutoExecute) {
            grid->dbExecute();
            continue;
        }
        grid->dbParentTable = button->dbParentTable;
        grid->dbParentTableId = button->dbParentTableId;
        if (grid->dbSQL.isEmpty())
            grid->dbExecute();
        else
            grid->dbSQLExecute();
    }
}

void ActionDispatcher::deleteRecord(TdbButton *button, FormBase &form)
{
    auto *grid = form.findComponentAs<TdbStringGridEx>(button->dbResultControl);
    if (!grid)
        return;
    const TLang &lang = m_project.LangStrings;
    if (grid->dbListId.isEmpty())
        return notice(lang.Entry_to_be_deleted_is_not_selected, lang.Info);
    bool ok = false;
    const int row = grid->Row() - 1;
    const qint64 id = row >= 0 && row < grid->dbListId.size()
                          ? grid->dbListId.at(row).toLongLong(&ok)
                          : -1;
    if (!ok || id == -1)
        return notice(lang.Unable_to_determine_the_record_ID, lang.Error);
    if (button->dbConfirmDelete
        && m_project.dialogs().messageBox(m_main.widget(), lang.Confirm,
                                          lang.Are_you_sure_you_want_to_delete_the_record,
                                          DialogService::Icon::Question,
                                          DialogService::Buttons::YesNo)
               != DialogService::Answer::Yes)
        return;
    const QString table = grid->dbGeneralTable;
    m_project.connection().execute(QStringLiteral("DELETE FROM [") + table
                                   + QStringLiteral("] WHERE id=") + QString::number(id));
    for (QObject *component : form.components()) {
        auto *result = qobject_cast<TdbStringGridEx *>(component);
        if (!result || result->objectName() != button->dbResultControl)
            continue;
        if (result->dbSQL.isEmpty())
            result->dbExecute();
        else
            result->dbSQLExecute();
    }
    search::FillDictionaries(m_project, table);
}
