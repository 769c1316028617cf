// The grid export button: the whole content of its result grid, titles included, as a new
// spreadsheet file in the temporary folder, opened with the desktop's spreadsheet program.
// The user saves it elsewhere from there if wanted.

#include "ActionDispatcher.h"

#include "GridWorkbook.h"
#include "controls/TdbButton.h"
#include "controls/TdbStringGridEx.h"
#include "platform/DialogService.h"
#include "platform/EngineError.h"
#include "platform/FormBase.h"
#include "platform/TemporaryExportFile.h"
#include "project/Project.h"

#include <vector>

void ActionDispatcher::exportGrid(TdbButton *button, FormBase &form)
{
    const TLang &lang = m_project.LangStrings;
    ShellService &shell = m_project.shell();
    // Nothing is made for a desktop that could not show it.
    if (!shell.hasProgramFor(
            QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")))
        return notice(lang.Your_computer_does_not_have_Excel, lang.Error);

    auto *grid = form.findComponentAs<TdbStringGridEx>(button->dbResultControl);
    if (!grid)
        throw EngineError(lang.Grid_to_export_is_not_on_the_form.arg(button->objectName(),
                                                                     button->dbResultControl));

    std::vector<int> widths;
    widths.reserve(size_t(grid->ColCount()));
    for (int c = 0; c < grid->ColCount(); ++c)
        widths.push_back(grid->colWidth(c));
    // A grid without records holds a blank row that is no record: the titles go alone.
    const QString path = TemporaryExportName(QStringLiteral(".xlsx"));
    WriteGridWorkbook(*grid->gridModel(), grid->RecordCount(), widths, path);
    if (!shell.openUrl(path))
        notice(lang.Your_computer_does_not_have_Excel, lang.Error);
}
