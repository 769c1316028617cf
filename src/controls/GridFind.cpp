#include "GridFind.h"

#include "GridModel.h"

#include <QStringView>

std::optional<GridFind::Cell> GridFind::next(const GridModel &model, const QString &text,
                                             bool matchCase, const QLocale &locale)
{
    const int lastRow = model.rowCount();
    const int lastCol = model.colCount() - 1;
    // A refill since the last search can leave the position past the end of the grid;
    // nothing would be looked at there, not even the last cell that sends the search back
    // to the top, so every later search would find nothing.
    if (FRow < 1 || FRow > lastRow || (FRow == lastRow && FCol >= lastCol))
        reset();

    const QString wanted = matchCase ? text : locale.toLower(text);
    for (int row = FRow; row <= lastRow; ++row) {
        for (int col = row == FRow ? FCol + 1 : 0; col <= lastCol; ++col) {
            const QStringView cellText = model.cellView(col, row - 1);
            const bool matches = !wanted.isEmpty() &&
                                 (matchCase ? cellText.contains(wanted)
                                            : locale.toLower(cellText.toString()).contains(wanted));
            const bool lastCell = row == lastRow && col == lastCol;
            if (matches) {
                FCol = col;
                FRow = row;
                if (lastCell)
                    reset();
                return Cell{col, row};
            }
            if (lastCell)
                reset();
        }
    }
    return std::nullopt;
}

void GridFind::reset()
{
    FCol = -1;
    FRow = 1;
}
