#include "GridFill.h"

#include "GridModel.h"
#include "TdbStringGridEx.h"

#include <QCoreApplication>
#include <QScopeGuard>

GridFill::GridFill(TdbStringGridEx &grid) : FGrid(&grid), FModel(*grid.gridModel())
{
    grid.refuseDuringFillStep();
    FOldSelRow = grid.Row();
    grid.dbClear();
    grid.FFill = this;
    FModel.beginRows();
    if (grid.isVisible())
        FPacer = std::make_unique<FillPacer>(grid.fillPace());
}

GridFill::~GridFill()
{
    if (FGrid && FGrid->FFill == this)
        FGrid->dbClear();
}

void GridFill::detach()
{
    FGrid = nullptr;
    FPendingIds.clear();
    FPacer.reset();
}

void GridFill::appendRow(std::span<const QString> cells)
{
    if (!FGrid)
        return;
    FModel.appendRow(cells);
    rowAppended();
}

void GridFill::appendRow(std::span<const QString> cells, const QString &id)
{
    if (!FGrid)
        return;
    FModel.appendRow(cells);
    FPendingIds.append(QStringView(id));
    rowAppended();
}

void GridFill::appendRow(std::span<const QStringView> cells, qint64 id)
{
    if (!FGrid)
        return;
    FModel.appendRow(cells);
    FPendingIds.append(id);
    rowAppended();
}

void GridFill::appendRow(std::span<const QStringView> cells, const char *idUtf8, int idLength)
{
    if (!FGrid)
        return;
    FModel.appendRow(cells);
    FPendingIds.appendUtf8(idUtf8, idLength);
    rowAppended();
}

void GridFill::step()
{
    FModel.publishRows();
    FGrid->dbListId.appendAll(std::move(FPendingIds));
    FPacer->showBusy();
    if (FPacer->showsProgress())
        emit FGrid->fillProgress(FModel.pendingRowCount());
    {
        FInStep = true;
        const auto stepEnded = qScopeGuard([this] { FInStep = false; });
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // A window closed meanwhile has nothing to show: the rest comes in one go.
    if (FGrid && !FGrid->isVisible())
        FPacer.reset();
}

void GridFill::end()
{
    if (!FGrid)
        return;
    TdbStringGridEx &grid = *FGrid;
    grid.FHasRecords = FModel.pendingRowCount() > 0;
    FModel.commitRows();
    grid.dbListId.appendAll(std::move(FPendingIds));
    FPacer.reset();
    grid.FFill = nullptr;
    FGrid = nullptr;
    grid.dbIfUsed = true;
    grid.selectAfterChange(FOldSelRow);
    emit grid.rowsChanged();
}
