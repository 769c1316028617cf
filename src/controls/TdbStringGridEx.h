#pragma once

#include "FillPacer.h"
#include "GridFind.h"
#include "GridIds.h"
#include "GridSort.h"

#include <QLocale>
#include <QPointer>
#include <QString>
#include <QTableView>

#include <cstdint>

class FindDialog;
class GridExecutor;
class GridFill;
class GridModel;
class QAction;
class QMenu;
class SqlConnection;

// How the title row is drawn: plain, by the desktop theme, or with a gradient.
enum TGridDrawingStyle : std::uint8_t
{
    gdsClassic,
    gdsThemed,
    gdsGradient
};

// The data-bound list control: rows of one table (columns may come from linked tables),
// the record id of every row kept out of sight in dbListId, and a fixed pop-up menu (show
// the record, copy, find). Row 0 is the title row and is drawn as the header; data rows
// are 1 .. RowCount()-1, and the id of row r is dbListId[r - 1]. A grid without records
// has RowCount() 2: the titles and one blank row.
//
// The cells live in a GridModel (compact storage, no per-row signals); searches fill it
// through a GridFill, and the rows are sorted (GridSort) and searched (GridFind) apart
// from the view.
class TdbStringGridEx : public QTableView
{
    Q_OBJECT
public:
    explicit TdbStringGridEx(QWidget *parent = nullptr);
    ~TdbStringGridEx() override;

    // Record ids of the data rows (their text as the fill gave it, kept as integers where
    // the text is one); entry i belongs to row i + 1.
    GridIds dbListId;
    // A table name, or a link name Holder.id_Target[digits]: the grid then lists Target
    // and the selected record fills or filters the link column of Holder.
    QString dbGeneralTable;
    // Table and id of a parent record that restricts the rows; -1: no parent.
    QString dbParentTable;
    qint64 dbParentTableId = -1;
    // Comma-separated Table.Field items, one a column, and the column titles.
    QString dbListFields;
    QString dbListFieldsNames;
    // The grid refills itself at start-up, when its form is shown, after its table changes.
    bool dbAutoExecute = false;
    // The connection every fill runs on; not owned.
    SqlConnection *dbSQLConnection = nullptr;
    // Comma-separated names of the filter controls of a search.
    QString dbListControls;
    // SQL expression of the ordering (empty: none), ascending or descending.
    QString dbSortField;
    bool dbSortAsc = true;
    // SQL text of the last SQL-driven fill; a search fill empties it.
    QString dbSQL;
    // Set by the first fill; only such grids have their column widths saved.
    bool dbIfUsed = false;
    // A fixed SQL condition that every search adds.
    QString dbFilter;
    // Name of a button clicked when the user clicks the grid.
    QString dbIncremSearch;

    // The id of the highlighted row (Row()): -1 when no row is highlighted, the row has no
    // id, or the id is no integer. Writing selects the first row (from row 1 down) with that
    // id; with no such row the selection stays. clearSelection() leaves no row highlighted,
    // and so no record.
    qint64 dbItemID() const;
    void setDbItemID(qint64 id);
    // The Holder and the id_Target[digits] of a link name in dbGeneralTable; empty without
    // a point.
    QString dbGetFKTable() const;
    QString dbGetFKName() const;

    // RowCount() 2 with a blank row 1 and no ids; the columns and titles stay. A fill under
    // way shows nothing more.
    void dbClear();
    // dbClear(); then, when dbListFieldsNames is set, one column per name under that title.
    void dbFillColumnsName();
    // Fills through the executor; without one nothing happens.
    void dbExecute();
    void dbSQLExecute();
    GridExecutor *executor() const { return FExecutor; }
    void setExecutor(GridExecutor *executor) { FExecutor = executor; }

    // How a fill (GridFill) of the grid shows while the user can see it: the rows, ids and
    // selection at the end are those of a fill in one go.
    void setFillPace(const FillPace &pace) { FPace = pace; }
    const FillPace &fillPace() const { return FPace; }

    // The cells by column and row; row 0 holds the titles. Texts outside the grid read as
    // empty, and writes outside it are ignored.
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    int RowCount() const;
    // At least the title row and one data row; new rows are blank.
    void setRowCount(int count);
    int ColCount() const;
    // At least one column; the columns that remain keep their cells, titles and widths.
    void setColCount(int count);
    // Removes a column; those to its right close up with their cells, titles and widths.
    void deleteColumn(int col);

    // Whether the grid shows records: rows a fill brought, or cells the program wrote. A
    // grid without (its blank row, the fresh grid's blank rows) draws no highlighted row,
    // so that nothing looks like a record there.
    bool hasRecords() const { return FHasRecords; }
    // The records shown: 0 without any, else RowCount() - 1.
    int RecordCount() const { return FHasRecords ? RowCount() - 1 : 0; }

    // Sorts the shown rows by a column, as a click on its title does (a second click on the
    // same title reverses). The record ids and the highlighted record go with their rows;
    // the next fill shows the rows in the statement's order again.
    void sortByColumn(int col, Qt::SortOrder order);
    // The column the rows are sorted by; -1 when they are in the statement's order.
    int sortColumn() const { return FSort.column(); }
    Qt::SortOrder sortOrder() const { return FSort.order(); }

    // The row the user sees highlighted, which Open, Delete and the reports act on; -1 when
    // none is. A row an accessibility client selects takes the current cell along; a
    // highlight taken away leaves the current cell where it was, but no record.
    int Row() const;
    // The current column; -1 when there is none.
    int Col() const;
    // Makes a data row the current and highlighted one and scrolls to it.
    void setRow(int row);

    int colWidth(int col) const;
    void setColWidth(int col, int width);
    // Setting the default width resizes every column to it.
    int DefaultColWidth() const;
    void setDefaultColWidth(int width);
    int DefaultRowHeight() const;
    void setDefaultRowHeight(int height);
    TGridDrawingStyle DrawingStyle() const { return FDrawingStyle; }
    void setDrawingStyle(TGridDrawingStyle style);
    // The width inside the border, which the default column width is worked out from.
    int ClientWidth() const;

    GridModel *gridModel() const { return FModel; }
    QMenu *popupMenu() const { return FPopupMenu; }
    // Created with the first call.
    FindDialog *findDialog();
    // True from the first find match until the find dialog closes: a single focused cell
    // instead of a selected row.
    bool isFindMode() const { return FFindMode; }

    // The grid's own commands. The grid starts them from its events (double click, Enter,
    // keys, menu, find dialog); they are public so that a test can run them directly.
    void ShowRecord();
    void CopyRow();
    void CopyAll();
    void OpenFind();
    void FindNext();
    void EndFind();

signals:
    // The user selected a cell or row: a mouse press on a cell, or a key that moved the
    // current cell. Selections made by the program (fills, dbItemID) do not count.
    void gridClicked();
    // The rows changed: a fill, a clearing or a sort.
    void rowsChanged();
    // A fill that runs longer than a moment has read this many rows so far.
    void fillProgress(qint64 rowsRead);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void initViewItemOption(QStyleOptionViewItem *option) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    enum class GridKey
    {
        None,
        ShowRecord,
        CopyRow,
        CopyAll,
        OpenFind
    };
    static GridKey gridKey(const QKeyEvent *event);
    void buildPopupMenu();
    // The menu's captions in the interface language (English off a form).
    void retitlePopupMenu();
    void setFindMode(bool on);
    void selectAfterChange(int row);
    void followHighlight();
    void setClipboardText(const QString &text);
    // Runs one of the grid's own handlers at the boundary with Qt: an error is shown in the
    // error box and goes no further.
    template <typename Handler> void guarded(Handler &&handler);
    void showError(const QString &message);
    void TitleClick(int col);
    void applyTitleSheet();
    void endSort();
    // The locale of the grid's project (the system's off a form): how its texts compare.
    QLocale userLocale() const;
    void refuseDuringFillStep() const;

    GridModel *FModel;
    GridExecutor *FExecutor = nullptr;
    QMenu *FPopupMenu = nullptr;
    QPointer<FindDialog> FFindDialog;
    FillPace FPace;
    // The fill under way; it reaches into the grid to show its rows.
    friend class GridFill;
    GridFill *FFill = nullptr;
    TGridDrawingStyle FDrawingStyle = gdsGradient;
    GridFind FFind;
    bool FFindMode = false;
    bool FHasRecords = false;
    GridSort FSort;
    // Ctrl was held as the mouse went down on a title: that click copies, not sorts.
    bool FTitlePressWithCtrl = false;
    // The titles' style sheet waits for the grid to be first shown.
    bool FTitleSheetPending = false;
};
