#pragma once

#include <array>

namespace report {

// Where a report goes: a window, the printer, or a file of a format.
enum class ReportDestination
{
    Preview,
    Print,
    Xlsx,
    Rtf,
    Pdf,
    Html,
    Odt,
    Ods,
    Jpeg,
    Tiff
};

// The destinations by the numbers forms.xml gives a report button's `dbReportOpenIn`
// (rpoPreview 0, rpoPrint 1, rpoExcel 2 ... rpoTIFF 9).
inline constexpr std::array<ReportDestination, 10> kOpenInDestinations = {
    ReportDestination::Preview, ReportDestination::Print, ReportDestination::Xlsx,
    ReportDestination::Rtf,     ReportDestination::Pdf,   ReportDestination::Html,
    ReportDestination::Odt,     ReportDestination::Ods,   ReportDestination::Jpeg,
    ReportDestination::Tiff};

// The destination of a `dbReportOpenIn` number; a number the designer never writes shows
// the preview.
constexpr ReportDestination destinationOfOpenIn(int number)
{
    return number >= 0 && number < int(kOpenInDestinations.size())
               ? kOpenInDestinations[std::size_t(number)]
               : ReportDestination::Preview;
}

} // namespace report
