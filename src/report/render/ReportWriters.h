#pragma once

#include "report/pages/PreparedPages.h"

#include <QString>
#include <QStringList>

class QPrinter;

namespace report {

// The files a prepared report is written to. Each throws EngineError naming the file when
// it cannot be written; nothing is left half-told.

// Every page with its own paper size, text as text with the fonts embedded.
void writePdf(const PreparedReport &report, const QString &path);

// The pictures are made at 96 dots per inch times `zoom`.
constexpr double kPictureDpi = 96.0;

// One JPEG (quality 90) per page. A one-page report goes to `path` itself; pages of a
// longer one to numbered files beside it ("list.jpg" -> "list_1.jpg", "list_2.jpg" ...).
// The files are replaced all together or, when one cannot be written, none of them.
// Returns the files written.
QStringList writeJpegs(const PreparedReport &report, const QString &path, double zoom = 1.0);
// The names writeJpegs uses for `pageCount` pages.
QStringList jpegFileNames(const QString &path, int pageCount);

// All pages in one multi-page TIFF file.
void writeTiff(const PreparedReport &report, const QString &path, double zoom = 1.0);

// Pages `from`..`to` (1-based, 0 = all) at the printer's resolution, on paper of each
// page's size and orientation.
void printPages(const PreparedReport &report, QPrinter &printer, int from = 0, int to = 0);

} // namespace report
