// The grid export button: the whole content of its result grid, titles included, as a new
// spreadsheet file in the temporary folder, opened with the desktop's spreadsheet program.
// The user saves it elsewhere from there if wanted. A desktop that has no such program, or
// whose program does not open the file, says so and offers to save the workbook instead.

#include "ActionDispatcher.h"

#include "GridWorkbook.h"
#include "controls/DesktopOpen.h"
#include "controls/DialogFolder.h"
#include "controls/TdbButton.h"
#include "controls/TdbStringGridEx.h"
#include "platform/DialogService.h"
#include "platform/EngineError.h"
#include "platform/FormBase.h"
#include "platform/SafeFileWrite.h"
#include "platform/TemporaryExportFile.h"
#include "project/Project.h"

#include <QWidget>

#include <vector>

namespace {

const QString WorkbookType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");

// The name the save dialog proposes: the form's caption, or the grid's name.
QString workbookName(FormBase &form, const TdbStringGridEx &grid)
{
    QString name = form.widget()->windowTitle().trimmed();
    for (QChar &c : name)
        if (QStringView(u"/\\:*?\"<>|").contains(c) || c.unicode() < 0x20)
            c = u'_';
    return (name.isEmpty() ? grid.objectName() : name) + QStringLiteral(".xlsx");
}

} // namespace

void ActionDispatcher::exportGrid(TdbButton *button, FormBase &form)
{
    const TLang &lang = m_project.LangStrings;
    auto *grid = form.findComponentAs<TdbStringGridEx>(button->dbResultControl);
    if (!grid)
        throw EngineError(lang.Grid_to_export_is_not_on_the_form.arg(button->objectName(),
                                                                     button->dbResultControl));

    std::vector<int> widths;
    widths.reserve(size_t(grid->ColCount()));
    for (int c = 0; c < grid->ColCount(); ++c)
        widths.push_back(grid->colWidth(c));
    // A grid without records holds a blank row that is no record: the titles go alone.
    const auto write = [&](const QString &path) {
        WriteGridWorkbook(*grid->gridModel(), grid->RecordCount(), widths, m_project.locale, path);
    };
    // The workbook the desktop cannot show is the user's to keep: where, the user says,
    // once told that there is no program for it.
    const auto offerToSave = [&]() {
        const QString path = m_project.dialogs().saveFileName(
            m_main.widget(), lang.Save_the_workbook, lang.Excel_workbook_filter,
            DialogStartPath(m_project, workbookName(form, *grid)), QStringLiteral("xlsx"));
        if (!path.isEmpty())
            RememberDialogFolder(m_project, path);
        return path;
    };

    DesktopOpen desktop(m_project, m_main.widget());
    desktop.setNoProgramText(lang.Your_computer_does_not_have_Excel,
                             DialogService::Icon::Information);
    if (!desktop.hasProgramFor(WorkbookType, workbookName(form, *grid))) {
        if (const QString path = offerToSave(); !path.isEmpty())
            write(path);
        return;
    }
    const QString path = TemporaryExportName(QStringLiteral(".xlsx"));
    write(path);
    if (desktop.open(path))
        return;
    if (const QString kept = offerToSave(); !kept.isEmpty())
        CopyFileSafely(path, kept);
}
