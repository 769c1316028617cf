#pragma once

#include "TdbStringGridEx.h"

// One fill of a grid, from its start to its last row. A fill that an error ends early
// leaves the grid as dbClear() leaves it: none of the rows it read stays, not even those
// already on screen, so that a part of the records never passes for all of them.
class GridFill
{
public:
    explicit GridFill(TdbStringGridEx &grid) : FGrid(grid) { FGrid.beginFill(); }
    ~GridFill()
    {
        if (!FEnded)
            FGrid.dbClear();
    }
    GridFill(const GridFill &) = delete;
    GridFill &operator=(const GridFill &) = delete;

    // The rows are all there: they are shown and the selection comes back.
    void end()
    {
        FEnded = true;
        FGrid.endFill();
    }

private:
    TdbStringGridEx &FGrid;
    bool FEnded = false;
};
