#pragma once

#include "report/template/ReportModel.h"

#include <QByteArray>
#include <QString>

namespace report {

// Writes the model as a .fr3 file (UTF-8): the attributes as read (with any changes made
// through ReportAttributes::set), the understood children, and the kept elements in their
// places. An inherited template is written whole, merged with its parent, as a plain
// TfrxReport. Reading what this writes gives an equivalent model.
QByteArray writeTemplateData(const ReportTemplate &report);
// Throws EngineError naming the file when it cannot be written.
void writeTemplateFile(const ReportTemplate &report, const QString &path);

} // namespace report
