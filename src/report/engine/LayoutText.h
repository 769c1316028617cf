#pragma once

#include "report/template/ReportModel.h"

#include <QCoreApplication>
#include <QString>

namespace report {

// Template units (pixels at 96 dpi) to the millimetres of prepared pages.
inline double unitsToMm(double units)
{
    return units / kUnitsPerMm;
}

// The layout's notes for the status line, translatable as one context.
inline QString layoutText(const char *text)
{
    return QCoreApplication::translate("ReportLayout", text);
}

} // namespace report
