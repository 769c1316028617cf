#include "GridModel.h"

#include "GridSort.h"
#include "platform/EngineError.h"

#include <algorithm>
#include <limits>

namespace {

// Compacting pays off only once a fair share of the text is dead.
constexpr qsizetype MinGarbageToCompact = 64 * 1024;

} // namespace

bool GridModel::TextBlocks::canAppend(qsizetype length) const
{
    if (FBlocks.size() < MaxBlocks)
        return true;
    const Block &last = FBlocks.back();
    return qsizetype(last.capacity - last.used) >= length;
}

quint32 GridModel::TextBlocks::append(QStringView value)
{
    quint32 position = 0;
    if (appendToLast(value, position))
        return position;
    const qsizetype length = value.size();
    if (FBlocks.size() >= MaxBlocks || length > qsizetype(std::numeric_limits<quint32>::max()))
        throw EngineError(QStringLiteral("The grid cannot hold more text."));
    const quint32 next = FBlocks.empty()
                             ? FirstBlockChars
                             : std::min(FBlocks.back().capacity * 2, LargestBlockChars);
    // A text longer than the largest block gets a block of its own, which it fills: a
    // place after it would not fit in 16 bits.
    const quint32 capacity = std::max(next, quint32(length));
    FBlocks.push_back({std::unique_ptr<char16_t[]>(new char16_t[capacity]), capacity, 0});
    FCapacity += capacity;
    appendToLast(value, position);
    return position;
}

const char16_t *GridModel::TextBlocks::at(quint32 position) const
{
    return FBlocks[position >> PlaceBits].chars.get() + (position & (PlaceLimit - 1));
}

char16_t *GridModel::TextBlocks::at(quint32 position)
{
    return FBlocks[position >> PlaceBits].chars.get() + (position & (PlaceLimit - 1));
}

void GridModel::SpanChunks::shrink(size_t size)
{
    FChunks.resize((size + ChunkSize - 1) >> ChunkBits);
    // The room past the size stays empty, so that growing into it again needs no clearing.
    const size_t end = std::min(FChunks.size() << ChunkBits, FSize);
    for (size_t i = size; i < end; ++i)
        (*this)[i] = Span();
    FSize = size;
}

void GridModel::SpanChunks::grow(size_t size)
{
    while ((FChunks.size() << ChunkBits) < size)
        FChunks.push_back(std::make_unique<Span[]>(ChunkSize));
    FSize = size;
}

QStringView GridModel::Cells::at(qsizetype row, int col) const
{
    const Span &span = spans[size_t(row * cols + col)];
    if (span.length == 0)
        return {};
    return QStringView(text.at(span.offset), qsizetype(span.length));
}

void GridModel::Cells::appendText(Span &span, QStringView value)
{
    span.length = 0;
    span.offset = 0;
    if (value.isEmpty())
        return;
    if (!text.canAppend(value.size()))
        compact();
    span.offset = text.append(value);
    span.length = quint32(value.size());
}

void GridModel::Cells::set(qsizetype row, int col, QStringView value)
{
    Span &span = spans[size_t(row * cols + col)];
    if (value.size() <= qsizetype(span.length)) {
        // Fits where the old text was: no new characters, only the tail becomes garbage.
        if (!value.isEmpty())
            std::copy(value.utf16(), value.utf16() + value.size(), text.at(span.offset));
        garbage += qsizetype(span.length) - value.size();
        span.length = quint32(value.size());
        if (span.length == 0)
            span.offset = 0;
    } else {
        garbage += span.length;
        appendText(span, value);
    }
    if (garbage > MinGarbageToCompact && garbage > text.size() / 2)
        compact();
}

template<typename Text> void GridModel::Cells::appendRow(std::span<const Text> values)
{
    const size_t first = spans.size();
    spans.resize(first + size_t(cols)); // empty spans
    const size_t given = std::min(values.size(), size_t(cols));
    for (size_t c = 0; c < given; ++c) {
        const QStringView value(values[c]);
        if (value.isEmpty())
            continue;
        Span &span = spans[first + c];
        if (text.appendToLast(value, span.offset))
            span.length = quint32(value.size());
        else
            appendText(span, value);
    }
    ++rows;
}

void GridModel::Cells::compact()
{
    if (garbage == 0)
        return;
    TextBlocks fresh;
    for (size_t i = 0; i < spans.size(); ++i) {
        Span &span = spans[i];
        if (span.length == 0)
            continue;
        span.offset = fresh.append(QStringView(text.at(span.offset), qsizetype(span.length)));
    }
    text = std::move(fresh);
    garbage = 0;
}

void GridModel::Cells::clear(int colCount, qsizetype rowCount)
{
    cols = colCount;
    rows = rowCount;
    // Fresh stores give the memory back; emptying them in place would keep the blocks of
    // the largest fill for the rest of the run.
    text = TextBlocks();
    spans = SpanChunks();
    spans.resize(size_t(rowCount * colCount));
    garbage = 0;
}

GridModel::Cells GridModel::Cells::reshaped(int newCols, qsizetype newRows, int skipCol) const
{
    Cells result;
    result.clear(newCols, newRows);
    const qsizetype keptRows = std::min(rows, newRows);
    for (qsizetype r = 0; r < keptRows; ++r) {
        for (int c = 0; c < newCols; ++c) {
            const int source = (skipCol >= 0 && c >= skipCol) ? c + 1 : c;
            if (source < cols)
                result.appendText(result.spans[size_t(r * newCols + c)], at(r, source));
        }
    }
    return result;
}

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent)
{
    FCells.clear(1, 0);
    FTitles.resize(1);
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
    endResetModel();
}

void GridModel::setDataRowCount(qsizetype count)
{
    count = std::max<qsizetype>(count, 0);
    if (count == FCells.rows)
        return;
    beginResetModel();
    if (count < FCells.rows) {
        FCells.spans.resize(size_t(count * FCells.cols));
        FCells.rows = count;
        // The texts of the dropped rows are dead now; recount them rather than guess.
        qsizetype live = 0;
        for (size_t i = 0; i < FCells.spans.size(); ++i)
            live += FCells.spans[i].length;
        FCells.garbage = FCells.text.size() - live;
        if (FCells.garbage > MinGarbageToCompact && FCells.garbage > live)
            FCells.compact();
    } else {
        FCells.spans.resize(size_t(count * FCells.cols));
        FCells.rows = count;
    }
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
    } else {
        FCells = FCells.reshaped(FCells.cols - 1, FCells.rows, col);
        FTitles.removeAt(col);
    }
    endResetModel();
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
    return FCells.at(row, col);
}

void GridModel::setCell(int col, qsizetype row, QStringView text)
{
    if (col < 0 || col >= FCells.cols || row < 0 || row >= FCells.rows)
        return;
    if (FCells.at(row, col) == text)
        return;
    FCells.set(row, col, text);
    if (row <= std::numeric_limits<int>::max()) {
        const QModelIndex changed = index(int(row), col);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
}

void GridModel::permuteRows(const std::vector<quint32> &order)
{
    const qsizetype rows = FCells.rows;
    if (qsizetype(order.size()) != rows)
        return;
    const size_t cols = size_t(FCells.cols);
    beginResetModel();
    // In place: a million rows need no second set of spans.
    SpanChunks &spans = FCells.spans;
    std::vector<Span> held(cols);
    ApplyOrder(
        order,
        [&](size_t row) {
            for (size_t c = 0; c < cols; ++c)
                held[c] = spans[row * cols + c];
        },
        [&](size_t to, size_t from) {
            for (size_t c = 0; c < cols; ++c)
                spans[to * cols + c] = spans[from * cols + c];
        },
        [&](size_t to) {
            for (size_t c = 0; c < cols; ++c)
                spans[to * cols + c] = held[c];
        });
    endResetModel();
}

void GridModel::beginRows()
{
    FPending.clear(FCells.cols, 0);
    FFilling = true;
}

void GridModel::appendRow(std::span<const QString> cells)
{
    if (!FFilling)
        beginRows();
    // A fill sets its columns after it begins; the rows take the count they come with.
    if (FPending.cols != FCells.cols)
        FPending = FPending.reshaped(FCells.cols, FPending.rows);
    FPending.appendRow(cells);
}

void GridModel::appendRow(std::span<const QStringView> cells)
{
    if (!FFilling)
        beginRows();
    if (FPending.cols != FCells.cols)
        FPending = FPending.reshaped(FCells.cols, FPending.rows);
    FPending.appendRow(cells);
}

void GridModel::commitRows()
{
    if (!FFilling)
        return;
    FFilling = false;
    if (FPending.rows == 0) {
        FPending.clear(FCells.cols, 0);
        return;
    }
    beginResetModel();
    if (FPending.cols != FCells.cols)
        FPending = FPending.reshaped(FCells.cols, FPending.rows);
    FCells = std::move(FPending);
    FPending.clear(FCells.cols, 0);
    endResetModel();
}

void GridModel::discardRows()
{
    FFilling = false;
    FPending.clear(FCells.cols, 0);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // A view counts rows in int; rows beyond that are kept but cannot be shown.
    return int(std::min<qsizetype>(FCells.rows, std::numeric_limits<int>::max()));
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FCells.cols;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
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
