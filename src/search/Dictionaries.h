#pragma once

#include <QString>
#include <QStringList>

class Project;
class Schema;
class SqlDialect;
class TdbComboBox;

// In a namespace of their own: the grid's dbExecute() and the main window's handlers have
// the same names and call these.
namespace search {

// Dictionary combo boxes: filling them from their dictionary tables, and chains of combo
// boxes in which a child lists only the records that belong to its parent's selection.
// Every statement runs on the project's connection; its error propagates to the caller
// with the combo box it was filling left empty.

// After records of tableName changed (empty: at start-up, every table): every grid of that
// table that refills itself searches again, and every combo box of that dictionary without
// a parent combo is refilled, an empty item first. A combo that had an item selected keeps
// it when its record is still there; any other selects the item at dbDefaultID.
// Forms in the screen's order, components in creation order.
void FillDictionaries(Project &project, const QString &tableName);

// The user picked an item: each combo box chained below is refilled with the records of
// its parent's new selection (none selected, so the ones further down come out empty);
// then the combo box's incremental search runs.
void OnComboChange(TdbComboBox *combo);

// Selects itemID in a chained combo box and, walking up the chain, the record it belongs
// to in every ancestor, each refilled with the records of the selection above it.
void SetLinkedComboBoxValue(TdbComboBox *child, qint64 itemID);

// The first combo box of the combo's form, in creation order, whose dbParentCombo is the
// combo's name exactly (case counts); nullptr when there is none.
TdbComboBox *FindChildCombo(const TdbComboBox *combo);

// The statements, as functions of plain inputs.

// The column names a combo shows: dbField itself, or the names in braces of a template
// such as {LastName} {FirstName}, in the order they appear.
QStringList DictionaryColumnNames(const QString &field);
// The fill of a combo box without a parent. Calculated columns are shown through their
// expressions but take no part in the ordering.
QString DictionaryStatement(const Schema &schema, const QString &table, const QString &field,
                            bool sort, const SqlDialect &dialect);
// The fill of a child combo box: the records of table whose link column points to parentId.
QString ChildComboStatement(const QString &table, const QString &field, const QString &link,
                            qint64 parentId, bool sort, const SqlDialect &dialect);

} // namespace search
