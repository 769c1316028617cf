#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class FormBase;
class QLabel;
class QWidget;
class TdbStringGridEx;

// The status line of a form with result grids: the record count of the grid that has the
// focus ("1,234 records"), in the interface language. It follows the grid the focus was in
// last, so that typing into a filter edit keeps the count of the grid it fills; until a
// grid has had the focus it shows the form's first grid. It reads the count only when a
// grid's rows change (a fill, a clearing, a sort) and when the focus moves. While a long
// fill of any of the form's grids runs, it shows how many records it has read.
class GridStatusLine : public QObject
{
    Q_OBJECT
public:
    // Writes into label, which owns this line.
    GridStatusLine(FormBase &form, QLabel *label);

    // Takes in the form's grids; run once the form's controls are built.
    void attachGrids();
    // The grid whose count is shown; null when the form has none.
    TdbStringGridEx *grid() const { return m_grid; }

private:
    void focusChanged(QWidget *now);
    void follow(TdbStringGridEx *grid);
    void refresh();
    void showProgress(qint64 rowsRead);

    FormBase &m_form;
    QLabel *m_label;
    QPointer<TdbStringGridEx> m_grid;
    // The label shows a fill's progress rather than the count.
    bool m_showingProgress = false;
};
