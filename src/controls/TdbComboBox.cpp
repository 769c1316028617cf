#include "TdbComboBox.h"

#include "project/SqlText.h"

#include <QStandardItemModel>

namespace {
constexpr int IdRole = Qt::UserRole;
}

TdbComboBox::TdbComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setMaxVisibleItems(8);
}

void TdbComboBox::Clear()
{
    clear();
    setCurrentIndex(-1);
}

void TdbComboBox::AddRecord(int id, const QString &text)
{
    addItem(text, id);
}

void TdbComboBox::setRecords(const std::vector<std::pair<int, QString>> &records)
{
    // The new list is built before any view sees it; the old model, owned by the combo,
    // goes when the new one is set.
    auto *model = new QStandardItemModel(this);
    QList<QStandardItem *> items;
    items.reserve(qsizetype(records.size()));
    for (const auto &[id, text] : records) {
        auto *item = new QStandardItem(text);
        item->setData(id, IdRole);
        items.append(item);
    }
    model->appendColumn(items);
    setModel(model);
    setCurrentIndex(-1);
}

int TdbComboBox::dbItemID() const
{
    return itemID(currentIndex());
}

void TdbComboBox::setDbItemID(int id)
{
    for (int i = 0; i < count(); ++i) {
        const QVariant data = itemData(i, IdRole);
        if (data.isValid() && data.toInt() == id) {
            setCurrentIndex(i);
            return;
        }
    }
}

QString TdbComboBox::dbGetTableName() const
{
    if (dbForeignKey.isEmpty())
        return QString();
    return LinkedTableOfQualifiedName(dbForeignKey);
}

QString TdbComboBox::dbForeignKeyShort() const
{
    return FieldOfQualifiedName(dbForeignKey);
}

int TdbComboBox::itemID(int index) const
{
    if (index < 0 || index >= count())
        return -1;
    const QVariant data = itemData(index, IdRole);
    return data.isValid() ? data.toInt() : -1;
}

QStringList TdbComboBox::itemIDs() const
{
    QStringList ids;
    ids.reserve(count());
    for (int i = 0; i < count(); ++i)
        ids.append(QString::number(itemID(i)));
    return ids;
}
