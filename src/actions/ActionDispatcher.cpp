#include "ActionDispatcher.h"

#include "DatabaseErrorText.h"
#include "SqlSubstitution.h"
#include "controls/TdbButton.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbStringGridEx.h"
#include "platform/DialogService.h"
#include "platform/EngineError.h"
#include "platform/FormBase.h"
#include "project/Project.h"
#include "search/Dictionaries.h"

#include <QTabWidget>
#include <QWidget>

ActionDispatcher::ActionDispatcher(Project &project, FormBase &mainForm)
    : m_project(project), m_main(mainForm)
{
}

void ActionDispatcher::notice(const QString &text, const QString &caption)
{
    m_project.dialogs().messageBox(m_main.widget(), caption, text, DialogService::Icon::Information,
                                   DialogService::Buttons::Ok);
}

FormBase *ActionDispatcher::findForm(const QString &name) const
{
    // Forms are looked up exactly, as the designer named them.
    return name.isEmpty() ? nullptr : m_project.findForm(name);
}

void ActionDispatcher::OnButtonClick(TdbButton *button)
{
    if (!button || button->dbActionType == adbNone)
        return;
    FormBase *form = FormBase::ownerOf(button);
    if (!form)
        return;
    try {
        switch (button->dbActionType) {
        case adbNone:
            break;
        case adbSearch:
            search(button, *form);
            break;
        case adbNewRecord:
            newRecord(button, *form);
            break;
        case adbSaveRecord:
            saveRecord(button, *form);
            break;
        case adbShowRecord:
            showRecord(button, *form);
            break;
        case adbDelete:
            deleteRecord(button, *form);
            break;
        case adbSQL:
            runSql(button, *form);
            break;
        case adbShowForm:
            showForm(button);
            break;
        case adbCloseForm:
            form->widget()->close();
            break;
        case adbReport:
            runReportButton(button, *form);
            break;
        case adbGridToExcel:
            exportGrid(button, *form);
            break;
        }
    } catch (const SqlError &e) {
        // The user hears what was refused in words, not in the database's terms. A delete
        // writes the table of its grid.
        QString table = button->dbGeneralTable;
        if (button->dbActionType == adbDelete)
            if (auto *grid = form->findComponentAs<TdbStringGridEx>(button->dbResultControl))
                table = grid->dbGeneralTable;
        throw SqlError(DatabaseErrorInWords(e.message(), table, m_project.LangStrings));
    }
}

QString ActionDispatcher::showModalWithReply(FormBase &form)
{
    form.Hint.clear();
    form.showModal();
    return form.Hint;
}

void ActionDispatcher::RefreshGridsForTable(const QString &table, FormBase &form)
{
    for (QObject *component : form.components()) {
        auto *grid = qobject_cast<TdbStringGridEx *>(component);
        if (!grid || grid->dbGeneralTable != table)
            continue;
        if (!grid->dbAutoExecute && !grid->dbSQL.isEmpty())
            grid->dbSQLExecute();
        else
            grid->dbExecute();
    }
}

bool ActionDispatcher::SaveOwnerFormFirst(TdbButton *button, FormBase &form)
{
    if (&form == &m_main || !button->dbParentTable.isEmpty())
        return true;
    for (QObject *component : form.components()) {
        auto *save = qobject_cast<TdbButton *>(component);
        if (!save || save->dbActionType != adbSaveRecord)
            continue;
        if (save->dbGeneralTableId != -1) {
            // The form already edits a stored record (a dictionary record opened from a
            // combo box): no save is needed, the child links to that record.
            FillForm2(save->dbGeneralTableId, form, save->dbGeneralTable);
            return true;
        }
        save->dbDoCloseForm = false;
        m_insertedBy.remove(save);
        // The click the user would make; it comes back into OnButtonClick.
        if (save->isEnabled())
            save->click();
        else
            emit save->clicked(false);
        save->dbDoCloseForm = true;
        // Nothing was inserted (refused, failed, or an update): a child or report must not
        // be linked to whatever record was inserted last.
        const auto inserted = m_insertedBy.constFind(save);
        if (inserted == m_insertedBy.constEnd())
            return false;
        FillForm2(*inserted, form, save->dbGeneralTable);
        return true;
    }
    return true;
}

void ActionDispatcher::search(TdbButton *button, FormBase &form)
{
    auto *grid = form.findComponentAs<TdbStringGridEx>(button->dbResultControl);
    if (!grid)
        return;
    grid->dbParentTable.clear();
    grid->dbParentTableId = -1;
    grid->dbGeneralTable = button->dbGeneralTable;
    grid->dbListFields = button->dbListFields;
    grid->dbListFieldsNames = button->dbListFieldsNames;
    grid->dbListControls = button->dbListControls;
    grid->dbSortField = button->dbSortField;
    grid->dbSortAsc = button->dbSortAsc;
    grid->dbExecute();
}

void ActionDispatcher::showForm(TdbButton *button)
{
    FormBase *target = findForm(button->dbFormName);
    if (!target)
        return;
    // A new record of its own: no parent link left by an earlier "new child" that was
    // cancelled, and no button acting on the record the form showed last.
    startNewRecord(*target);
    for (QObject *component : target->components())
        if (auto *grid = qobject_cast<TdbStringGridEx *>(component); grid && grid->dbAutoExecute)
            grid->dbExecute();
    rememberValues(*target);
    target->showModal();
}

void ActionDispatcher::startNewRecord(FormBase &form)
{
    form.shownForNewRecord = true;
    for (QObject *component : form.components()) {
        if (auto *pages = qobject_cast<QTabWidget *>(component)) {
            pages->setCurrentIndex(0);
            continue;
        }
        auto *other = qobject_cast<TdbButton *>(component);
        if (!other)
            continue;
        switch (other->dbActionType) {
        case adbSaveRecord:
            other->dbGeneralTableId = -1;
            other->dbParentTable.clear();
            other->dbParentTableId = -1;
            break;
        case adbReport:
        case adbSQL:
            // $id stays as written until the new record is stored, and a report on the
            // form saves that record first.
            other->dbGeneralTableId = -1;
            break;
        case adbNewRecord:
            // A child started here first saves the new record, then links to it.
            other->dbParentTable.clear();
            other->dbParentTableId = -1;
            break;
        default:
            break;
        }
    }
}

void ActionDispatcher::showRecord(TdbButton *button, FormBase &form)
{
    QObject *result = form.findComponent(button->dbResultControl);
    const TLang &lang = m_project.LangStrings;
    if (auto *grid = qobject_cast<TdbStringGridEx *>(result)) {
        if (grid->dbListId.isEmpty())
            return notice(lang.Entry_to_edit_is_no_selected, lang.Error);
        const qint64 id = grid->dbItemID();
        if (id == -1)
            return notice(lang.Unable_to_determine_the_record_ID, lang.Error);
        button->dbGeneralTable = grid->dbGeneralTable;
        button->dbParentTable = grid->dbGeneralTable;
        button->dbParentTableId = id;
        const QString reply = FillForm(id, button);
        if (!reply.isEmpty())
            RefreshGridsForTable(reply, form);
    } else if (auto *combo = qobject_cast<TdbComboBox *>(result)) {
        const qint64 id = combo->dbItemID();
        if (id == -1)
            return notice(lang.Entry_to_edit_is_no_selected, lang.Error);
        button->dbGeneralTable = combo->dbGetTableName();
        const QString reply = FillForm(id, button);
        if (reply.isEmpty())
            return;
        search::FillDictionaries(m_project, reply);
        combo->setDbItemID(id);
    }
}

void ActionDispatcher::runSql(TdbButton *button, FormBase &form)
{
    SubstitutionRules rules;
    rules.id = button->dbGeneralTableId;
    const QString sql = SubstitutePlaceholders(
        button->dbSQL, CollectPlaceholderValues(form, m_project, rules), rules);
    if (!button->dbResultControl.isEmpty()) {
        auto *grid = form.findComponentAs<TdbStringGridEx>(button->dbResultControl);
        if (!grid)
            return;
        grid->dbListFieldsNames = button->dbListFieldsNames;
        grid->dbSQL = sql;
        grid->dbGeneralTable = button->dbGeneralTable;
        grid->dbSQLExecute();
        return;
    }
    // Every statement of the text runs, in order, as the database reads a text written for
    // SQLite.
    m_project.connection().queryStatements(sql);
}
