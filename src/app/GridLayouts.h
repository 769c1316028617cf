#pragma once

class Project;

// Column layouts of the result grids, kept in the [Grids] section of settings.ini under
// Form.Grid.ColCount and Form.Grid.<column>.
//
// Saves the grids filled during this run; the keys of the others stay as they were.
// Throws EngineError when settings.ini cannot be written.
void SaveGridLayouts(Project &project);
// Applies the saved counts and widths to every grid (5 columns and 100 pixels for values
// that are not whole numbers).
void RestoreGridLayouts(Project &project);
