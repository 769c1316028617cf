#include "GridModel.h"

#include "platform/EngineError.h"

#include <algorithm>
#include <limits>

namespace {

// Compacting pays off only once a fair share of the text is dead.
constexpr qsizetype MinGarbageToCompact = 64 * 1024;

} // namespace

char *GridModel::TextBlocks::reserve(qsizetype length, quint32 &position)
{
    // Wide rows are read as char16_t: every row starts at an even place.
    if (!FBlocks.empty()) {
        Block &last = FBlocks.back();
        const quint32 place = (last.used + 1) & ~quint32(1);
        if (qsizetype(last.capacity) - qsizetype(place) >= length) {
            position = quint32(FBlocks.size() - 1) << PlaceBits | place;
            FSize += length + (place - last.used);
            last.used = place + quint32(length);
            return last.bytes.get() + place;
        }
    }
    if (FBlocks.size() >= MaxBlocks || length > RowLimit)
        throw EngineError(QStringLiteral("The grid cannot hold more text."));
    const quint32 next =
        FBlocks.empty() ? FirstBlockBytes : std::min(FBlocks.back().capacity * 2, PlaceLimit);
    const quint32 capacity = std::max(next, quint32(length));
    FBlocks.push_back({std::unique_ptr<char[]>(new char[capacity]), capacity, quint32(length)});
    FCapacity += capacity;
    FSize += length;
    position = quint32(FBlocks.size() - 1) << PlaceBits;
    return FBlocks.back().bytes.get();
}

const char *GridModel::TextBlocks::at(quint32 position) const
{
    return FBlocks[position >> PlaceBits].bytes.get() + (position & (PlaceLimit - 1));
}

template <typename T> void GridModel::Chunks<T>::resize(size_t size)
{
    if (size < FSize) {
        FChunks.resize((size + ChunkSize - 1) >> ChunkBits);
        // The room past the size stays zero, so that growing into it needs no clearing.
        const size_t end = std::min(FChunks.size() << ChunkBits, FSize);
        for (size_t i = size; i < end; ++i)
            (*this)[i] = T();
    }
    while ((FChunks.size() << ChunkBits) < size)
        FChunks.push_back(std::make_unique<T[]>(ChunkSize));
    FSize = size;
}

qsizetype GridModel::Cells::rowBytes(qsizetype row) const
{
    if (kinds[size_t(row)] == Long || cols == 0)
        return 0;
    return ends[size_t(row * cols + cols - 1)];
}

QStringView GridModel::Cells::at(qsizetype row, int col, std::vector<char16_t> &room) const
{
    const quint8 kind = kinds[size_t(row)];
    if (kind == Long) {
        const std::vector<QString> &cells = longRows[positions[size_t(row)]];
        return size_t(col) < cells.size() ? QStringView(cells[size_t(col)]) : QStringView();
    }
    const size_t first = size_t(row * cols);
    const quint16 begin = col > 0 ? ends[first + size_t(col) - 1] : 0;
    const quint16 end = ends[first + size_t(col)];
    if (end <= begin)
        return {};
    const char *bytes = text.at(positions[size_t(row)]) + begin;
    if (kind == Wide)
        return QStringView(reinterpret_cast<const char16_t *>(bytes), (end - begin) / 2);
    const qsizetype length = end - begin;
    if (qsizetype(room.size()) < length)
        room.resize(size_t(length));
    for (qsizetype i = 0; i < length; ++i)
        room[size_t(i)] = char16_t(static_cast<unsigned char>(bytes[i]));
    return QStringView(room.data(), length);
}

template <typename Text>
void GridModel::Cells::writeRow(qsizetype row, std::span<const Text> values)
{
    const size_t given = std::min(values.size(), size_t(cols));
    qsizetype chars = 0;
    for (size_t c = 0; c < given; ++c)
        chars += QStringView(values[c]).size();
    const size_t first = size_t(row * cols);
    // Nearly every row is written a byte a character in one pass; a row found to need
    // more gives that room back and is written again, wide.
    bool wide = false;
    if (chars <= TextBlocks::RowLimit) {
        quint32 position = 0;
        char *out = chars > 0 ? text.reserve(chars, position) : nullptr;
        char16_t widest = 0;
        quint16 end = 0;
        for (size_t c = 0; c < size_t(cols); ++c) {
            if (c < given) {
                const QStringView value(values[c]);
                const char16_t *in = value.utf16();
                const qsizetype length = value.size();
                for (qsizetype i = 0; i < length; ++i) {
                    widest |= in[i];
                    out[end + i] = char(in[i]);
                }
                end = quint16(end + length);
            }
            ends[first + c] = end;
        }
        if (widest <= 0xff) {
            kinds[size_t(row)] = Narrow;
            positions[size_t(row)] = position;
            return;
        }
        if (chars > 0)
            text.unreserve(chars);
        wide = chars * 2 <= TextBlocks::RowLimit;
    }
    if (!wide) {
        std::vector<QString> cells(static_cast<size_t>(cols));
        for (size_t c = 0; c < given; ++c)
            cells[c] = QStringView(values[c]).toString();
        longRows.push_back(std::move(cells));
        kinds[size_t(row)] = Long;
        positions[size_t(row)] = quint32(longRows.size() - 1);
        for (int c = 0; c < cols; ++c)
            ends[first + size_t(c)] = 0;
        return;
    }
    kinds[size_t(row)] = Wide;
    quint32 position = 0;
    char *out = text.reserve(chars * 2, position);
    positions[size_t(row)] = position;
    quint16 end = 0;
    for (size_t c = 0; c < size_t(cols); ++c) {
        if (c < given) {
            const QStringView value(values[c]);
            std::copy(value.utf16(), value.utf16() + value.size(),
                      reinterpret_cast<char16_t *>(out + end));
            end = quint16(end + value.size() * 2);
        }
        ends[first + c] = end;
    }
}

template <typename Text> void GridModel::Cells::appendRow(std::span<const Text> values)
{
    resizeRows(rows + 1);
    writeRow(rows - 1, values);
}

void GridModel::Cells::set(qsizetype row, int col, QStringView value)
{
    if (kinds[size_t(row)] == Long) {
        longRows[positions[size_t(row)]][size_t(col)] = value.toString();
        return;
    }
    std::vector<QString> cells(static_cast<size_t>(cols));
    std::vector<char16_t> room;
    for (int c = 0; c < cols; ++c)
        cells[size_t(c)] = c == col ? value.toString() : at(row, c, room).toString();
    garbage += rowBytes(row);
    writeRow(row, std::span<const QString>(cells));
    if (garbage > MinGarbageToCompact && garbage > text.size() / 2)
        compact();
}

void GridModel::Cells::compact()
{
    TextBlocks fresh;
    std::vector<std::vector<QString>> keptLong;
    for (qsizetype r = 0; r < rows; ++r) {
        if (kinds[size_t(r)] == Long) {
            keptLong.push_back(std::move(longRows[positions[size_t(r)]]));
            positions[size_t(r)] = quint32(keptLong.size() - 1);
            continue;
        }
        const qsizetype bytes = rowBytes(r);
        if (bytes == 0)
            continue;
        quint32 position = 0;
        char *out = fresh.reserve(bytes, position);
        const char *in = text.at(positions[size_t(r)]);
        std::copy(in, in + bytes, out);
        positions[size_t(r)] = position;
    }
    text = std::move(fresh);
    longRows = std::move(keptLong);
    garbage = 0;
}

void GridModel::Cells::resizeRows(qsizetype rowCount)
{
    // New rows are empty narrow rows (all zero); dropped rows' texts become garbage.
    for (qsizetype r = rowCount; r < rows; ++r)
        garbage += rowBytes(r);
    positions.resize(size_t(rowCount));
    kinds.resize(size_t(rowCount));
    ends.resize(size_t(rowCount * cols));
    rows = rowCount;
}

void GridModel::Cells::clear(int colCount, qsizetype rowCount)
{
    cols = colCount;
    rows = 0;
    // Fresh stores give the memory back; emptying them in place would keep the blocks of
    // the largest fill for the rest of the run.
    text = TextBlocks();
    positions = Chunks<quint32>();
    kinds = Chunks<quint8>();
    ends = Chunks<quint16>();
    longRows.clear();
    garbage = 0;
    resizeRows(rowCount);
}

GridModel::Cells GridModel::Cells::reshaped(int newCols, qsizetype newRows, int skipCol) const
{
    Cells result;
    result.clear(newCols, newRows);
    const qsizetype keptRows = std::min(rows, newRows);
    std::vector<QString> cells(static_cast<size_t>(newCols));
    std::vector<char16_t> room;
    for (qsizetype r = 0; r < keptRows; ++r) {
        for (int c = 0; c < newCols; ++c) {
            const int source = (skipCol >= 0 && c >= skipCol) ? c + 1 : c;
            cells[size_t(c)] = source < cols ? at(r, source, room).toString() : QString();
        }
        result.writeRow(r, std::span<const QString>(cells));
    }
    return result;
}

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent)
{
    FCells.clear(1, 0);
    FTitles.resize(1);
    FNumberColumns.resize(1);
}

GridModel::~GridModel() = default;

void GridModel::setColCount(int count)
{
    count = std::max(count, 1);
    if (count == FCells.cols)
        return;
    beginResetModel();
    FCells = FCells.reshaped(count, FCells.rows);
    // Titles of columns that go out of sight are remembered, as the base grid keeps them: a
    // later fill that widens the grid again and names fewer columns shows them once more.
    if (FTitles.size() < count)
        FTitles.resize(count);
    FNumberColumns.resize(size_t(count));
    endResetModel();
}

void GridModel::setDataRowCount(qsizetype count)
{
    count = std::max<qsizetype>(count, 0);
    if (count == FCells.rows)
        return;
    beginResetModel();
    FCells.resizeRows(count);
    if (FCells.garbage > MinGarbageToCompact && FCells.garbage > FCells.text.size() / 2)
        FCells.compact();
    endResetModel();
}

void GridModel::clearRows(qsizetype count)
{
    beginResetModel();
    FCells.clear(FCells.cols, std::max<qsizetype>(count, 0));
    endResetModel();
}

void GridModel::removeColumnAt(int col)
{
    if (col < 0 || col >= FCells.cols)
        return;
    beginResetModel();
    if (FCells.cols == 1) {
        // A grid keeps one column; removing the only one leaves it empty.
        FCells.clear(1, FCells.rows);
        FTitles[0].clear();
        FNumberColumns.assign(1, false);
    } else {
        FCells = FCells.reshaped(FCells.cols - 1, FCells.rows, col);
        FTitles.removeAt(col);
        FNumberColumns.erase(FNumberColumns.begin() + col);
    }
    endResetModel();
}

bool GridModel::isNumberColumn(int col) const
{
    return col >= 0 && size_t(col) < FNumberColumns.size() && FNumberColumns[size_t(col)];
}

void GridModel::setNumberColumn(int col, bool numbers)
{
    if (col < 0 || col >= FCells.cols || isNumberColumn(col) == numbers)
        return;
    FNumberColumns[size_t(col)] = numbers;
    if (rowCount() > 0)
        emit dataChanged(index(0, col), index(rowCount() - 1, col), {Qt::TextAlignmentRole});
}

QString GridModel::title(int col) const
{
    return col >= 0 && col < FTitles.size() ? FTitles.at(col) : QString();
}

void GridModel::setTitle(int col, const QString &text)
{
    if (col < 0 || col >= FCells.cols || FTitles.at(col) == text)
        return;
    FTitles[col] = text;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

QString GridModel::cell(int col, qsizetype row) const
{
    return cellView(col, row).toString();
}

QStringView GridModel::cellView(int col, qsizetype row) const
{
    if (col < 0 || col >= FCells.cols || row < 0 || row >= FCells.rows)
        return {};
    return view(FCells, row, col);
}

QStringView GridModel::view(const Cells &cells, qsizetype row, int col) const
{
    std::vector<char16_t> &room = FRoom[FNextRoom];
    FNextRoom = (FNextRoom + 1) % std::size(FRoom);
    return cells.at(row, col, room);
}

void GridModel::setCell(int col, qsizetype row, QStringView text)
{
    if (col < 0 || col >= FCells.cols || row < 0 || row >= FCells.rows)
        return;
    if (cellView(col, row) == text)
        return;
    FCells.set(row, col, text);
    if (row <= std::numeric_limits<int>::max()) {
        const QModelIndex changed = index(int(row), col);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
}

void GridModel::permuteRows(const std::vector<quint32> &order)
{
    const size_t rows = size_t(FCells.rows);
    if (order.size() != rows)
        return;
    const size_t cols = size_t(FCells.cols);
    beginResetModel();
    // The rows' places gathered into fresh stores in their new order, read at random and
    // written in sequence, which is several times quicker than moving them around in
    // place. The texts stay where they are.
    Cells &cells = FCells;
    Chunks<quint32> positions;
    Chunks<quint8> kinds;
    Chunks<quint16> ends;
    positions.resize(rows);
    kinds.resize(rows);
    ends.resize(rows * cols);
    for (size_t to = 0; to < rows; ++to) {
        const size_t from = order[to];
        positions[to] = cells.positions[from];
        kinds[to] = cells.kinds[from];
        for (size_t c = 0; c < cols; ++c)
            ends[to * cols + c] = cells.ends[from * cols + c];
    }
    cells.positions = std::move(positions);
    cells.kinds = std::move(kinds);
    cells.ends = std::move(ends);
    endResetModel();
}

void GridModel::beginRows()
{
    FPending.clear(FCells.cols, 0);
    FFilling = true;
}

template <typename Text> void GridModel::appendCells(std::span<const Text> cells)
{
    if (FLive) {
        FCells.appendRow(cells);
        return;
    }
    if (!FFilling)
        beginRows();
    // A fill sets its columns after it begins; the rows take the count they come with.
    if (FPending.cols != FCells.cols)
        FPending = FPending.reshaped(FCells.cols, FPending.rows);
    FPending.appendRow(cells);
}

void GridModel::appendRow(std::span<const QString> cells)
{
    appendCells(cells);
}

void GridModel::appendRow(std::span<const QStringView> cells)
{
    appendCells(cells);
}

void GridModel::showPendingRows(bool live)
{
    beginResetModel();
    if (FPending.cols != FCells.cols)
        FPending = FPending.reshaped(FCells.cols, FPending.rows);
    FCells = std::move(FPending);
    FPending.clear(FCells.cols, 0);
    FLive = live;
    FShown = FCells.rows;
    endResetModel();
}

void GridModel::publishRows()
{
    if (!FFilling)
        return;
    if (!FLive) {
        if (FPending.rows > 0)
            showPendingRows(true);
        return;
    }
    // A view counts rows in int; rows beyond that are kept but never announced.
    const qsizetype limit = std::numeric_limits<int>::max();
    const qsizetype last = std::min(FCells.rows, limit);
    if (FShown >= last) {
        FShown = FCells.rows;
        return;
    }
    beginInsertRows(QModelIndex(), int(FShown), int(last - 1));
    FShown = FCells.rows;
    endInsertRows();
}

void GridModel::commitRows()
{
    if (!FFilling)
        return;
    if (FLive)
        publishRows();
    else if (FPending.rows > 0)
        showPendingRows(false);
    FLive = false;
    FFilling = false;
    FPending.clear(FCells.cols, 0);
}

void GridModel::discardRows()
{
    FFilling = false;
    FPending.clear(FCells.cols, 0);
    if (FLive) {
        // The rows shown so far were the fill's own: none of them stays.
        beginResetModel();
        FLive = false;
        FCells.clear(FCells.cols, 0);
        endResetModel();
    }
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // A view counts rows in int; rows beyond that are kept but cannot be shown.
    return int(std::min<qsizetype>(dataRowCount(), std::numeric_limits<int>::max()));
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FCells.cols;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole) {
        if (!isNumberColumn(index.column()))
            return {};
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return cell(index.column(), index.row());
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return title(section);
    return section + 1;
}
