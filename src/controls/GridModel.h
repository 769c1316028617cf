#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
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

    // Puts the rows in a new order in one reset: row i becomes what row order[i] was. The
    // texts stay where they are; only the cells' places move. order must hold every row
    // once.
    void permuteRows(const std::vector<quint32> &order);

    // Characters the cell texts have room for, for the benchmarks' arithmetic.
    qsizetype textCapacity() const { return FCells.text.capacity(); }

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

    // The characters of the cells, in blocks that never move once made: a fill of a million
    // rows copies no text it already holds, and never needs the room for its text twice
    // (as a buffer that doubles would, for a moment, at every growth). A position is the
    // block's index in the upper 16 bits and the place in the block in the lower 16; a text
    // longer than a block gets a block of its own.
    class TextBlocks
    {
    public:
        // Where the text now lies; throws EngineError when no more blocks can be made.
        quint32 append(QStringView value);
        // The same when the text fits in the last block, as nearly every text of a fill
        // does; false (and nothing written) otherwise. An empty text lies nowhere (0).
        bool appendToLast(QStringView value, quint32 &position)
        {
            const qsizetype length = value.size();
            if (length == 0) {
                position = 0;
                return true;
            }
            if (FBlocks.empty())
                return false;
            Block &block = FBlocks.back();
            if (qsizetype(block.capacity - block.used) < length)
                return false;
            position = quint32(FBlocks.size() - 1) << PlaceBits | block.used;
            char16_t *out = block.chars.get() + block.used;
            const char16_t *in = value.utf16();
            for (qsizetype i = 0; i < length; ++i)
                out[i] = in[i];
            block.used += quint32(length);
            FSize += length;
            return true;
        }
        const char16_t *at(quint32 position) const;
        char16_t *at(quint32 position);
        // Characters written, dead ones included.
        qsizetype size() const { return FSize; }
        qsizetype capacity() const { return FCapacity; }
        bool canAppend(qsizetype length) const;

    private:
        // 65536 blocks of up to 65536 characters: four thousand million characters in
        // all, far beyond any grid a person reads, so reaching them is an error rather than
        // a wrap.
        static constexpr quint32 PlaceBits = 16;
        static constexpr quint32 PlaceLimit = quint32(1) << PlaceBits;
        static constexpr size_t MaxBlocks = size_t(1) << (32 - PlaceBits);
        // Blocks start small, so that the many small grids of a project stay small, and
        // double up to the largest block.
        static constexpr quint32 FirstBlockChars = 256;
        static constexpr quint32 LargestBlockChars = PlaceLimit;

        struct Block
        {
            std::unique_ptr<char16_t[]> chars;
            quint32 capacity = 0;
            quint32 used = 0;
        };
        std::vector<Block> FBlocks;
        qsizetype FSize = 0;
        qsizetype FCapacity = 0;
    };

    // One span per cell, in chunks of a fixed size for the same reason.
    class SpanChunks
    {
    public:
        Span &operator[](size_t index)
        {
            return FChunks[index >> ChunkBits][index & (ChunkSize - 1)];
        }
        const Span &operator[](size_t index) const
        {
            return FChunks[index >> ChunkBits][index & (ChunkSize - 1)];
        }
        size_t size() const { return FSize; }
        // New spans are empty; spans beyond the new size are dropped.
        void resize(size_t size)
        {
            if (size <= FSize)
                shrink(size);
            else if (size > (FChunks.size() << ChunkBits))
                grow(size);
            else
                FSize = size; // the room past the size is kept empty
        }

    private:
        void shrink(size_t size);
        void grow(size_t size);

        static constexpr size_t ChunkBits = 10;
        static constexpr size_t ChunkSize = size_t(1) << ChunkBits;
        std::vector<std::unique_ptr<Span[]>> FChunks;
        size_t FSize = 0;
    };

    // rows x cols cells, row after row.
    struct Cells
    {
        int cols = 0;
        qsizetype rows = 0;
        TextBlocks text;
        SpanChunks spans;
        // Characters no cell refers to any more (left behind by cells that grew).
        qsizetype garbage = 0;

        QStringView at(qsizetype row, int col) const;
        void set(qsizetype row, int col, QStringView value);
        template<typename Text> void appendRow(std::span<const Text> values);
        void appendText(Span &span, QStringView value);
        // Copies the live texts into fresh blocks.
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
