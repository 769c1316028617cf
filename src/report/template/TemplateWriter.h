#pragma once

#include "report/template/ReportModel.h"

#include <QByteArray>
#include <QString>

namespace report {

// Writes the model as a .fr3 file (UTF-8): the attributes as read (with any changes made
// through ReportAttributes::set), the understood children, and the kept elements in their
// places. An inherited template is written whole, merged with its parent, as a plain
// TfrxReport. Reading what this writes gives an equivalent model. Throws EngineError when a
// text holds a character that XML cannot hold.
QByteArray writeTemplateData(const ReportTemplate &report);
// Throws EngineError naming the file when it cannot be written.
void writeTemplateFile(const ReportTemplate &report, const QString &path);

} // namespace report
