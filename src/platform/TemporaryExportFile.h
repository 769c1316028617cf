#pragma once

#include "PlatformTexts.h"

#include <QString>

// A new, unique name in the user's temporary folder for a file that is opened with the
// desktop's program afterwards: the temporary-file service makes "tmp" + a unique part,
// and the name handed back carries `suffix` (".pdf", ".xlsx") in place of its own. The
// empty file made to reserve the name stays. Throws EngineError when the temporary folder
// is missing or takes no file, in the words of `texts`.
QString TemporaryExportName(const QString &suffix, const PlatformTexts &texts);
