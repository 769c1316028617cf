#pragma once

#include "SaveStatement.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class FormBase;
struct LoadedRow;
class Project;
class QObject;
class SqlResult;
class TdbButton;
class TdbComboBox;

// What a click on an action button does. Nothing about an action lives anywhere but in the
// button's settings and the run-time state the actions write into buttons, grids and
// forms; this object only holds the project and the main window. Its members live in a
// source file per action, as the groups below say.
class ActionDispatcher
{
public:
    // ActionDispatcher.cpp: the dispatch, and the actions too small for a file of their own.
    ActionDispatcher(Project &project, FormBase &mainForm);
    // Runs the button's action. Refusals and notices are shown here; errors of the
    // database and the like propagate to the caller, which shows them.
    void OnButtonClick(TdbButton *button);

    // LoadRecord.cpp: opening a record in its edit form.
    // Opens the record id of the button's table in the form the button names, shows it
    // modally and answers the table the form saved (empty when nothing was saved).
    QString FillForm(qint64 id, TdbButton *button);
    // Gives the buttons of an open form the identity of the record it now edits.
    void FillForm2(qint64 id, FormBase &form, const QString &table);
    // The SELECT that loads record id of table into the form (BuildLoadStatement of the
    // form's bound controls).
    QString FillFormQuery(qint64 id, const QString &table, const FormBase &form) const;

    // SaveRecord.cpp: saving a form's record.
    // The statement the save button would write its form's record with now, after what
    // saving does to the controls first (a new record's read-only counters take the next
    // number, checked pickers are normalised); written receives the listed controls in the
    // order of the statement's values. Run it inside the save's write transaction.
    SaveStatement PrepareSave(TdbButton *button, FormBase &form,
                              std::vector<QObject *> *written = nullptr);

    // UnsavedChanges.cpp: the question on closing a form that holds changes.
    // Whether a form may close now. When the user changed what its save button writes since
    // the form was filled (or last saved), asks to save the changes first: Save saves, and
    // the form closes if that worked; Discard closes; Cancel keeps it open.
    bool CloseQuery(FormBase &form);

private:
    // ActionDispatcher.cpp
    void search(TdbButton *button, FormBase &form);
    void showForm(TdbButton *button);
    void showRecord(TdbButton *button, FormBase &form);
    void runSql(TdbButton *button, FormBase &form);
    QString showModalWithReply(FormBase &form);
    void RefreshGridsForTable(const QString &table, FormBase &form);
    // Saves the record a form is still creating before a child record or a report refers to
    // it. False when there was a save button but it stored nothing: the caller then stops.
    bool SaveOwnerFormFirst(TdbButton *button, FormBase &form);
    // A form about to be shown for a new record: none of its buttons acts on the record it
    // showed last, and it opens on the first page of its page controls.
    void startNewRecord(FormBase &form);
    void notice(const QString &text, const QString &caption);
    FormBase *findForm(const QString &name) const;

    // LoadRecord.cpp
    void fillControls(FormBase &form, const QString &table, qint64 id, TdbButton *button,
                      SqlResult &row);
    void loadControl(FormBase &form, QObject *component, ControlValue &value, const LoadedRow &row);

    // SaveRecord.cpp
    void saveRecord(TdbButton *button, FormBase &form);

    // NewAndDelete.cpp: new records and deletion.
    void newRecord(TdbButton *button, FormBase &form);
    void deleteRecord(TdbButton *button, FormBase &form);
    // A form for a new record linked to the parent given (none: an empty table and -1).
    void resetForNewRecord(FormBase &target, const QString &parentTable, qint64 parentTableId);
    // The combo box of the form that lists the table of a new-record button, when the
    // button adds an entry to that dictionary rather than a child of the form's record.
    TdbComboBox *dictionaryComboOf(const TdbButton &button, FormBase &form) const;
    // The combo box picks the record a save on the target form inserted into table.
    void pickInserted(TdbComboBox &picker, FormBase &target, const QString &table);

    // ReportAction.cpp
    void runReportButton(TdbButton *button, FormBase &form);

    // GridExportAction.cpp
    void exportGrid(TdbButton *button, FormBase &form);

    // UnsavedChanges.cpp
    // The form's first save button (the one its record is saved with); nullptr for none.
    static TdbButton *firstSaveButton(const FormBase &form);
    // What the form holds now is what it was filled with, or what was last saved from it.
    void rememberValues(FormBase &form);
    // The values its first save button would write, one text each, in list order.
    QStringList valuesToSave(const FormBase &form) const;

    Project &m_project;
    FormBase &m_main;
    // The ids that each save button's last successful insert gave, for the owner-first save.
    QHash<TdbButton *, qint64> m_insertedBy;
    // Per form shown by an action, the values it was filled with or last saved.
    QHash<const FormBase *, QStringList> m_filledWith;
};
