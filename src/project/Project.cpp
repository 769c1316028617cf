#include "Project.h"

#include "platform/FormBase.h"
#include "platform/PathIgnoringCase.h"
#include "platform/SqliteConnection.h"

#include <QDir>

QString NormalizeProjectFolder(const QString &folder)
{
    QString f = QDir::cleanPath(folder);
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

Project::Project(const QString &folder, DialogService &dialogs, ShellService &shell)
    : m_folder(NormalizeProjectFolder(folder)), m_connection(std::make_unique<SqliteConnection>()),
      m_dialogs(dialogs), m_shell(shell)
{
}

void Project::setConnection(std::unique_ptr<SqlConnection> connection)
{
    m_connection = std::move(connection);
}

QString Project::filePath(const QString &fileName) const
{
    return FindPathIgnoringCase(m_folder, fileName);
}

void Project::addForm(FormBase *form)
{
    if (!m_forms.contains(form))
        m_forms.append(form);
}

Project::~Project()
{
    // Forms first, in reverse creation order, while the connection is still open.
    while (!m_ownedForms.empty())
        m_ownedForms.pop_back();
}

void Project::adoptForm(std::unique_ptr<FormBase> form)
{
    addForm(form.get());
    m_ownedForms.push_back(std::move(form));
}

void Project::removeForm(FormBase *form)
{
    m_forms.removeAll(form);
}

FormBase *Project::findForm(const QString &name) const
{
    for (FormBase *form : m_forms)
        if (form->name() == name)
            return form;
    return nullptr;
}
