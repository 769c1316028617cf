#pragma once

#include "ComboRecordModel.h"

#include <QComboBox>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

// Picks a record of a dictionary table by its display text while the program works with the
// record's id. The list is filled only through Clear() and AddRecord(): each item carries
// its id, so items and ids can never fall out of step. An item added any other way has no
// id and reads as -1.
class TdbComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TdbComboBox(QWidget *parent = nullptr);

    // Holder.id_Target with an optional one- or two-digit suffix: the link column of table
    // Holder that the combo edits; Target is the dictionary table.
    QString dbForeignKey;
    // The dictionary column shown, or a template of column names in braces.
    QString dbField;
    // Index (not id) of the item selected after a fill; 0 is the empty first item.
    int dbDefaultID = 0;
    // Order the items by the shown column(s).
    bool dbSort = false;
    // Name of the parent combo box on the same form; empty for none.
    QString dbParentCombo;
    // Name of a button clicked after the user picks an item.
    QString dbIncremSearch;

    // Empties the items and their ids; no item is selected.
    void Clear();
    void AddRecord(qint64 id, const QString &text);
    // Replaces all items by these records in one step. Adding items one by one costs every
    // item a round through the list view's timers, which at start-up, with many combos and
    // long dictionaries, grows much faster than the items do.
    void setRecords(const ComboRecords &records);
    // The same list shared with other combo boxes of the same dictionary.
    void setRecords(std::shared_ptr<const ComboRecords> records);

    // The selected item's id; -1 when nothing is selected.
    qint64 dbItemID() const;
    // Selects the first item with this id; when none has it the selection stays.
    void setDbItemID(qint64 id);
    // The dictionary table: Customers for Orders.id_Customers2; empty without a link name.
    QString dbGetTableName() const;
    // The link column: id_Customers2 for Orders.id_Customers2.
    QString dbForeignKeyShort() const;

    qint64 itemID(int index) const;
    // The ids of all items in order, as decimal texts.
    QStringList itemIDs() const;

    // Lines of the open list.
    int dropDownCount() const { return maxVisibleItems(); }
    void setDropDownCount(int count) { setMaxVisibleItems(count); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The pop-up list is made when first needed, not at the first font change.
    void changeEvent(QEvent *event) override;

private:
    ComboRecordModel *FRecords;
    // Whether Qt has measured the box (it keeps the measure until the font changes).
    mutable bool FMeasured = false;
};
