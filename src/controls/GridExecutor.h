#pragma once

class TdbStringGridEx;

// Fills a grid from the database: the search built from the grid's settings and filter
// controls, or the designer's SQL text in the grid's dbSQL. The grid only knows this
// interface; the search code that implements it sits above the controls.
class GridExecutor
{
public:
    virtual ~GridExecutor() = default;
    virtual void dbExecute(TdbStringGridEx &grid) = 0;
    virtual void dbSQLExecute(TdbStringGridEx &grid) = 0;
};
