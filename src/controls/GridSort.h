#pragma once

#include <QLocale>
#include <Qt>

#include <vector>

class GridModel;

// The order the rows of a result grid take when the user sorts them by a column: entry i is
// the (0-based) data row shown i-th. The cells hold display texts, so each is read back
// for its value on demand, the column as a whole: when every non-empty cell is a number
// the column sorts as numbers; when every one is a date, a date with a time or a time in
// the user's regional formats it sorts by time; otherwise as text, ignoring case. Empty
// cells come first going up. Rows of equal value keep the order they had.
std::vector<quint32> SortedRowOrder(const GridModel &model, int col, Qt::SortOrder order,
                                    const QLocale &locale);
