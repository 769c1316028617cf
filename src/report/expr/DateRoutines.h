#pragma once

#include "report/data/ReportValue.h"

#include <QString>

#include <vector>

namespace report {

// The common date routines of Delphi that templates call (EncodeDate, DayOf, IncMonth,
// StartOfTheMonth ...), on dates as day numbers from 1899-12-30 with the time as the
// fraction. `name` is the routine's lower-case name; null when it is not one of them.
struct DateRoutine
{
    const char *name = nullptr;
    int minArgs = 0, maxArgs = 0;
    int index = -1;
};

const std::vector<DateRoutine> &dateRoutines();

// Calls routine `index` of dateRoutines() on dates and numbers already read from the
// arguments. Throws EvalFailure with Delphi's reason for a date that does not exist.
ReportValue callDateRoutine(int index, const std::vector<double> &args);

} // namespace report
