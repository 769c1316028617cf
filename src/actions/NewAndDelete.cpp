#include "ActionDispatcher.h"

#include "controls/ControlValue.h"
#include "controls/TdbButton.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbEditCount.h"
#include "controls/TdbStringGridEx.h"
#include "platform/DialogService.h"
#include "platform/FormBase.h"
#include "platform/SqlDialect.h"
#include "project/Project.h"
#include "project/RecordQueries.h"
#include "search/Dictionaries.h"

void ActionDispatcher::resetForNewRecord(FormBase &target, const QString &parentTable,
                                         qint64 parentTableId)
{
    startNewRecord(target);
    for (QObject *component : target.components()) {
        if (auto *other = qobject_cast<TdbButton *>(component)) {
            if (other->dbActionType == adbSaveRecord) {
                other->dbParentTable = parentTable;
                other->dbParentTableId = parentTableId;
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

TdbComboBox *ActionDispatcher::dictionaryComboOf(const TdbButton &button, FormBase &form) const
{
    const QString &table = button.dbGeneralTable;
    if (table.isEmpty())
        return nullptr;
    const auto listing = [&table](QObject *component) {
        auto *combo = qobject_cast<TdbComboBox *>(component);
        return combo && combo->dbGetTableName() == table ? combo : nullptr;
    };
    TdbComboBox *combo = listing(form.findComponent(button.dbResultControl));
    for (QObject *component : form.components()) {
        if (combo)
            break;
        combo = listing(component);
    }
    if (!combo)
        return nullptr;
    // A table that links to the form's own record holds its children: the button makes one.
    QString owner = button.dbParentTable;
    if (const TdbButton *save = firstSaveButton(form); owner.isEmpty() && save)
        owner = save->dbGeneralTable;
    const QString link = QStringLiteral("id_") + owner;
    if (!owner.isEmpty() && m_project.schema().SchemaHasField(table, link))
        return nullptr;
    return combo;
}

void ActionDispatcher::newRecord(TdbButton *button, FormBase &form)
{
    // A new entry of the dictionary a combo box of the form lists (the "+" beside it) is no
    // child of the form's record: that record is not saved first, the entry is not linked
    // to it, and the combo box picks the entry once it is stored.
    TdbComboBox *picker = dictionaryComboOf(*button, form);
    if (!picker && !SaveOwnerFormFirst(button, form))
        return;
    FormBase *target = findForm(button->dbFormName);
    if (!target)
        return;
    if (picker)
        resetForNewRecord(*target, QString(), -1);
    else
        resetForNewRecord(*target, button->dbParentTable, button->dbParentTableId);
    for (QObject *component : target->components())
        if (auto *save = qobject_cast<TdbButton *>(component))
            m_insertedBy.remove(save);
    rememberValues(*target);
    const QString reply = showModalWithReply(*target);
    if (reply.isEmpty())
        return;
    if (picker)
        pickInserted(*picker, *target, reply);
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

void ActionDispatcher::pickInserted(TdbComboBox &picker, FormBase &target, const QString &table)
{
    for (QObject *component : target.components()) {
        auto *save = qobject_cast<TdbButton *>(component);
        if (!save || save->dbGeneralTable != table)
            continue;
        const auto inserted = m_insertedBy.constFind(save);
        if (inserted == m_insertedBy.constEnd())
            continue;
        // The save refilled the combo boxes of the dictionary; this one picks the entry, as
        // the user would, so the combo boxes chained to it follow.
        if (picker.dbParentCombo.isEmpty())
            picker.setDbItemID(int(*inserted));
        else
            search::SetLinkedComboBoxValue(&picker, int(*inserted));
        search::OnComboChange(&picker);
        return;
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
    const qint64 id =
        row >= 0 && row < grid->dbListId.size() ? grid->dbListId.at(row).toLongLong(&ok) : -1;
    if (!ok || id == -1)
        return notice(lang.Unable_to_determine_the_record_ID, lang.Error);
    if (button->dbConfirmDelete &&
        m_project.dialogs().messageBox(m_main.widget(), lang.Confirm,
                                       lang.Are_you_sure_you_want_to_delete_the_record,
                                       DialogService::Icon::Question,
                                       DialogService::Buttons::YesNo) != DialogService::Answer::Yes)
        return;
    const QString table = grid->dbGeneralTable;
    SqlConnection &db = m_project.connection();
    db.execute(QStringLiteral("DELETE FROM ") + db.dialect().name(table) +
               QStringLiteral(" WHERE id=") + QString::number(id));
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
