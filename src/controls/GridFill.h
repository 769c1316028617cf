#pragma once

#include "FillPacer.h"
#include "GridIds.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <span>

class GridModel;
class TdbStringGridEx;

// One fill of a result grid, as the searches make it: made, it remembers the selected row
// and clears the grid; the caller sets the columns and titles and appends the records
// (cells in column order, and the record id unless the result has none); end() shows them
// all at once, marks the grid used and selects the remembered row, or the last row when
// fewer came back. The rows are built in the grid's model out of sight, the ids beside
// them, so that a million rows cost no signal each.
//
// A fill that an error ends early (destroyed without end()) leaves the grid as dbClear()
// leaves it: none of the rows it read stays, not even those already on screen, so that a
// part of the records never passes for all of them. So does a fill that a newer one of the
// same grid, or dbClear(), overtook.
//
// A grid the user can see shows a long fill in steps (TdbStringGridEx::setFillPace): the
// first screenful as soon as it is read, the rest every so often, with the window
// repainted between steps and the count read so far in the grid's fillProgress. Input
// waits until the fill ends, so whatever the user clicks acts on the whole result; a fill
// of the grid started from an event handled during a step is refused, being an error.
class GridFill
{
public:
    explicit GridFill(TdbStringGridEx &grid);
    ~GridFill();
    GridFill(const GridFill &) = delete;
    GridFill &operator=(const GridFill &) = delete;

    void appendRow(std::span<const QString> cells);
    void appendRow(std::span<const QString> cells, const QString &id);
    void appendRow(std::span<const QStringView> cells, qint64 id);
    // The id as UTF-8 bytes from the database (null: NULL).
    void appendRow(std::span<const QStringView> cells, const char *idUtf8, int idLength);

    // The rows are all there: they are shown and the selection comes back.
    void end();

    // Whether the fill is showing a step, during which no other fill of its grid may start.
    bool inStep() const { return FInStep; }

private:
    friend class TdbStringGridEx;
    void rowAppended()
    {
        if (FPacer && FPacer->rowAppended())
            step();
    }
    void step();
    // The grid dropped this fill (dbClear(), or a newer fill): nothing more of it is shown.
    void detach();

    TdbStringGridEx *FGrid;
    GridModel &FModel;
    GridIds FPendingIds;
    // Set while the fill is shown in steps.
    std::unique_ptr<FillPacer> FPacer;
    int FOldSelRow = -1;
    bool FInStep = false;
};
