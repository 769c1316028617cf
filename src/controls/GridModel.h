#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <span>
#include <vector>

// The cells of a result grid. Grids hold a million rows, so the texts are not kept as one
// QString per cell: the cells of a row lie back to back, in one byte per character when
// every character of the row allows it (as nearly every stored text does) and in UTF-16
// otherwise, and each cell is two bytes: where it ends within its row. A row takes five
// bytes more, for where it lies and how it is written. A row too long for that keeps its
// cells as strings of their own.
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
    qsizetype dataRowCount() const { return FLive ? FShown : FCells.rows; }
    // Rows that remain keep their cells; new rows are blank.
    void setDataRowCount(qsizetype count);
    // count blank rows, whatever was there before; titles and columns stay.
    void clearRows(qsizetype count);
    // Removes a column; the columns to its right close up, titles included.
    void removeColumnAt(int col);

    // A column of numbers shows them at its right edge, as spreadsheets do. Columns start as
    // columns of text; a fill says which are numbers.
    bool isNumberColumn(int col) const;
    void setNumberColumn(int col, bool numbers);

    // Texts outside the grid read as empty; writes outside it are ignored.
    QString title(int col) const;
    void setTitle(int col, const QString &text);
    QString cell(int col, qsizetype row) const;
    // Valid until the next change of the model, and for the three calls of cellView() after
    // this one (a row kept in one byte a character is widened into the model's own room for
    // the last four cells read), so that two cells can be compared.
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
    // Rows the running fill has appended, shown or not.
    qsizetype pendingRowCount() const { return FLive ? FCells.rows : FPending.rows; }
    // Shows the rows appended so far while the fill goes on: the first call replaces the
    // rows in one reset, later ones add what came since as inserted rows. The fill then
    // ends with commitRows() as any other (which adds the rest), or with discardRows(),
    // which leaves no rows at all.
    void publishRows();
    void commitRows();
    void discardRows();

    // Puts the rows in a new order in one reset: row i becomes what row order[i] was. The
    // texts stay where they are; only the cells' places move. order must hold every row
    // once.
    void permuteRows(const std::vector<quint32> &order);

    // Bytes the cell texts have room for, for the benchmarks' arithmetic.
    qsizetype textCapacity() const { return FCells.text.capacity(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // The bytes of the rows, in blocks that never move once made: a fill of a million rows
    // copies no text it already holds, and never needs the room for its text twice (as a
    // buffer that doubles would, for a moment, at every growth). A position is the block's
    // index in the upper 16 bits and the place in the block in the lower 16; a row lies
    // whole in one block.
    class TextBlocks
    {
    public:
        // Room for a row of length bytes (at most RowLimit), at an even place; throws
        // EngineError when no more blocks can be made.
        char *reserve(qsizetype length, quint32 &position);
        // Gives back the room of the last reserve(), which took length bytes.
        void unreserve(qsizetype length)
        {
            FBlocks.back().used -= quint32(length);
            FSize -= length;
        }
        const char *at(quint32 position) const;
        // Bytes written, dead ones included.
        qsizetype size() const { return FSize; }
        qsizetype capacity() const { return FCapacity; }

        static constexpr qsizetype RowLimit = 65534;

    private:
        // 65536 blocks of up to 65536 bytes: four thousand million in all, far beyond any
        // grid a person reads, so reaching them is an error rather than a wrap.
        static constexpr quint32 PlaceBits = 16;
        static constexpr quint32 PlaceLimit = quint32(1) << PlaceBits;
        static constexpr size_t MaxBlocks = size_t(1) << (32 - PlaceBits);
        // Blocks start small, so that the many small grids of a project stay small, and
        // double up to the largest block.
        static constexpr quint32 FirstBlockBytes = 512;

        struct Block
        {
            std::unique_ptr<char[]> bytes;
            quint32 capacity = 0;
            quint32 used = 0;
        };
        std::vector<Block> FBlocks;
        qsizetype FSize = 0;
        qsizetype FCapacity = 0;
    };

    // A vector in chunks of a fixed size, for the same reason: growing never copies it.
    template <typename T> class Chunks
    {
    public:
        T &operator[](size_t index) { return FChunks[index >> ChunkBits][index & ChunkMask]; }
        const T &operator[](size_t index) const
        {
            return FChunks[index >> ChunkBits][index & ChunkMask];
        }
        size_t size() const { return FSize; }
        // New entries are zero; entries beyond the new size are dropped.
        void resize(size_t size);

    private:
        static constexpr size_t ChunkBits = 12;
        static constexpr size_t ChunkSize = size_t(1) << ChunkBits;
        static constexpr size_t ChunkMask = ChunkSize - 1;
        std::vector<std::unique_ptr<T[]>> FChunks;
        size_t FSize = 0;
    };

    enum RowKind : quint8
    {
        Narrow, // one byte a character
        Wide,   // UTF-16
        Long    // too long for two-byte ends: strings of its own, FLongRows[position]
    };

    // rows x cols cells.
    struct Cells
    {
        int cols = 0;
        qsizetype rows = 0;
        TextBlocks text;
        Chunks<quint32> positions; // per row
        Chunks<quint8> kinds;      // per row
        Chunks<quint16> ends;      // per cell, row after row: bytes from the row's start
        std::vector<std::vector<QString>> longRows;
        // Bytes no row refers to any more (left behind by rows that changed).
        qsizetype garbage = 0;

        QStringView at(qsizetype row, int col, std::vector<char16_t> &room) const;
        void set(qsizetype row, int col, QStringView value);
        template <typename Text> void appendRow(std::span<const Text> values);
        // Writes the cells of an existing row anew, at the end of the text.
        template <typename Text> void writeRow(qsizetype row, std::span<const Text> values);
        qsizetype rowBytes(qsizetype row) const;
        // Copies the live rows into fresh blocks.
        void compact();
        void clear(int colCount, qsizetype rowCount);
        void resizeRows(qsizetype rowCount);
        // The same cells in another shape: kept where row and column exist in both.
        Cells reshaped(int newCols, qsizetype newRows, int skipCol = -1) const;
    };

    template <typename Text> void appendCells(std::span<const Text> cells);
    // Replaces the rows by the pending ones in one reset; live: the fill goes on appending.
    void showPendingRows(bool live);

    // Room for the cells of one-byte rows that were read, widened.
    QStringView view(const Cells &cells, qsizetype row, int col) const;

    Cells FCells;
    Cells FPending;
    bool FFilling = false;
    // A fill shown in steps appends to FCells itself; the views know of its first FShown
    // rows, and of the others at the next step.
    bool FLive = false;
    qsizetype FShown = 0;
    QStringList FTitles;
    // By column: whether it holds numbers.
    std::vector<bool> FNumberColumns;
    mutable std::vector<char16_t> FRoom[4];
    mutable unsigned FNextRoom = 0;
};
