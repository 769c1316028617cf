#include "TdbComboBox.h"

#include "project/SqlText.h"

#include <QAbstractItemView>
#include <QEvent>

namespace {
constexpr int IdRole = ComboRecordModel::IdRole;
}

TdbComboBox::TdbComboBox(QWidget *parent) : QComboBox(parent), FRecords(new ComboRecordModel(this))
{
    setEditable(false);
    setMaxVisibleItems(8);
    setModel(FRecords);
}

QSize TdbComboBox::sizeHint() const
{
    FMeasured = true;
    return QComboBox::sizeHint();
}

QSize TdbComboBox::minimumSizeHint() const
{
    FMeasured = true;
    return QComboBox::minimumSizeHint();
}

void TdbComboBox::changeEvent(QEvent *event)
{
    // Qt makes the pop-up list at the first font change only to give it the font: a window
    // with a view, scroll bars and timers for each combo box of every form, most of which
    // never open. While the box has no list, no edit and no measure to forget, a font
    // change has nothing else to do; the list, made when first needed, takes the box's
    // font from the box as Qt makes it.
    if (event->type() == QEvent::FontChange && !FMeasured && !isEditable() &&
        !findChild<QAbstractItemView *>()) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

void TdbComboBox::Clear()
{
    clear();
    setCurrentIndex(-1);
}

void TdbComboBox::AddRecord(qint64 id, const QString &text)
{
    addItem(text, id);
}

void TdbComboBox::setRecords(const ComboRecords &records)
{
    setRecords(std::make_shared<const ComboRecords>(records));
}

void TdbComboBox::setRecords(std::shared_ptr<const ComboRecords> records)
{
    // The new list is built before any view sees it, and goes in in one reset.
    FRecords->setRecords(std::move(records));
    setCurrentIndex(-1);
}

qint64 TdbComboBox::dbItemID() const
{
    return itemID(currentIndex());
}

void TdbComboBox::setDbItemID(qint64 id)
{
    for (int i = 0; i < count(); ++i) {
        const QVariant itemId = itemData(i, IdRole);
        if (itemId.isValid() && itemId.toLongLong() == id) {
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

qint64 TdbComboBox::itemID(int index) const
{
    if (index < 0 || index >= count())
        return -1;
    const QVariant id = itemData(index, IdRole);
    return id.isValid() ? id.toLongLong() : -1;
}

QStringList TdbComboBox::itemIDs() const
{
    QStringList ids;
    ids.reserve(count());
    for (int i = 0; i < count(); ++i)
        ids.append(QString::number(itemID(i)));
    return ids;
}
