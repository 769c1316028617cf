#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringList>

namespace report {

// Loads a template as a DOM, with an inherited template (`inherited ParentReport=`) merged
// onto its parent: the parent is read from `folder` (only its file name counts, so a
// template cannot reach outside its folder), then each `inherited Name="x"` element of the
// child changes the parent's element named x (its attributes, and its children in the same
// way), and every other element of the child is added where it stands. The result's root
// is a plain TfrxReport. Throws EngineError naming the file for what is not XML, not a
// report, or a parent that is missing, names itself, or closes a ring.
QDomDocument loadTemplateDom(const QByteArray &data, const QString &fileName, const QString &folder,
                             QString *parentReport = nullptr);

} // namespace report
