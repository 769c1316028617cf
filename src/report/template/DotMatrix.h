#pragma once

namespace report {

struct ReportPage;

// A page for dot-matrix printers (`TfrxDMPPage`) is a grid of character cells: its designer
// places every band and object on cells 9.6 units wide (ten characters an inch) and 17
// high, and its memos print in the printer's fixed-pitch font, one character a cell, one
// line a row, with no gap inside their boxes.
inline constexpr double kCharCellWidth = 9.6;
inline constexpr double kCharCellHeight = 17;

bool isDotMatrixPage(const ReportPage &page);
// Gives the memos of a dot-matrix page the grid's font (Courier New at ten characters an
// inch, in the styles their `FontStyle` names), no gaps and one line a row.
void applyCharacterGrid(ReportPage &page);

} // namespace report
