#pragma once

#include "report/data/ReportDataSet.h"

#include <QString>

class DialogService;
class QWidget;

namespace report {

// What the designer is opened on.
struct DesignerRequest
{
    // The template to open; empty: a new report.
    QString templatePath;
    // The "Report" data source the report is designed against (its columns in the data
    // tree, its rows in the preview); may be empty.
    ReportDataSet data;
    // Whether a new report declares the "Report" data source (a report button's data).
    bool reportData = false;
    // Where the open and save dialogs start.
    QString folder;
    int languageId = 0x0409;
    DialogService *dialogs = nullptr;
    QWidget *parent = nullptr;
};

// What the designer ended on.
struct DesignerOutcome
{
    // The file the designer last opened or saved (empty: a report never saved).
    QString templatePath;
};

// Opens the report designer modally and returns when the user closes it. The designer
// reads and writes template files only: nothing it does changes the database.
DesignerOutcome openDesigner(DesignerRequest request);

} // namespace report
