#pragma once

#include "report/pages/PreparedPages.h"

#include <QString>

namespace report {

// The prepared pages as one web page (UTF-8 HTML5, nothing beside it): the pages one below
// the other at their paper's size, each object placed in millimetres, texts as text line by
// line where the layout broke them, lines and shapes as SVG, pictures and barcodes as PNG
// inside the file (each picture once, however often it prints). Printed from a browser,
// every report page is one sheet of its own size. `title` names the document ("Report"
// when empty). Throws EngineError "Unable to write to <path>".
void writeHtml(const PreparedReport &report, const QString &path, const QString &title = {});

} // namespace report
