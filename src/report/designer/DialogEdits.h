#pragma once

#include "report/template/ReportModel.h"

#include <QRectF>
#include <QString>

// Edits of the dialog forms a template holds. The reader keeps each form as the element it
// read, so an edit rewrites one attribute of that element (or of one control in it) and
// leaves every other attribute, and the order they stand in, as written.
namespace report {

// The index in report.kept of dialog form `dialog` (counted in file order); -1 if none.
int keptDialogIndex(const ReportTemplate &report, int dialog);
int dialogCount(const ReportTemplate &report);

// Sets attribute `name` of control `control` (found by its Name at any depth; empty: the
// form itself) on dialog form `dialog`: replaced where it stands, or appended. Returns false
// when there is no such form or control (nothing changes then).
bool setDialogAttribute(ReportTemplate &report, int dialog, const QString &control,
                        const QString &name, const QString &value);
// Left, Top, Width and Height of a control, in pixels from its parent's corner.
bool setDialogGeometry(ReportTemplate &report, int dialog, const QString &control,
                       const QRectF &pixels);

} // namespace report
