#pragma once

#include "platform/EngineError.h"

#include <QTemporaryFile>

#include <memory>

namespace report {

// A temporary file that the long part of a document (its pages) goes to as it is written,
// to be read back into the file or its archive: the part is never held in memory whole.
// `kind` names the file ("vantrel-<kind>-..."). Throws EngineError when the temporary
// folder takes no file.
std::unique_ptr<QTemporaryFile> openSpoolFile(const char *kind);

// "Unable to write to <the spool file>", for a write or a read back that failed.
EngineError spoolFailure(const QTemporaryFile &spool);

} // namespace report
