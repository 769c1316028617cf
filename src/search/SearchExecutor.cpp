#include "SearchExecutor.h"

#include "GridSearch.h"
#include "SqlGrid.h"
#include "controls/TdbStringGridEx.h"
#include "platform/FormBase.h"
#include "project/Project.h"

void SearchExecutor::dbExecute(TdbStringGridEx &grid)
{
    search::dbExecute(grid);
}

void SearchExecutor::dbSQLExecute(TdbStringGridEx &grid)
{
    search::dbSQLExecute(grid);
}

void SearchExecutor::attachTo(const Project &project)
{
    for (const FormBase *form : project.forms())
        for (QObject *component : form->components())
            if (auto *grid = qobject_cast<TdbStringGridEx *>(component))
                grid->setExecutor(this);
}
