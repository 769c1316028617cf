#pragma once

#include "report/template/XmlNode.h"

#include <QByteArray>
#include <QString>

namespace report {

// Loads a template's elements, with an inherited template (`inherited ParentReport=`) merged
// onto its parent: the parent is read from `folder` (only its file name counts, so a
// template cannot reach outside its folder), then each `inherited Name="x"` element of the
// child changes the parent's element named x (its attributes, and its children in the same
// way), and every other element of the child is added where it stands. The result is the
// root element, a plain TfrxReport. Throws EngineError naming the file for what is not XML,
// not a report, or a parent that is missing, names itself, or closes a ring.
XmlNode loadTemplateElements(const QByteArray &data, const QString &fileName, const QString &folder,
                             QString *parentReport = nullptr);

} // namespace report
