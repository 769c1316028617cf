#pragma once

#include <QLocale>
#include <Qt>

#include <vector>

class GridIds;
class GridModel;

// The order a result grid shows its rows in: the statement's, or that of a column the user
// sorted by (a click on its title sorts up, a second click on the same title down). Sorting
// moves the rows of the model and their record ids together; the next fill shows the rows
// in the statement's order again.
class GridSort
{
public:
    // The column the rows are sorted by; -1 when they are in the statement's order.
    int column() const { return FColumn; }
    Qt::SortOrder order() const { return FOrder; }
    // The order a click on the title of col sorts in.
    Qt::SortOrder orderOnTitleClick(int col) const;

    // Puts the data rows of model and their ids in the order of col (rows past the ids get
    // empty ones, so that every id stays with its row) and remembers it. Entry i of the
    // answer is the row that is now shown i-th; none when there was nothing to move.
    std::vector<quint32> sortRows(GridModel &model, GridIds &ids, int col, Qt::SortOrder order,
                                  const QLocale &locale);
    // Remembers the column without moving rows (a grid with nothing to sort).
    void setSorted(int col, Qt::SortOrder order);
    // The rows are in the statement's order.
    void clear();

private:
    int FColumn = -1;
    Qt::SortOrder FOrder = Qt::AscendingOrder;
};

// The order the rows of a result grid take when the user sorts them by a column: entry i is
// the (0-based) data row shown i-th. The cells hold display texts, so each is read back
// for its value on demand, the column as a whole: when every non-empty cell is a number
// the column sorts as numbers; when every one is a date, a date with a time or a time in
// the user's regional formats it sorts by time; otherwise as text, ignoring case. Empty
// cells come first going up. Rows of equal value keep the order they had.
std::vector<quint32> SortedRowOrder(const GridModel &model, int col, Qt::SortOrder order,
                                    const QLocale &locale);
