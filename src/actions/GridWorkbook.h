#pragma once

#include "office/OfficeTexts.h"
#include "project/Lang.h"

#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <span>

class GridModel;

// A result grid as a new spreadsheet file: the titles in the first row, shaded grey, then
// `rows` data rows of the model, every column, each cell as the grid shows it. A cell that
// shows a plain number is that number, with as many decimals as the grid shows, and one
// that shows a date or a time in the user's formats (`locale`) is that date, in the same
// format, so that the spreadsheet can sum and sort them; every other cell is its text
// (SheetCellReader). Every cell of the table has a thin border and shrinks its text to
// fit; a text that begins with "=" stays text, never a formula, also when the user edits
// it. Columns take the grid's pixel widths (missing ones keep the default width).
//
// The cells are read straight from the model and written row by row, so the workbook
// never holds the table a second time. The file is written safely: a failure throws
// EngineError naming the file, in the words of `texts` and of the workbook's `office`
// texts, and leaves no half-written file at `path`.
void WriteGridWorkbook(const GridModel &cells, qsizetype rows, std::span<const int> columnWidths,
                       const QLocale &locale, const QString &path, const TLang &texts,
                       const OfficeTexts &office);
