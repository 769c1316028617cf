#pragma once

#include "report/pages/PreparedPages.h"

#include <QString>

namespace report {

// The prepared pages as a rich text document: one section per report page, of the page's
// own paper, margins and orientation, every object a shape positioned on its page (texts
// in text boxes with their look, lines and shapes as drawing shapes, pictures, barcodes
// and gradients as PNG). Text outside ASCII is written as Unicode with a Windows-1251
// stand-in for older readers. Throws EngineError naming the file when it cannot be written.
void writeRtf(const PreparedReport &report, const QString &path);

} // namespace report
