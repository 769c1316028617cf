#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>
#include <vector>

// The cells of a result grid. Grids hold hundreds of thousands of rows, so the texts are
// not kept as one QString per cell: all of them sit back to back in one UTF-16 buffer, and
// each cell is an offset and a length into it (8 bytes a cell besides its characters).
// The titles are the horizontal header; the rows of this model are the grid's data rows.
//
// Every change of shape is one model reset, never a signal per row: a search that brings
// a million rows builds them with beginRows()/appendRow() out of sight, and commitRows()
// shows them at once.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    int colCount() const { return FCells.cols; }
    // The titles and the cells of the columns that remain are kept; new columns are empty
    // but for the titles they had before the grid narrowed. At least one column stays.
    void setColCount(int count);
    qsizetype dataRowCount() const { return FCells.rows; }
    // Rows that remain keep their cells; new rows are blank.
    void setDataRowCount(qsizetype count);
    // count blank rows, whatever was there before; titles and columns stay.
    void clearRows(qsizetype count);
    // Removes a column; the columns to its right close up, titles included.
    void removeColumnAt(int col);

    // Texts outside the grid read as empty; writes outside it are ignored.
    QString title(int col) const;
    void setTitle(int col, const QString &text);
    QString cell(int col, qsizetype row) const;
    // Valid until the next change of the model.
    QStringView cellView(int col, qsizetype row) const;
    void setCell(int col, qsizetype row, QStringView text);

    // A set of rows built out of sight. appendRow() takes colCount() cells (missing ones are
    // empty, surplus ones ignored); commitRows() replaces the rows by them in one reset, or
    // leaves the rows as they are when none was appended. beginRows() and discardRows() drop
    // whatever a fill that went wrong left pending.
    void beginRows();
    void appendRow(std::span<const QString> cells);
    void appendRow(const QStringList &cells)
    {
        appendRow(std::span<const QString>(cells.constData(), size_t(cells.size())));
    }
    // The same from views, for a fill that formats its cells into buffers of its own.
    void appendRow(std::span<const QStringView> cells);
    qsizetype pendingRowCount() const { return FPending.rows; }
    void commitRows();
    void discardRows();

    // Characters and cells held, for the benchmarks' arithmetic.
    qsizetype textCapacity() const { return qsizetype(FCells.text.capacity()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Span
    {
        quint32 offset = 0;
        quint32 length = 0;
    };

    // rows x cols cells, row after row.
    struct Cells
    {
        int cols = 0;
        qsizetype rows = 0;
        std::vector<char16_t> text;
        std::vector<Span> spans;
        // Characters no cell refers to any more (left behind by cells that grew).
        qsizetype garbage = 0;

        QStringView at(qsizetype row, int col) const;
        void set(qsizetype row, int col, QStringView value);
        template<typename Text> void appendRow(std::span<const Text> values);
        void appendText(Span &span, QStringView value);
        // Copies the live texts into a fresh buffer.
        void compact();
        void clear(int colCount, qsizetype rowCount);
        // The same cells in another shape: kept where row and column exist in both.
        Cells reshaped(int newCols, qsizetype newRows, int skipCol = -1) const;
    };

    Cells FCells;
    Cells FPending;
    bool FFilling = false;
    QStringList FTitles;
};
