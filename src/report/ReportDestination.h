#pragma once

namespace report {

// Where a report goes, in the order forms.xml numbers `dbReportOpenIn`.
enum class ReportDestination
{
    Preview = 0,
    Print,
    Excel,
    Word,
    Pdf,
    Html,
    Odt,
    Ods,
    Jpeg,
    Tiff
};

} // namespace report
