#pragma once

#include "SearchQuery.h"

#include <vector>

class Project;
class TdbStringGridEx;

// Reads the current values of the filter controls that the grid's dbListControls names,
// in that order, from the components of the grid's form. A name that no component has,
// or a component of a class that cannot filter, gives nothing; the names are taken as
// written, so a blank after a comma is part of the next name.
//
// Reading has the side effects a search has on its controls: a date picker that compares
// a date is cut to the day's first moment, and an edit with a range filter whose text is no
// whole number is reported ("Not a number.") and emptied. Emptying it fires its change
// event, which may run the same search again before this one goes on.
std::vector<FilterValue> ReadFilterValues(TdbStringGridEx &grid, Project &project);
