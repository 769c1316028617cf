#pragma once

#include "report/pages/PreparedPages.h"

#include <QString>

namespace report {

// The prepared pages as an OpenDocument text: one document page per report page, of the
// page's own paper, margins and orientation, every object a frame anchored to its page at
// its place (texts in text frames with their look, lines and shapes drawn natively,
// pictures, barcodes and gradients as PNG, each picture stored once however often it
// shows). Throws EngineError naming the file when it cannot be written.
void writeOdt(const PreparedReport &report, const QString &path);

} // namespace report
