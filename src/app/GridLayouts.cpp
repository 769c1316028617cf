#include "GridLayouts.h"

#include "controls/TdbStringGridEx.h"
#include "platform/FormBase.h"
#include "platform/IniFile.h"
#include "project/Project.h"

namespace {

const QString kSection = QStringLiteral("Grids");
// No statement gives a grid more columns than SQLite lets a result have; a saved count past
// that comes from no grid, and taken as it is would fill the memory.
constexpr int kMaxSavedColumns = 2000;

template <typename Visit> void forEachGrid(Project &project, Visit visit)
{
    for (FormBase *form : project.forms())
        for (QObject *component : form->components())
            if (auto *grid = qobject_cast<TdbStringGridEx *>(component))
                visit(form->name() + u'.' + grid->objectName() + u'.', *grid);
}

int integerOr(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

void SaveGridLayouts(Project &project)
{
    IniFile settings(project.filePath(QStringLiteral("settings.ini")));
    bool changed = false;
    forEachGrid(project, [&](const QString &prefix, TdbStringGridEx &grid) {
        if (!grid.dbIfUsed)
            return;
        const int count = grid.ColCount();
        settings.setValue(kSection, prefix + QStringLiteral("ColCount"), QString::number(count));
        for (int i = 0; i < count; ++i)
            settings.setValue(kSection, prefix + QString::number(i),
                              QString::number(grid.colWidth(i)));
        changed = true;
    });
    if (changed)
        settings.save();
}

void RestoreGridLayouts(Project &project)
{
    const IniFile settings(project.filePath(QStringLiteral("settings.ini")));
    if (!settings.hasSection(kSection))
        return;
    forEachGrid(project, [&](const QString &prefix, TdbStringGridEx &grid) {
        const QString countKey = prefix + QStringLiteral("ColCount");
        if (settings.hasKey(kSection, countKey)) {
            const int count = integerOr(settings.value(kSection, countKey), 5);
            grid.setColCount(count > kMaxSavedColumns ? 5 : count);
        }
        for (int i = 0; i < grid.ColCount(); ++i) {
            const QString key = prefix + QString::number(i);
            if (settings.hasKey(kSection, key))
                grid.setColWidth(i, integerOr(settings.value(kSection, key), 100));
        }
    });
}
