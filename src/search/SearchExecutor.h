#pragma once

#include "controls/GridExecutor.h"

class Project;

// What a grid's dbExecute() and dbSQLExecute() run: the search built from the grid's
// settings and filter controls, and the designer's statement. It holds no state, so one
// executor serves every grid of the project.
class SearchExecutor : public GridExecutor
{
public:
    void dbExecute(TdbStringGridEx &grid) override;
    void dbSQLExecute(TdbStringGridEx &grid) override;

    // Becomes the executor of every grid on every form of the project; run once the forms
    // are built. The executor must outlive the grids' use of it.
    void attachTo(const Project &project);
};
