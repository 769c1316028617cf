#pragma once

#include <QString>

class TdbStringGridEx;

// In a namespace of their own: the grid's dbExecute() and the main window's handlers have
// the same names and call these.
namespace search {

// Fills a grid from the designer's statement in its dbSQL, which runs unchanged. The
// statement's columns are shown as they come: no date or Boolean formatting, a column
// titled "delete_col" is dropped, and a result column named id (in any case) supplies the
// record ids. When the grid names no table, the word after FROM becomes its
// dbGeneralTable, so that the record actions know what the rows are. A text of several
// statements runs them all in order and shows the rows of the last one that has rows, the
// table taken from that statement. A statement error propagates with the grid left as
// dbClear() left it.
void dbSQLExecute(TdbStringGridEx &grid);

// The word after the first " from " of a statement (ignoring ASCII case, after line breaks
// and TABs are taken out and runs of blanks shortened), in the statement's own letter
// case: brackets or a trailing comma stay part of it. Empty when there is none.
QString TableNameOfStatement(const QString &sql);

} // namespace search
