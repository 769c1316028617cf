#pragma once

#include "Lang.h"
#include "Schema.h"
#include "platform/SqlConnection.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class DialogService;
class FormBase;
class QImage;
class ShellService;

// The open project: what a single-window design would keep in globals. One per run,
// owned by the program entry (a test makes its own on a temporary folder). Every form
// knows its project, so any control reaches the database, the schema and the services
// through the form that owns it.
class Project
{
public:
    Project(const QString &folder, DialogService &dialogs, ShellService &shell);
    Project(const Project &) = delete;
    Project &operator=(const Project &) = delete;
    ~Project();

    // The project folder, with a trailing separator.
    const QString &folder() const { return m_folder; }
    // A project file or folder by the name the engine gives it ("settings.ini",
    // "Report/list.fr3"), found as Windows would find it: in any letter case. A file that is
    // not there keeps the name given, so it is created under that name.
    QString filePath(const QString &fileName) const;

    Schema &schema() { return m_schema; }
    const Schema &schema() const { return m_schema; }
    SqlConnection &connection() { return *m_connection; }
    // The database the project works on from now on: a file until start-up says otherwise.
    void setConnection(std::unique_ptr<SqlConnection> connection);

    // The interface texts, English until start-up selects the user's language.
    TLang LangStrings = TLang::english();
    // The user's regional settings: date formats, decimal separator, case rules.
    QLocale locale = QLocale::system();
    // The user's default language as a Windows language identifier.
    int languageId = 0x0409;

    DialogService &dialogs() { return m_dialogs; }
    ShellService &shell() { return m_shell; }

    // Shows a picture full size in the picture viewer; set by the program entry, which owns
    // the viewer window (the controls that ask for it cannot reach the window themselves).
    // Unset, picture fields show nothing on a click.
    std::function<void(const QImage &)> showImageViewer;
    // The folder chosen last by a folder-linking file field, where the next folder dialog
    // of any file field starts; empty at start.
    QString LastSelectedFolder;

    // The template the report last stood on (the last report run loaded it, or the designer
    // last opened or saved it): the designer of the menu opens it. Empty: an empty report.
    QString ReportFileName;

    // The screen's forms: the main window first, then the secondary forms in creation order.
    const QList<FormBase *> &forms() const { return m_forms; }
    void addForm(FormBase *form);
    // Adds a secondary form that lives, owned by the project, until the program ends.
    void adoptForm(std::unique_ptr<FormBase> form);
    void removeForm(FormBase *form);
    // Names of the engine's own windows, which no project form may take.
    QStringList reservedFormNames;
    // Exact, case-sensitive, as actions look forms up.
    FormBase *findForm(const QString &name) const;

private:
    QString m_folder;
    Schema m_schema;
    std::unique_ptr<SqlConnection> m_connection;
    DialogService &m_dialogs;
    ShellService &m_shell;
    QList<FormBase *> m_forms;
    // Declared last: the forms go before the connection they may still use.
    std::vector<std::unique_ptr<FormBase>> m_ownedForms;
};

// The project folder with exactly one trailing separator.
QString NormalizeProjectFolder(const QString &folder);
