#pragma once

#include "report/data/DataBinding.h"
#include "report/expr/Expression.h"
#include "report/template/ReportModel.h"

#include <QRectF>
#include <QStringList>

#include <vector>

namespace report {

class ObjectPrimitives;
class PreparedReport;
class ReportContext;
class ReportDataSet;
struct PreparedPage;

// The bands of a page laid out across it (`Vertical`): the columns of a report turned on its
// side. They print from the left edge of the first of them, in the order of their Left: a
// data band once per row its filter lets through, every other band once. They hold no
// place of their own on the sheet: an object stands in a cell where a horizontal band (the
// row) crosses a vertical band (the column), and prints whenever that horizontal band does,
// once per column the vertical band makes, with that column's row current. A cell's object
// is the horizontal band's when its left edge lies within the vertical band, or the
// vertical band's when its top lies within the horizontal band (both are found in files);
// the template's coordinates are the designer's, so each is placed by its offset from the
// corner of the cell it stands in. Columns beyond the page's right margin are not printed
// (the notes say so).
class VerticalBands
{
public:
    // `data` is read with its cursor moved (and put back) while the columns print.
    VerticalBands(const ReportPage &page, const DataBinding &binding, const ReportDataSet &data,
                  ReportContext &context, PreparedReport &out);

    bool isEmpty() const { return m_bands.empty(); }
    // True when the horizontal band's object stands in a column: the columns print it.
    bool inColumn(const ReportBand &row, const ReportObject &object) const;
    // The cells of the horizontal band `row` printed at `bandMm` (its stretched height):
    // every column's objects for that row. `boxesMm` are where the row's own objects stand
    // in the band (from its corner); `printableMm` spans the page between its margins.
    void addCells(PreparedPage &page, const ReportBand &row, const QRectF &bandMm,
                  const std::vector<QRectF> &boxesMm, double printableLeftMm,
                  double printableRightMm, ObjectPrimitives &primitives);

private:
    struct Column
    {
        const ReportBand *band = nullptr;
        qint64 row = -1; // the data row current while it prints; -1: not a data column
        qint64 line = 0; // its running number among the columns of its band
        double xMm = 0;  // from the printable left edge
    };
    void select(const Column &column);

    const ReportDataSet &m_data;
    ReportContext &m_context;
    PreparedReport &m_out;
    QString m_pageName;
    std::vector<const ReportBand *> m_bands; // by Left
    std::vector<Column> m_columns;
    bool m_toldCut = false;
};

} // namespace report
