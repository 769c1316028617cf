#pragma once

#include "report/data/ReportDataSet.h"
#include "report/output/ReportDestination.h"
#include "report/pages/PreparedPages.h"

#include <QString>

#include <functional>

class DialogService;
class ShellService;
class QWidget;

namespace report {

struct DialogPage;

// One report to produce: what the report button's action found out.
struct ReportRequest
{
    // The template's full path; empty: an empty report with the data bound (shown in the
    // preview).
    QString templatePath;
    // The "Report" data source: every row of the button's statement.
    ReportDataSet data;
    ReportDestination destination = ReportDestination::Preview;
    int languageId = 0x0409; // Project::languageId
    // Pictures are made at 96 dots per inch times this.
    double pictureZoom = 1.0;
    QWidget *parent = nullptr;
    // Printing after preparation (the print dialog and the printer); tests put their own.
    std::function<void(const PreparedReport &, QWidget *)> print;
    // The preview is modal; tests may act on it once it is shown and close it.
    std::function<void(QWidget *preview)> onPreviewShown;
    // Opens a written export with the desktop's program and tells the user when none is
    // set up; unset: the shell's openUrl alone.
    std::function<bool(const QString &path)> open;
    // Shows one of the template's dialog forms before the report is prepared and writes
    // what the user gave into it; false (Cancel) prepares nothing. Tests fill the form in
    // and answer; unset: the form on screen.
    std::function<bool(DialogPage &form, QWidget *parent)> showDialog;
};

// What a run made, for the caller and the tests.
struct ReportOutcome
{
    int pageCount = 0;
    QStringList files;      // files written (the PDF, the pictures)
    QStringList notes;      // the status line's notes
    bool cancelled = false; // a dialog form was cancelled: nothing was prepared
};

// The one entry point of the actions' `adbReport`: reads the template, lays the report
// out and sends it to its destination. PDF, the spreadsheets (.xlsx, .ods), the documents
// (.rtf, .odt) and the web page (.html) go to a new file in the temporary folder ("tmp" +
// a unique part and the format's extension; the empty file made to reserve the name is
// kept), written from the prepared pages, and open with the desktop's program; JPEG and
// TIFF ask for the file through `dialogs`. Throws EngineError naming the file when the
// template cannot be read or an output cannot be written (nothing is opened then).
ReportOutcome runReport(ReportRequest request, DialogService &dialogs, ShellService &shell);

} // namespace report
