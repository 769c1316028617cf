#pragma once

#include "report/template/ReportModel.h"

#include <QString>

namespace report {

// Template units (pixels at 96 dpi) to the millimetres of prepared pages.
inline double unitsToMm(double units)
{
    return units / kUnitsPerMm;
}

} // namespace report
