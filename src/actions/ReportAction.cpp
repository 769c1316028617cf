// The report button: its statement completed from the form and the chosen record, the
// result bound as the "Report" data source, the template of the Report folder sent where
// the button says.

#include "ActionDispatcher.h"

#include "SqlSubstitution.h"
#include "controls/DesktopOpen.h"
#include "controls/TdbButton.h"
#include "controls/TdbStringGridEx.h"
#include "platform/FormBase.h"
#include "platform/SqlConnection.h"
#include "project/Project.h"
#include "report/ReportRun.h"
#include "report/designer/OpenDesigner.h"

#include <QFileInfo>

void ActionDispatcher::runReportButton(TdbButton *button, FormBase &form)
{
    const TLang &lang = m_project.LangStrings;
    // A report on a record the form is still creating saves that record first.
    if (button->dbGeneralTableId == -1 && !SaveOwnerFormFirst(button, form))
        return;

    if (!button->dbResultControl.isEmpty()) {
        auto *grid = form.findComponentAs<TdbStringGridEx>(button->dbResultControl);
        if (!grid)
            return;
        if (grid->dbListId.isEmpty())
            return notice(lang.Please_select_record_in_grid, lang.Info);
        // The record the user sees highlighted; none highlighted is no valid id.
        const qint64 id = grid->dbItemID();
        if (id == -1)
            return notice(lang.Please_select_record_in_grid, lang.Error);
        button->dbGeneralTableId = id;
    }

    // Typed texts keep their letter case in a report's statement; the safety rules of the
    // substitution are those of every statement.
    SubstitutionRules rules;
    rules.storedCase = false;
    rules.id = button->dbGeneralTableId;
    const QString sql = SubstitutePlaceholders(
        button->dbSQL, CollectPlaceholderValues(form, m_project, rules), rules);

    report::ReportRequest request;
    // The result set lives in the request's data set for as long as the report is shown.
    // Every statement of the text runs; the report shows the rows of the last with rows.
    if (!sql.trimmed().isEmpty())
        request.data =
            report::ReportDataSet::fromResult(*m_project.connection().queryStatements(sql));
    request.destination = report::destinationOfOpenIn(button->dbReportOpenIn);
    request.languageId = m_project.languageId;
    request.parent = form.widget();
    // A written export opens with the desktop's program, and the user hears of it when the
    // desktop has none for its type.
    QWidget *parent = form.widget();
    request.open = [this, parent](const QString &path) {
        return DesktopOpen(m_project, parent).open(path);
    };

    if (button->dbReportFile.isEmpty()) {
        // No template: the designer opens on an empty report with the data bound, its
        // dialogs in the Report folder.
        report::DesignerRequest designer;
        designer.data = std::move(request.data);
        designer.reportData = true;
        designer.folder = m_project.filePath(QStringLiteral("Report"));
        designer.languageId = m_project.languageId;
        designer.dialogs = &m_project.dialogs();
        designer.parent = form.widget();
        m_project.ReportFileName.clear();
        m_project.ReportFileName = report::openDesigner(std::move(designer)).templatePath;
        return;
    }
    const QString path = m_project.filePath(QStringLiteral("Report/") + button->dbReportFile);
    if (!QFileInfo(path).isFile()) {
        // The statement has run by now, as the steps have it; nothing else happens.
        return notice(lang.Report_file_not_found + QStringLiteral(":\n") + path, lang.Error);
    }
    request.templatePath = path;
    m_project.ReportFileName = path;
    report::runReport(std::move(request), m_project.dialogs(), m_project.shell());
}
