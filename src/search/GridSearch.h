#pragma once

class TdbStringGridEx;

// In a namespace of their own: the grid's dbExecute() and the main window's handlers have
// the same names and call these.
namespace search {

// A search fill: builds the one SELECT from the grid's settings and the values of its
// filter controls, runs it on the grid's connection and fills the grid with the rows,
// each cell formatted for its column's type. A statement error propagates with the grid
// left as dbClear() left it.
void dbExecute(TdbStringGridEx &grid);

} // namespace search
