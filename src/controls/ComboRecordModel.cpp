#include "ComboRecordModel.h"

#include <limits>

namespace {
// An item added without an id has none, and its IdRole reads as no value at all.
constexpr qint64 NoId = std::numeric_limits<qint64>::min();
} // namespace

ComboRecordModel::ComboRecordModel(QObject *parent)
    : QAbstractListModel(parent), FRecords(std::make_shared<const ComboRecords>())
{
}

void ComboRecordModel::setRecords(std::shared_ptr<const ComboRecords> records)
{
    beginResetModel();
    FRecords = records ? std::move(records) : std::make_shared<const ComboRecords>();
    endResetModel();
}

ComboRecords &ComboRecordModel::own()
{
    // Shared with other combos: this one takes a copy of its own before it changes it.
    if (FRecords.use_count() > 1)
        FRecords = std::make_shared<const ComboRecords>(*FRecords);
    return const_cast<ComboRecords &>(*FRecords);
}

int ComboRecordModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FRecords->size());
}

QVariant ComboRecordModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(FRecords->size()))
        return {};
    const auto &[id, text] = (*FRecords)[size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text;
    if (role == IdRole && id != NoId)
        return id;
    return {};
}

bool ComboRecordModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= int(FRecords->size()))
        return false;
    auto &[id, text] = own()[size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        text = value.toString();
    else if (role == IdRole)
        id = value.isValid() ? value.toLongLong() : NoId;
    else
        return false;
    emit dataChanged(index, index, {role});
    return true;
}

bool ComboRecordModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row > int(FRecords->size()) || count < 1)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    ComboRecords &records = own();
    records.insert(records.begin() + row, size_t(count), {NoId, QString()});
    endInsertRows();
    return true;
}

bool ComboRecordModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > int(FRecords->size()))
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    ComboRecords &records = own();
    records.erase(records.begin() + row, records.begin() + row + count);
    endRemoveRows();
    return true;
}
