#pragma once

#include <QLocale>
#include <QString>

#include <optional>

class GridModel;

// The find of a result grid: where it has got to, and the next cell that holds a text.
// Each search goes on from the cell after the last match, row by row downwards and each
// row from left to right; once the last cell has been looked at, the next one starts at
// the top again.
class GridFind
{
public:
    // A cell by its column and its grid row (1 for the first data row).
    struct Cell
    {
        int col;
        int row;
    };

    // The next cell of the model's rows that holds text, without regard to case (the
    // locale's rules) unless matchCase; none when nothing further down does. An empty text
    // is found nowhere.
    std::optional<Cell> next(const GridModel &model, const QString &text, bool matchCase,
                             const QLocale &locale);
    // The next search starts at the top.
    void reset();

private:
    int FCol = -1;
    int FRow = 1;
};
