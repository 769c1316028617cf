#pragma once

#include <QAbstractListModel>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

// The records of a dictionary combo box: id and shown text.
using ComboRecords = std::vector<std::pair<qint64, QString>>;

// The items of a combo box as one list of records, no item object each. Combo boxes of the
// same dictionary share one list, which is copied only when one of them changes it (an
// item added or removed).
class ComboRecordModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // The role that holds an item's id.
    static constexpr int IdRole = Qt::UserRole;

    explicit ComboRecordModel(QObject *parent = nullptr);

    // Replaces every item in one reset.
    void setRecords(std::shared_ptr<const ComboRecords> records);
    const ComboRecords &records() const { return *FRecords; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Items added and removed one by one (what QComboBox's own calls do): the text in the
    // display or edit role, the id in IdRole.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

private:
    ComboRecords &own();

    std::shared_ptr<const ComboRecords> FRecords;
};
