#include "GridModel.h"

#include "platform/EngineError.h"

#include <algorithm>
#include <limits>

namespace {

// Offsets are 32-bit to keep a cell at 8 bytes; four thousand million characters are far
// beyond any grid a person reads, so reaching them is an error rather than a silent wrap.
constexpr qsizetype MaxTextLength = std::numeric_limits<quint32>::max();

// Compacting pays off only once a fair share of the buffer is dead text.
constexpr qsizetype MinGarbageToCompact = 64 * 1024;

} // namespace

QStringView GridModel::Cells::at(qsizetype row, int col) const
{
    const Span &span = spans[size_t(row * cols + col)];
    if (span.length == 0)
        return {};
    return QStringView(text.data() + span.offset, qsizetype(span.length));
}

void GridModel::Cells::appendText(Span &span, QStringView value)
{
    span.length = 0;
    span.offset = 0;
    if (value.isEmpty())
        return;
    if (qsizetype(text.size()) + value.size() > MaxTextLength) {
        compact();
        if (qsizetype(text.size()) + value.size() > MaxTextLength)
            throw EngineError(QStringLiteral("The grid cannot hold more text."));
    }
    span.offset = quint32(text.size());
    span.length = quint32(value.size());
    const char16_t *chars = value.utf16();
    text.insert(text.end(), chars, chars + value.size());
}

void GridModel::Cells::set(qsizetype row, int col, QStringView value)
{
    Span &span = spans[size_t(row * cols + col)];
    if (value.size() <= qsizetype(span.length)) {
        // Fits where the old text was: no new characters, only the tail becomes garbage.
        std::copy(value.utf16(), value.utf16() + value.size(), text.begin() + span.offset);
        garbage += qsizetype(span.length) - value.size();
        span.length = quint32(value.size());
        if (span.length == 0)
            span.offset = 0;
    } else {
        garbage += span.length;
        appendText(span, value);
    }
    if (garbage > MinGarbageToCompact && garbage > qsizetype(text.size()) / 2)
        compact();
}

template<typename Text> void GridModel::Cells::appendRow(std::span<const Text> values)
{
    const size_t first = spans.size();
    spans.resize(first + size_t(cols));
    const size_t given = std::min(values.size(), size_t(cols));
    for (size_t c = 0; c < given; ++c)
        appendText(spans[first + c], values[c]);
    ++rows;
}

void GridModel::Cells::compact()
{
    if (garbage == 0)
        return;
    std::vector<char16_t> fresh;
    fresh.reserve(text.size() - size_t(garbage));
    for (Span &span : spans) {
        if (span.length == 0)
            continue;
        const quint32 offset = quint32(fresh.size());
        fresh.insert(fresh.end(), text.begin() + span.offset,
                     text.begin() + span.offset + span.length);
        span.offset = offset;
    }
    text.swap(fresh);
    garbage = 0;
}

void GridModel::Cells::clear(int colCount, qsizetype rowCount)
{
    cols = colCount;
    rows = rowCount;
    // Swapping with empty vectors gives the memory back; clear() would keep the capacity
    // of the largest fill for the rest of the run.
    std::vector<char16_t>().swap(text);
    std::vector<Span>(size_t(rowCount * colCount)).swap(spans);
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
        for (const Span &span : FCells.spans)
            live += span.length;
        FCells.garbage = qsizetype(FCells.text.size()) - live;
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
